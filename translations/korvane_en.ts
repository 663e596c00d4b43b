<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>korvane</name>
    <message>
        <source>Operation not permitted</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Interrupted system call</source>
        <translation>Interrupted system call</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation>Bad file descriptor</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Cannot allocate memory</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Invalid cross-device link</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>Too many open files in system</source>
        <translation>Too many open files in system</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>Text file busy</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>Directory not empty</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Invalid or incomplete multibyte or wide character</source>
        <translation>Invalid or incomplete multibyte or wide character</translation>
    </message>
    <message>
        <source>Operation not supported</source>
        <translation>Operation not supported</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>Stale file handle</translation>
    </message>
    <message>
        <source>Structure needs cleaning</source>
        <translation>Structure needs cleaning</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>system error %1</source>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>Try &apos;korvane --help&apos;.</source>
        <translation>Try &apos;korvane --help&apos;.</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 byte</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1 record</source>
        <translation>%1 record</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>%1 records</translation>
    </message>
    <message>
        <source>%1 and a partial record of %2</source>
        <translation>%1 and a partial record of %2</translation>
    </message>
    <message>
        <source>  %1  %2, %3 (there was no %4: an empty file stands for it)</source>
        <translation>  %1  %2, %3 (there was no %4: an empty file stands for it)</translation>
    </message>
    <message>
        <source>  %1  %2, %3</source>
        <translation>  %1  %2, %3</translation>
    </message>
    <message>
        <source>Copied the data files of %1 into %2, each read back and verified:</source>
        <translation>Copied the data files of %1 into %2, each read back and verified:</translation>
    </message>
    <message>
        <source>there is no backup of %1 in %2. Nothing was changed.</source>
        <translation>there is no backup of %1 in %2. Nothing was changed.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is neither a day (YYYY-MM-DD) nor a folder. Nothing was changed.</source>
        <translation>&apos;%1&apos; is neither a day (YYYY-MM-DD) nor a folder. Nothing was changed.</translation>
    </message>
    <message>
        <source>Saved the data files as they were into %1:</source>
        <translation>Saved the data files as they were into %1:</translation>
    </message>
    <message>
        <source>Restored the data files from %1:</source>
        <translation>Restored the data files from %1:</translation>
    </message>
    <message>
        <source>Wrote %1: %2</source>
        <translation>Wrote %1: %2</translation>
    </message>
    <message>
        <source>%1 (there is no %2)</source>
        <translation>%1 (there is no %2)</translation>
    </message>
    <message>
        <source>%1; left out: a partial trailing record of %2</source>
        <translation>%1; left out: a partial trailing record of %2</translation>
    </message>
    <message>
        <source>%1; left out: %2 past record 32767</source>
        <translation>%1; left out: %2 past record 32767</translation>
    </message>
    <message>
        <source>Copy both data files and the table of product codes into &lt;folder&gt; (a USB stick, say), each read back and verified, then exit.</source>
        <translation>Copy both data files and the table of product codes into &lt;folder&gt; (a USB stick, say), each read back and verified, then exit.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>day|folder</source>
        <translation>day|folder</translation>
    </message>
    <message>
        <source>Usage: korvane [options]</source>
        <translation>Usage: korvane [options]</translation>
    </message>
    <message>
        <source>korvane %1
License GPL-3.0-or-later: GNU GPL version 3 or later &lt;https://www.gnu.org/licenses/gpl-3.0.html&gt;</source>
        <translation>korvane %1
License GPL-3.0-or-later: GNU GPL version 3 or later &lt;https://www.gnu.org/licenses/gpl-3.0.html&gt;</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--%1 needs a value</source>
        <translation>--%1 needs a value</translation>
    </message>
    <message>
        <source>没有这个备份</source>
        <translation>there is no such backup</translation>
    </message>
    <message>
        <source>不是文件夹</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <source>备份中缺少这个文件</source>
        <translation>the backup lacks this file</translation>
    </message>
    <message>
        <source>长度 %1 字节，超出数据文件所能有的长度</source>
        <translation>%1 bytes long, longer than a data file can be</translation>
    </message>
    <message>
        <source>    ... and %1 more</source>
        <translation>    ... and %1 more</translation>
    </message>
    <message>
        <source>Stock file %1</source>
        <translation>Stock file %1</translation>
    </message>
    <message>
        <source>Sales file %1</source>
        <translation>Sales file %1</translation>
    </message>
    <message>
        <source>%1: not there (read as no records)</source>
        <translation>%1: not there (read as no records)</translation>
    </message>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation>%1: cannot be read: %2</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1: %2 (%3)</translation>
    </message>
    <message>
        <source>  a partial trailing record of %1 after record %2</source>
        <translation>  a partial trailing record of %1 after record %2</translation>
    </message>
    <message>
        <source>  %1 past record 32767, which no record number reaches (not checked)</source>
        <translation>  %1 past record 32767, which no record number reaches (not checked)</translation>
    </message>
    <message>
        <source>  %1 whose goodsNo is not its record number:</source>
        <translation>  %1 whose goodsNo is not its record number:</translation>
    </message>
    <message>
        <source>    record %1: goodsNo %2</source>
        <translation>    record %1: goodsNo %2</translation>
    </message>
    <message>
        <source>  %1 whose name is not valid GBK:</source>
        <translation>  %1 whose name is not valid GBK:</translation>
    </message>
    <message>
        <source>    record %1: &quot;%2&quot;</source>
        <translation>    record %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Data folder: %1</source>
        <translation>Data folder: %1</translation>
    </message>
    <message>
        <source>Data folder: %1 (not there)</source>
        <translation>Data folder: %1 (not there)</translation>
    </message>
    <message>
        <source>Journal %1: left by a press that was cut off; the next start of Korvane deals with it</source>
        <translation>Journal %1: left by a press that was cut off; the next start of Korvane deals with it</translation>
    </message>
    <message>
        <source>Found the above.</source>
        <translation>Found the above.</translation>
    </message>
    <message>
        <source>Nothing wrong.</source>
        <translation>Nothing wrong.</translation>
    </message>
    <message>
        <source>系统未写入任何字节</source>
        <translation>the system wrote no byte</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>溢出</source>
        <translation>overflow</translation>
    </message>
    <message>
        <source>类型不匹配</source>
        <translation>type mismatch</translation>
    </message>
    <message>
        <source>记录号错误</source>
        <translation>bad record number</translation>
    </message>
    <message>
        <source>文件已打开</source>
        <translation>file already open</translation>
    </message>
    <message>
        <source>路径未找到</source>
        <translation>path not found</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>disk full</translation>
    </message>
    <message>
        <source>文件错误</source>
        <translation>file error</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>error</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a plain file</translation>
    </message>
    <message>
        <source>链接指向的文件不存在</source>
        <translation>a link to nothing</translation>
    </message>
    <message>
        <source>读回的副本与原文件不一致</source>
        <translation>the copy read back differs from the original</translation>
    </message>
    <message>
        <source>there is no data folder %1: nothing to back up. Nothing was written.</source>
        <translation>there is no data folder %1: nothing to back up. Nothing was written.</translation>
    </message>
    <message>
        <source>neither data1.dat nor dat2.dat is in %1: nothing to back up. Nothing was written.</source>
        <translation>neither data1.dat nor dat2.dat is in %1: nothing to back up. Nothing was written.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is the data folder %2, lies inside it or holds its data files: a backup must go to another folder. Nothing was written.</source>
        <translation>&apos;%1&apos; is the data folder %2, lies inside it or holds its data files: a backup must go to another folder. Nothing was written.</translation>
    </message>
    <message>
        <source>the restore is left half done: the next start of Korvane or the next --restore finishes or undoes it.</source>
        <translation>the restore is left half done: the next start of Korvane or the next --restore finishes or undoes it.</translation>
    </message>
    <message>
        <source>the restore did not happen: the data files are as they were before it.</source>
        <translation>the restore did not happen: the data files are as they were before it.</translation>
    </message>
    <message>
        <source>there is no data folder %1: nothing to check.</source>
        <translation>there is no data folder %1: nothing to check.</translation>
    </message>
    <message>
        <source>Closed the sales book of %1 as %2, each copy read back and verified:</source>
        <translation>Closed the sales book of %1 as %2, each copy read back and verified:</translation>
    </message>
    <message>
        <source>%1 sale</source>
        <translation>%1 sale</translation>
    </message>
    <message>
        <source>%1 sales</source>
        <translation>%1 sales</translation>
    </message>
    <message>
        <source>Started an empty sales file %1: the next sale is number 1.</source>
        <translation>Started an empty sales file %1: the next sale is number 1.</translation>
    </message>
    <message>
        <source>The book&apos;s mark of being unfinished could not be removed; the next start of Korvane removes it, and until then --export-csv and --check leave the book out.</source>
        <translation>The book&apos;s mark of being unfinished could not be removed; the next start of Korvane removes it, and until then --export-csv and --check leave the book out.</translation>
    </message>
    <message>
        <source>--takings takes at most two days, FROM and TO</source>
        <translation>--takings takes at most two days, FROM and TO</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a day of the calendar (YYYY-MM-DD)</source>
        <translation>&apos;%1&apos; is not a day of the calendar (YYYY-MM-DD)</translation>
    </message>
    <message>
        <source>%1 comes before %2: give the earlier day first</source>
        <translation>%1 comes before %2: give the earlier day first</translation>
    </message>
    <message>
        <source>%1 lies after today, %2. Nothing was counted.</source>
        <translation>%1 lies after today, %2. Nothing was counted.</translation>
    </message>
    <message>
        <source>Takings of %1 (unitPrice x quantity of each sale, as it stands now):</source>
        <translation>Takings of %1 (unitPrice x quantity of each sale, as it stands now):</translation>
    </message>
    <message>
        <source>Put the backup of &lt;day&gt; (YYYY-MM-DD, kept in the data folder&apos;s backups) or the copies in &lt;folder&gt; in place of the data files, after saving the files as they are into backups/before-restore-&lt;date-time&gt;; both files and the backup&apos;s table of product codes are replaced as one step (a backup without a table leaves the table as it is). Refused while Korvane runs.</source>
        <translation>Put the backup of &lt;day&gt; (YYYY-MM-DD, kept in the data folder&apos;s backups) or the copies in &lt;folder&gt; in place of the data files, after saving the files as they are into backups/before-restore-&lt;date-time&gt;; both files and the backup&apos;s table of product codes are replaced as one step (a backup without a table leaves the table as it is). Refused while Korvane runs.</translation>
    </message>
    <message>
        <source>Close the sales file as a book, kept for good in backups/sales-books/&lt;date-time&gt; with the stock file of that moment, and start an empty one: sale numbers start again at 1. One step, done or not done even when cut off. Refused while Korvane runs.</source>
        <translation>Close the sales file as a book, kept for good in backups/sales-books/&lt;date-time&gt; with the stock file of that moment, and start an empty one: sale numbers start again at 1. One step, done or not done even when cut off. Refused while Korvane runs.</translation>
    </message>
    <message>
        <source>Print the sales, pieces and amount of each day from FROM to TO (YYYY-MM-DD, each today when not given), as the daily backups mark them: korvane --takings [FROM [TO]]. A day whose backups do not show it is not known.</source>
        <translation>Print the sales, pieces and amount of each day from FROM to TO (YYYY-MM-DD, each today when not given), as the daily backups mark them: korvane --takings [FROM [TO]]. A day whose backups do not show it is not known.</translation>
    </message>
    <message>
        <source>--%1 is given more than once: give it once</source>
        <translation>--%1 is given more than once: give it once</translation>
    </message>
    <message>
        <source>Sales book %1 %2</source>
        <translation>Sales book %1 %2</translation>
    </message>
    <message>
        <source>Restore left half done: %1 is there, so the data files may come from two sides; the next start of Korvane or the next --restore finishes or undoes it</source>
        <translation>Restore left half done: %1 is there, so the data files may come from two sides; the next start of Korvane or the next --restore finishes or undoes it</translation>
    </message>
    <message>
        <source>上次替换数据文件的操作尚未了结</source>
        <translation>an earlier replacement of the data files is not yet settled</translation>
    </message>
    <message>
        <source>销售文件中还没有销售，不需要开始新的销售账本</source>
        <translation>the sales file holds no sale yet, so no new sales book is needed</translation>
    </message>
    <message>
        <source>销售账本的副本与销售文件不一致</source>
        <translation>the sales book&apos;s copy differs from the sales file</translation>
    </message>
    <message>
        <source>Stock: %1 pieces in %2 with a positive quantity, worth %3 (unitPrice x quantity)</source>
        <translation>Stock: %1 pieces in %2 with a positive quantity, worth %3 (unitPrice x quantity)</translation>
    </message>
    <message>
        <source>Purchase numbers still free: %1 of 32767</source>
        <translation>Purchase numbers still free: %1 of 32767</translation>
    </message>
    <message>
        <source>no backup of this day</source>
        <translation>no backup of this day</translation>
    </message>
    <message>
        <source>no backup of an earlier day to count from</source>
        <translation>no backup of an earlier day to count from</translation>
    </message>
    <message>
        <source>its sales do not go on from those of %1</source>
        <translation>its sales do not go on from those of %1</translation>
    </message>
    <message>
        <source>a restore was made from %1 to this day</source>
        <translation>a restore was made from %1 to this day</translation>
    </message>
    <message>
        <source>a new sales book was started from %1 to this day</source>
        <translation>a new sales book was started from %1 to this day</translation>
    </message>
    <message>
        <source>a press was cut off: start Korvane once, then ask again</source>
        <translation>a press was cut off: start Korvane once, then ask again</translation>
    </message>
    <message>
        <source>%1 day</source>
        <translation>%1 day</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>day           sales    pieces        amount</source>
        <translation>day           sales    pieces        amount</translation>
    </message>
    <message>
        <source>%1 to %2   not known: no backup of these %3</source>
        <translation>%1 to %2   not known: no backup of these %3</translation>
    </message>
    <message>
        <source>%1   not known: %2</source>
        <translation>%1   not known: %2</translation>
    </message>
    <message>
        <source>%1   sales %2 to %3</source>
        <translation>%1   sales %2 to %3</translation>
    </message>
    <message>
        <source>total     %1   of %2 known</source>
        <translation>total     %1   of %2 known</translation>
    </message>
    <message>
        <source>%1, %2 not known</source>
        <translation>%1, %2 not known</translation>
    </message>
    <message>
        <source>Korvane&apos;s windows need a desktop, and none was found (neither DISPLAY nor WAYLAND_DISPLAY is set). The command-line options work without one: korvane --help lists them.</source>
        <translation>Korvane&apos;s windows need a desktop, and none was found (neither DISPLAY nor WAYLAND_DISPLAY is set). The command-line options work without one: korvane --help lists them.</translation>
    </message>
    <message>
        <source>Qt&apos;s Chinese texts (%1.qm, Debian&apos;s qt6-translations-l10n) were not found: the buttons and dialogs that Qt itself draws stay English.</source>
        <translation>Qt&apos;s Chinese texts (%1.qm, Debian&apos;s qt6-translations-l10n) were not found: the buttons and dialogs that Qt itself draws stay English.</translation>
    </message>
    <message>
        <source>找不到数据文件夹：环境变量 XDG_DATA_HOME 和 HOME 都没有设为绝对路径</source>
        <translation>no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Displays help on commandline options.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Displays version information.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>文件夹中有不是 Korvane 写的文件，请把它们移走</source>
        <translation>the folder holds files Korvane did not write: move them away</translation>
    </message>
    <message>
        <source>数据文件不存在；%1 中的副本保持原样，没有改动</source>
        <translation>the data file is not there; the copy in %1 is left as it was</translation>
    </message>
    <message>
        <source>备份的清单已损坏，无法核对</source>
        <translation>the backup&apos;s manifest is damaged and cannot be checked against</translation>
    </message>
    <message>
        <source>这个备份没有做完（清单还没有写好）</source>
        <translation>this backup was not finished (its manifest was never written)</translation>
    </message>
    <message>
        <source>长度 %1 字节，备份的清单记的是 %2 字节：这不是清单所记的那份备份</source>
        <translation>%1 bytes long where the backup&apos;s manifest says %2 bytes: this is not the backup the manifest records</translation>
    </message>
    <message>
        <source>内容与备份的清单不符：这不是清单所记的那份备份</source>
        <translation>its bytes differ from the backup&apos;s manifest: this is not the backup the manifest records</translation>
    </message>
    <message>
        <source>是文件夹，不是文件</source>
        <translation>a folder, not a file</translation>
    </message>
    <message>
        <source>code page 936 (GBK) conversion</source>
        <translation>code page 936 (GBK) conversion</translation>
    </message>
    <message>
        <source>Korvane, bookkeeping for a shop. Without options it opens its main menu. The data files data1.dat and dat2.dat lie in $XDG_DATA_HOME/korvane (normally ~/.local/share/korvane); the backup of each day in its backups folder, for %1 days.</source>
        <translation>Korvane, bookkeeping for a shop. Without options it opens its main menu. The data files data1.dat and dat2.dat lie in $XDG_DATA_HOME/korvane (normally ~/.local/share/korvane); the backup of each day in its backups folder, for %1 days.</translation>
    </message>
    <message>
        <source>通道号错误</source>
        <translation>bad channel number</translation>
    </message>
    <message>
        <source>  %1 holds no manifest (filled by hand?): the copies were restored as they are, unchecked.</source>
        <translation>  %1 holds no manifest (filled by hand?): the copies were restored as they are, unchecked.</translation>
    </message>
    <message>
        <source>Left out: the sales book %1, left half done (%2 is there): start Korvane once, then export again</source>
        <translation>Left out: the sales book %1, left half done (%2 is there): start Korvane once, then export again</translation>
    </message>
    <message>
        <source>Journal set aside: %1: a press that was cut off and not undone; the data files may hold it half done</source>
        <translation>Journal set aside: %1: a press that was cut off and not undone; the data files may hold it half done</translation>
    </message>
    <message>
        <source>Plan set aside: %1: a restore or new sales book that was cut off and neither finished nor undone; the data files may come from two sides</source>
        <translation>Plan set aside: %1: a restore or new sales book that was cut off and neither finished nor undone; the data files may come from two sides</translation>
    </message>
    <message>
        <source>%1   sales %2 to %3 of the sales book closed %4</source>
        <translation>%1   sales %2 to %3 of the sales book closed %4</translation>
    </message>
    <message>
        <source>%1, then %2 to %3</source>
        <translation>%1, then %2 to %3</translation>
    </message>
    <message>
        <source>its backup is damaged</source>
        <translation>its backup is damaged</translation>
    </message>
    <message>
        <source>the backup of %1 it counts from is damaged</source>
        <translation>the backup of %1 it counts from is damaged</translation>
    </message>
    <message>
        <source>Left out: the closed sales books, since %1 is a link or something else, not Korvane&apos;s own folder</source>
        <translation>Left out: the closed sales books, since %1 is a link or something else, not Korvane&apos;s own folder</translation>
    </message>
    <message>
        <source>Left out: the sales book %1, left half done (%2 is there): %3</source>
        <translation>Left out: the sales book %1, left half done (%2 is there): %3</translation>
    </message>
    <message>
        <source>%1 is a link or something else, not Korvane&apos;s own folder: the takings are not counted. Put the real folder in its place.</source>
        <translation>%1 is a link or something else, not Korvane&apos;s own folder: the takings are not counted. Put the real folder in its place.</translation>
    </message>
    <message>
        <source>是上次被中断的操作留下的：这个文件夹中的数据文件可能只写了一半，不能用来恢复</source>
        <translation>was left by an operation that was cut off: the data files in this folder may be half written, and cannot be restored from</translation>
    </message>
    <message>
        <source>Sales book %1 left half done (%2 is there): %3</source>
        <translation>Sales book %1 left half done (%2 is there): %3</translation>
    </message>
    <message>
        <source>是一个链接，不是 Korvane 的锁文件：请删除这个链接（Korvane 不跟随它），然后再试</source>
        <translation>is a link, not Korvane&apos;s lock file: remove the link (Korvane does not follow it), then try again</translation>
    </message>
    <message>
        <source>Korvane cannot write in %1 or the folders above it, so no start can settle it: make them writable, then start Korvane once</source>
        <translation>Korvane cannot write in %1 or the folders above it, so no start can settle it: make them writable, then start Korvane once</translation>
    </message>
    <message>
        <source>the sales file has changed since, so no start can tell whether the book was closed: if the sales numbers began again at 1 then, remove %1 from %2 to keep it as a book; if not, its sales are still in dat2.dat and %2 can be removed</source>
        <translation>the sales file has changed since, so no start can tell whether the book was closed: if the sales numbers began again at 1 then, remove %1 from %2 to keep it as a book; if not, its sales are still in dat2.dat and %2 can be removed</translation>
    </message>
    <message>
        <source>the next start of Korvane finishes or undoes it</source>
        <translation>the next start of Korvane finishes or undoes it</translation>
    </message>
    <message>
        <source>warning: %1 lies on the same disk as the data folder %2, so this copy is lost with it. If it is to be on a USB stick, the stick is not mounted there.</source>
        <translation>warning: %1 lies on the same disk as the data folder %2, so this copy is lost with it. If it is to be on a USB stick, the stick is not mounted there.</translation>
    </message>
    <message>
        <source>there is no data folder %1: no takings to count.</source>
        <translation>there is no data folder %1: no takings to count.</translation>
    </message>
    <message>
        <source>没有这个文件夹，U 盘也许没有插上：只会新建最后一层文件夹 %1；什么也没有写</source>
        <translation>no such folder, so the USB stick may not be plugged in: only the last folder, %1, is ever made; nothing was written</translation>
    </message>
    <message>
        <source>是一个文件系统的最上层（例如 U 盘本身），副本无法在它旁边备齐后整个换入；请给它里面的一个文件夹，例如 %1；什么也没有写</source>
        <translation>the top of a file system (the USB stick itself, say), beside which no copy can be gathered whole and swapped in; give a folder in it, such as %1; nothing was written</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>give one of %1 at a time</source>
        <translation>give one of %1 at a time</translation>
    </message>
    <message>
        <source>还没有数据文件夹 %1：没有可以保存的销售。什么也没有改动。</source>
        <translation>there is no data folder %1: no sales to close. Nothing was changed.</translation>
    </message>
    <message>
        <source>没有开始新的销售账本。
%1
下次启动 Korvane 时会完成或撤销已经开始的部分。</source>
        <translation>no new sales book was started.
%1
The next start of Korvane finishes or undoes what was begun.</translation>
    </message>
    <message>
        <source>没有开始新的销售账本。
%1
销售文件没有改动。</source>
        <translation>no new sales book was started.
%1
The sales file was not changed.</translation>
    </message>
    <message>
        <source>上次恢复备份被中断，现已完成：两个数据文件都来自所恢复的备份。</source>
        <translation>A restore that was cut off has been finished first: both data files now come from the backup it restored.</translation>
    </message>
    <message>
        <source>上次恢复备份被中断，现已撤销：两个数据文件都是恢复之前的样子。</source>
        <translation>A restore that was cut off has been undone first: both data files are as they were before it.</translation>
    </message>
    <message>
        <source>上次恢复备份被中断，但其计划文件已损坏或数据文件此后已被改动，无法完成也无法撤销：数据文件保持原样，没有改动。计划文件已另存为 %1</source>
        <translation>A restore that was cut off could be neither finished nor undone, since its plan is damaged or the data files have changed since: the data files are as they were, nothing was changed; its plan was set aside as %1</translation>
    </message>
    <message>
        <source>上次操作未完成，已撤销</source>
        <translation>The last press was cut off and has been undone</translation>
    </message>
    <message>
        <source>上次操作未完成，但数据文件此后已被改动，无法撤销：数据文件保持原样，没有改动。上次操作的日志已另存为 %1</source>
        <translation>The last press was cut off, but the data files have changed since, so it cannot be undone: the data files are as they were, nothing was changed. Its journal was set aside as %1</translation>
    </message>
    <message>
        <source>上次操作的日志已损坏，无法用来撤销：数据文件保持原样，没有改动。该日志已另存为 %1</source>
        <translation>The journal of the last press is damaged and cannot undo it: the data files are as they were, nothing was changed. The journal was set aside as %1</translation>
    </message>
    <message>
        <source>上次开始新的销售账本时被中断，现已完成：销售号从 1 重新开始，旧的销售账本完整地保存在 %1</source>
        <translation>A new sales book that was cut off has been finished first: the book closed then is %1.</translation>
    </message>
    <message>
        <source>上次开始新的销售账本时被中断，现已撤销：销售文件保持原样，没有开始新的销售账本。</source>
        <translation>A new sales book that was cut off has been undone first: the sales file is as it was, and no new sales book was started.</translation>
    </message>
    <message>
        <source>上次开始新的销售账本时被中断，但销售文件此后已被改动，无法判断是否已经完成：销售文件保持原样，没有改动；那时复制的副本留在 %1。如果那时销售号已从 1 重新开始，请删除其中的 %2，把它留作销售账本；否则其中的销售仍在 dat2.dat 中，可以删除这个文件夹。</source>
        <translation>A new sales book that was cut off could be neither finished nor undone, since the sales file has changed since: the sales file is as it was, nothing was changed; the copies made then stay in %1. If the sale numbers began again at 1 then, remove %2 from it to keep it as a sales book; if not, its sales are still in dat2.dat and the folder can be removed.</translation>
    </message>
    <message>
        <source>Korvane 已在 %1 上运行：请先退出它。什么也没有改动。</source>
        <translation>Korvane is running on %1: quit it first. Nothing was changed.</translation>
    </message>
    <message>
        <source>上次操作被中断，它的日志留在 %1 中：请先启动一次 Korvane，由它撤销那次操作。什么也没有改动。</source>
        <translation>a press that was cut off left its journal in %1: start Korvane once first, so that it undoes the press. Nothing was changed.</translation>
    </message>
    <message>
        <source>%1 中上次恢复备份被中断，还没有了结：请先启动一次 Korvane，由它完成或撤销。什么也没有改动。</source>
        <translation>a restore that was cut off is not yet finished in %1: start Korvane once first, so that it finishes or undoes it. Nothing was changed.</translation>
    </message>
    <message>
        <source>%1 中上次替换数据文件的操作被中断，无法了结：请先启动一次 Korvane。什么也没有改动。</source>
        <translation>a step that was cut off could not be settled in %1: start Korvane once first. Nothing was changed.</translation>
    </message>
    <message>
        <source>上次操作未完成，只读时无法撤销；数据文件夹可以写入时请重新启动程序。</source>
        <translation>The last press was cut off and cannot be undone while the data folder is read-only; start the program again once the data folder can be written.</translation>
    </message>
    <message>
        <source>上次恢复备份未完成，两个数据文件可能不是同一时刻的；只读时无法完成，数据文件夹可以写入时请重新启动程序。</source>
        <translation>The last restore was not finished, so the two data files may not be of one moment; it cannot be finished while the data folder is read-only: start the program again once the data folder can be written.</translation>
    </message>
    <message>
        <source>%1; the days left empty: %2</source>
        <translation>%1; the days left empty: %2</translation>
    </message>
    <message>
        <source>  %1  %2, the table of product codes</source>
        <translation>  %1  %2, the table of product codes</translation>
    </message>
    <message>
        <source>  %1 holds no table of product codes: the table of the data folder stays as it was (--check tells the codes that no record carries).</source>
        <translation>  %1 holds no table of product codes: the table of the data folder stays as it was (--check tells the codes that no record carries).</translation>
    </message>
    <message>
        <source>商品条码表不存在；%1 中的副本保持原样，没有改动</source>
        <translation>the table of product codes is not there; the copy in %1 is left as it was</translation>
    </message>
    <message>
        <source>商品条码表已损坏（%1），这个备份不能用来恢复</source>
        <translation>the table of product codes is damaged (%1): this backup cannot be restored from</translation>
    </message>
    <message>
        <source>商品条码表在恢复时变了，与核对过的不一致</source>
        <translation>the table of product codes changed while it was restored: it is not the one that was checked</translation>
    </message>
    <message>
        <source>the first line is not that of a table of product codes</source>
        <translation>the first line is not that of a table of product codes</translation>
    </message>
    <message>
        <source>a table of product codes of another version, which this Korvane cannot read</source>
        <translation>a table of product codes of another version, which this Korvane cannot read</translation>
    </message>
    <message>
        <source>no check line at its end: the file may be cut short</source>
        <translation>no check line at its end: the file may be cut short</translation>
    </message>
    <message>
        <source>the check line does not agree with the bytes before it: the file is damaged</source>
        <translation>the check line does not agree with the bytes before it: the file is damaged</translation>
    </message>
    <message>
        <source>not a product code and its short barcode with one blank between them</source>
        <translation>not a product code and its short barcode with one blank between them</translation>
    </message>
    <message>
        <source>the product code&apos;s check digit is wrong</source>
        <translation>the product code&apos;s check digit is wrong</translation>
    </message>
    <message>
        <source>the short barcode lies outside 1 to 32767</source>
        <translation>the short barcode lies outside 1 to 32767</translation>
    </message>
    <message>
        <source>the product code stands on an earlier line already</source>
        <translation>the product code stands on an earlier line already</translation>
    </message>
    <message>
        <source>more than 32767 product codes</source>
        <translation>more than 32767 product codes</translation>
    </message>
    <message>
        <source>Table of product codes %1</source>
        <translation>Table of product codes %1</translation>
    </message>
    <message>
        <source>%1 code</source>
        <translation>%1 code</translation>
    </message>
    <message>
        <source>%1 codes</source>
        <translation>%1 codes</translation>
    </message>
    <message>
        <source>%1: a link or something else, not a plain file: Korvane does not read it</source>
        <translation>%1: a link or something else, not a plain file: Korvane does not read it</translation>
    </message>
    <message>
        <source>%1: %2, longer than any table (at most %3): Korvane does not read it</source>
        <translation>%1: %2, longer than any table (at most %3): Korvane does not read it</translation>
    </message>
    <message>
        <source>%1: damaged (%2), so Korvane does not use it:</source>
        <translation>%1: damaged (%2), so Korvane does not use it:</translation>
    </message>
    <message>
        <source>    line %1: %2</source>
        <translation>    line %1: %2</translation>
    </message>
    <message>
        <source>  warning: %1 that no stock record carries, as a restore of an older backup leaves them (no fault: a sale of such a code finds no goods, and its next stock-in books it under the same short barcode):</source>
        <translation>  warning: %1 that no stock record carries, as a restore of an older backup leaves them (no fault: a sale of such a code finds no goods, and its next stock-in books it under the same short barcode):</translation>
    </message>
    <message>
        <source>%1 short barcode</source>
        <translation>%1 short barcode</translation>
    </message>
    <message>
        <source>%1 short barcodes</source>
        <translation>%1 short barcodes</translation>
    </message>
    <message>
        <source>    short barcode %1: %2</source>
        <translation>    short barcode %1: %2</translation>
    </message>
    <message>
        <source>Left out %1: %2</source>
        <translation>Left out %1: %2</translation>
    </message>
    <message>
        <source>the table of product codes %1 is damaged (--check tells why)</source>
        <translation>the table of product codes %1 is damaged (--check tells why)</translation>
    </message>
    <message>
        <source>    the whole file: %1</source>
        <translation>    the whole file: %1</translation>
    </message>
    <message>
        <source>%1; the column of product codes left empty: %2</source>
        <translation>%1; the column of product codes left empty: %2</translation>
    </message>
    <message>
        <source>Write stock.csv, sales.csv and product-codes.csv (UTF-8, RFC 4180) into &lt;folder&gt;. The data files are only read.</source>
        <translation>Write stock.csv, sales.csv and product-codes.csv (UTF-8, RFC 4180) into &lt;folder&gt;. The data files are only read.</translation>
    </message>
    <message>
        <source>Check both data files and the table of product codes and say what is wrong. Exit status 0 when nothing is, 1 otherwise. Changes nothing.</source>
        <translation>Check both data files and the table of product codes and say what is wrong. Exit status 0 when nothing is, 1 otherwise. Changes nothing.</translation>
    </message>
    <message>
        <source>%1，商品条码表已损坏，备份没有写入：请关闭 Korvane 后重新启动，损坏的条码表会被移开并保留</source>
        <translation>%1: the table of product codes is damaged, and the backup wrote nothing: quit Korvane and start it again, and the damaged table is set aside and kept</translation>
    </message>
    <message>
        <source>Left out: the stock book %1, left half done (%2 is there): %3</source>
        <translation>Left out: the stock book %1, left half done (%2 is there): %3</translation>
    </message>
    <message>
        <source>Left out: the closed stock books, since %1 is a link or something else, not Korvane&apos;s own folder</source>
        <translation>Left out: the closed stock books, since %1 is a link or something else, not Korvane&apos;s own folder</translation>
    </message>
    <message>
        <source>Kept %1 in the new stock file, renumbered from 1: %2 with a quantity other than 0, %3 the last record of a barcode sold out.</source>
        <translation>Kept %1 in the new stock file, renumbered from 1: %2 with a quantity other than 0, %3 the last record of a barcode sold out.</translation>
    </message>
    <message>
        <source>Left out: %1 of quantity 0 whose barcode a kept record carries, %2 of zeros (never written).</source>
        <translation>Left out: %1 of quantity 0 whose barcode a kept record carries, %2 of zeros (never written).</translation>
    </message>
    <message>
        <source>  Record %1 bore purchase number %2, not its record number: kept as purchase number %3.</source>
        <translation>  Record %1 bore purchase number %2, not its record number: kept as purchase number %3.</translation>
    </message>
    <message>
        <source>The next free purchase number is %1.</source>
        <translation>The next free purchase number is %1.</translation>
    </message>
    <message>
        <source>Closed the stock book of %1 as %2, each copy read back and verified:</source>
        <translation>Closed the stock book of %1 as %2, each copy read back and verified:</translation>
    </message>
    <message>
        <source>The old and new purchase number of each kept record, in %1:</source>
        <translation>The old and new purchase number of each kept record, in %1:</translation>
    </message>
    <message>
        <source>Close the stock file as a book, kept for good in backups/stock-books/&lt;date-time&gt; with the sales file and the table of product codes of that moment, and keep in its place the records still needed (those with stock, and the last record of each barcode sold out), renumbered 1, 2, 3 ...; prints the old and new purchase numbers. One step, done or not done even when cut off. Refused while Korvane runs, or when nothing would be freed.</source>
        <translation>Close the stock file as a book, kept for good in backups/stock-books/&lt;date-time&gt; with the sales file and the table of product codes of that moment, and keep in its place the records still needed (those with stock, and the last record of each barcode sold out), renumbered 1, 2, 3 ...; prints the old and new purchase numbers. One step, done or not done even when cut off. Refused while Korvane runs, or when nothing would be freed.</translation>
    </message>
    <message>
        <source>Stock book %1 %2</source>
        <translation>Stock book %1 %2</translation>
    </message>
    <message>
        <source>Stock book %1 left half done (%2 is there): %3</source>
        <translation>Stock book %1 left half done (%2 is there): %3</translation>
    </message>
    <message>
        <source>上次开始新的库存账本时被中断，现已完成：进货号重新编号，旧的库存文件完整地保存在 %1</source>
        <translation>A new stock book that was cut off has been finished first: the purchase numbers were renumbered, and the old stock file is kept whole in %1.</translation>
    </message>
    <message>
        <source>上次开始新的库存账本时被中断，现已撤销：库存文件保持原样，没有开始新的库存账本。</source>
        <translation>A new stock book that was cut off has been undone first: the stock file is as it was, and no new stock book was started.</translation>
    </message>
    <message>
        <source>上次开始新的库存账本时被中断，但库存文件此后已被改动，无法判断是否已经完成：库存文件保持原样，没有改动；那时复制的副本留在 %1。如果那时进货号已重新编号，请删除其中的 %2，把它留作库存账本；否则其中的记录仍在 data1.dat 中，可以删除这个文件夹。</source>
        <translation>A new stock book that was cut off could be neither finished nor undone, since the stock file has changed since: the stock file is as it was, nothing was changed; the copies made then stay in %1. If the purchase numbers were renumbered then, remove %2 from it to keep it as a stock book; if not, its records are still in data1.dat and the folder can be removed.</translation>
    </message>
    <message>
        <source>没有库存文件，不需要开始新的库存账本</source>
        <translation>there is no stock file, so there is no stock book to close</translation>
    </message>
    <message>
        <source>库存账本的副本与库存文件不一致</source>
        <translation>the stock book&apos;s copy is not what the stock file holds</translation>
    </message>
    <message>
        <source>the stock file has changed since, so no start can tell whether the book was closed: if the purchase numbers began again at 1 then, remove %1 from %2 to keep it as a book; if not, its records are still in data1.dat and %2 can be removed</source>
        <translation>the stock file has changed since, so no start can tell whether the book was closed: if the purchase numbers began again at 1 then, remove %1 from %2 to keep it as a book; if not, its records are still in data1.dat and %2 can be removed</translation>
    </message>
    <message>
        <source>还没有数据文件夹 %1：没有可以保存的库存。什么也没有改动。</source>
        <translation>There is no data folder %1 yet: no stock to keep. Nothing was changed.</translation>
    </message>
    <message>
        <source>没有开始新的库存账本。
%1
下次启动 Korvane 时会完成或撤销已经开始的部分。</source>
        <translation>No new stock book was started.
%1
The next start of Korvane finishes or undoes what was begun.</translation>
    </message>
    <message>
        <source>没有开始新的库存账本。
%1
库存文件没有改动。</source>
        <translation>No new stock book was started.
%1
The stock file was not changed.</translation>
    </message>
    <message>
        <source>old record number,old purchase number,new purchase number</source>
        <translation>old record number,old purchase number,new purchase number</translation>
    </message>
    <message>
        <source>库存文件的每条记录都还要保留（全部 %1 条），开始新的库存账本不会空出任何进货号：什么也没有改动</source>
        <translation>every record of the stock file is still needed (all %1 of them), so a new stock book would free no purchase number: nothing was changed</translation>
    </message>
    <message>
        <source>Left out: a partial trailing record of %1, which belongs to no record; the book keeps it.</source>
        <translation>Left out: a partial trailing record of %1, which belongs to no record; the book keeps it.</translation>
    </message>
    <message>
        <source>%1 is a link or something else, not Korvane&apos;s own folder: the backups and books it leads to are not read, written or pruned; put the real folder in its place</source>
        <translation>%1 is a link or something else, not Korvane&apos;s own folder: the backups and books it leads to are not read, written or pruned; put the real folder in its place</translation>
    </message>
    <message>
        <source>是一个链接或别的东西，不是 Korvane 自己的文件夹：其中的备份和账本不被读取、不被写入，也不被清理；请把它换成真正的文件夹（例如把链接指向的文件夹移到这里）</source>
        <translation>is a link or something else, not Korvane&apos;s own folder: the backups and books in it are not read, written or pruned; put the real folder in its place (move the folder the link leads to here, say)</translation>
    </message>
</context>
</TS>
