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
        <source>Korvane is running on %1: quit it first. Nothing was changed.</source>
        <translation>Korvane is running on %1: quit it first. Nothing was changed.</translation>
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
        <source>The journal of a cut-off press went with the saved files, to %1</source>
        <translation>The journal of a cut-off press went with the saved files, to %1</translation>
    </message>
    <message>
        <source>the journal of a cut-off press could not go with the saved files (%1); start Korvane once to have it set aside</source>
        <translation>the journal of a cut-off press could not go with the saved files (%1); start Korvane once to have it set aside</translation>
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
        <source>Copy both data files into &lt;folder&gt; (a USB stick, say), each read back and verified, then exit.</source>
        <translation>Copy both data files into &lt;folder&gt; (a USB stick, say), each read back and verified, then exit.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>Put the backup of &lt;day&gt; (YYYY-MM-DD, kept in the data folder&apos;s backups) or the copies in &lt;folder&gt; in place of the data files, after saving the files as they are into backups/before-restore-&lt;date-time&gt;. Refused while Korvane runs.</source>
        <translation>Put the backup of &lt;day&gt; (YYYY-MM-DD, kept in the data folder&apos;s backups) or the copies in &lt;folder&gt; in place of the data files, after saving the files as they are into backups/before-restore-&lt;date-time&gt;. Refused while Korvane runs.</translation>
    </message>
    <message>
        <source>day|folder</source>
        <translation>day|folder</translation>
    </message>
    <message>
        <source>Write stock.csv and sales.csv (UTF-8, RFC 4180) into &lt;folder&gt;. The data files are only read.</source>
        <translation>Write stock.csv and sales.csv (UTF-8, RFC 4180) into &lt;folder&gt;. The data files are only read.</translation>
    </message>
    <message>
        <source>Check both data files and say what is wrong. Exit status 0 when nothing is, 1 otherwise. Changes nothing.</source>
        <translation>Check both data files and say what is wrong. Exit status 0 when nothing is, 1 otherwise. Changes nothing.</translation>
    </message>
    <message>
        <source>Korvane, bookkeeping for a shop. Without options it opens its main menu. The data files data1.dat and dat2.dat lie in $XDG_DATA_HOME/korvane (normally ~/.local/share/korvane); the backup of each day in its backups folder, for 30 days.</source>
        <translation>Korvane, bookkeeping for a shop. Without options it opens its main menu. The data files data1.dat and dat2.dat lie in $XDG_DATA_HOME/korvane (normally ~/.local/share/korvane); the backup of each day in its backups folder, for 30 days.</translation>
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
        <source>give one of --backup-to, --restore, --export-csv and --check at a time</source>
        <translation>give one of --backup-to, --restore, --export-csv and --check at a time</translation>
    </message>
    <message>
        <source>no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path</source>
        <translation>no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path</translation>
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
</context>
</TS>
