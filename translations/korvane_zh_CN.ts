<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>korvane</name>
    <message>
        <source>Operation not permitted</source>
        <translation>不允许的操作</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Interrupted system call</source>
        <translation>系统调用被中断</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入输出错误</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>没有那个设备或地址</translation>
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation>文件描述符无效</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>资源暂时不可用</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>无法分配内存</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>设备或资源忙</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>不能跨设备建立链接</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>没有那个设备</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目录</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>无效的参数</translation>
    </message>
    <message>
        <source>Too many open files in system</source>
        <translation>系统中打开的文件过多</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>打开的文件过多</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>文本文件忙</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有剩余空间</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>目录非空</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接的层数过多</translation>
    </message>
    <message>
        <source>Invalid or incomplete multibyte or wide character</source>
        <translation>无效或不完整的多字节字符或宽字符</translation>
    </message>
    <message>
        <source>Operation not supported</source>
        <translation>不支持的操作</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>文件句柄已失效</translation>
    </message>
    <message>
        <source>Structure needs cleaning</source>
        <translation>文件系统结构需要修复</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘配额</translation>
    </message>
    <message>
        <source>system error %1</source>
        <translation>系统错误（错误号 %1）</translation>
    </message>
    <message>
        <source>Try &apos;korvane --help&apos;.</source>
        <translation>请试 korvane --help。</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>%1 record</source>
        <translation>%1 条记录</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>%1 条记录</translation>
    </message>
    <message>
        <source>%1 and a partial record of %2</source>
        <translation>%1，另有 %2的不完整记录</translation>
    </message>
    <message>
        <source>  %1  %2, %3 (there was no %4: an empty file stands for it)</source>
        <translation>  %1  %2，%3（原先没有 %4：以一个空文件代替）</translation>
    </message>
    <message>
        <source>  %1  %2, %3</source>
        <translation>  %1  %2，%3</translation>
    </message>
    <message>
        <source>Copied the data files of %1 into %2, each read back and verified:</source>
        <translation>已把 %1 的数据文件复制到 %2，每个都已读回核对：</translation>
    </message>
    <message>
        <source>there is no backup of %1 in %2. Nothing was changed.</source>
        <translation>%2 中没有 %1 的备份。什么都没有改动。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is neither a day (YYYY-MM-DD) nor a folder. Nothing was changed.</source>
        <translation>“%1”既不是日期（YYYY-MM-DD），也不是文件夹。什么都没有改动。</translation>
    </message>
    <message>
        <source>Saved the data files as they were into %1:</source>
        <translation>已把原来的数据文件保存到 %1：</translation>
    </message>
    <message>
        <source>Restored the data files from %1:</source>
        <translation>已从 %1 恢复数据文件：</translation>
    </message>
    <message>
        <source>Wrote %1: %2</source>
        <translation>已写入 %1：%2</translation>
    </message>
    <message>
        <source>%1 (there is no %2)</source>
        <translation>%1（没有 %2）</translation>
    </message>
    <message>
        <source>%1; left out: a partial trailing record of %2</source>
        <translation>%1；未写入：末尾 %2的不完整记录</translation>
    </message>
    <message>
        <source>%1; left out: %2 past record 32767</source>
        <translation>%1；未写入：第 32767 条之后的 %2</translation>
    </message>
    <message>
        <source>Copy both data files and the table of product codes into &lt;folder&gt; (a USB stick, say), each read back and verified, then exit.</source>
        <translation>把两个数据文件和商品条码表复制到 &lt;文件夹&gt;（例如 U 盘），每个都读回核对，然后退出。</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>day|folder</source>
        <translation>日期|文件夹</translation>
    </message>
    <message>
        <source>Usage: korvane [options]</source>
        <translation>用法：korvane [选项]</translation>
    </message>
    <message>
        <source>korvane %1
License GPL-3.0-or-later: GNU GPL version 3 or later &lt;https://www.gnu.org/licenses/gpl-3.0.html&gt;</source>
        <translation>korvane %1
许可证 GPL-3.0-or-later：GNU GPL 第 3 版或更高版本 &lt;https://www.gnu.org/licenses/gpl-3.0.html&gt;</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>多余的参数“%1”</translation>
    </message>
    <message>
        <source>--%1 needs a value</source>
        <translation>--%1 需要一个值</translation>
    </message>
    <message>
        <source>没有这个备份</source>
        <translation>没有这个备份</translation>
    </message>
    <message>
        <source>不是文件夹</source>
        <translation>不是文件夹</translation>
    </message>
    <message>
        <source>备份中缺少这个文件</source>
        <translation>备份中缺少这个文件</translation>
    </message>
    <message>
        <source>长度 %1 字节，超出数据文件所能有的长度</source>
        <translation>长度 %1 字节，超出数据文件所能有的长度</translation>
    </message>
    <message>
        <source>    ... and %1 more</source>
        <translation>    ……另有 %1 条</translation>
    </message>
    <message>
        <source>Stock file %1</source>
        <translation>库存文件 %1</translation>
    </message>
    <message>
        <source>Sales file %1</source>
        <translation>销售文件 %1</translation>
    </message>
    <message>
        <source>%1: not there (read as no records)</source>
        <translation>%1：不存在（当作没有记录）</translation>
    </message>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation>%1：无法读取：%2</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1：%2（%3）</translation>
    </message>
    <message>
        <source>  a partial trailing record of %1 after record %2</source>
        <translation>  第 %2 条记录之后有 %1的不完整记录</translation>
    </message>
    <message>
        <source>  %1 past record 32767, which no record number reaches (not checked)</source>
        <translation>  第 32767 条之后有 %1，任何记录号都达不到（未检查）</translation>
    </message>
    <message>
        <source>  %1 whose goodsNo is not its record number:</source>
        <translation>  %1的进货号与记录号不符：</translation>
    </message>
    <message>
        <source>    record %1: goodsNo %2</source>
        <translation>    第 %1 条记录：进货号为 %2</translation>
    </message>
    <message>
        <source>  %1 whose name is not valid GBK:</source>
        <translation>  %1的品名不是有效的 GBK：</translation>
    </message>
    <message>
        <source>    record %1: &quot;%2&quot;</source>
        <translation>    第 %1 条记录：“%2”</translation>
    </message>
    <message>
        <source>Data folder: %1</source>
        <translation>数据文件夹：%1</translation>
    </message>
    <message>
        <source>Data folder: %1 (not there)</source>
        <translation>数据文件夹：%1（不存在）</translation>
    </message>
    <message>
        <source>Journal %1: left by a press that was cut off; the next start of Korvane deals with it</source>
        <translation>日志 %1：一次中断的操作留下的；下次启动 Korvane 时会处理</translation>
    </message>
    <message>
        <source>Found the above.</source>
        <translation>发现以上问题。</translation>
    </message>
    <message>
        <source>Nothing wrong.</source>
        <translation>没有问题。</translation>
    </message>
    <message>
        <source>系统未写入任何字节</source>
        <translation>系统未写入任何字节</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>溢出</source>
        <translation>溢出</translation>
    </message>
    <message>
        <source>类型不匹配</source>
        <translation>类型不匹配</translation>
    </message>
    <message>
        <source>记录号错误</source>
        <translation>记录号错误</translation>
    </message>
    <message>
        <source>文件已打开</source>
        <translation>文件已打开</translation>
    </message>
    <message>
        <source>路径未找到</source>
        <translation>路径未找到</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>磁盘已满</translation>
    </message>
    <message>
        <source>文件错误</source>
        <translation>文件错误</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>链接指向的文件不存在</source>
        <translation>链接指向的文件不存在</translation>
    </message>
    <message>
        <source>读回的副本与原文件不一致</source>
        <translation>读回的副本与原文件不一致</translation>
    </message>
    <message>
        <source>there is no data folder %1: nothing to back up. Nothing was written.</source>
        <translation>没有数据文件夹 %1：没有可备份的。什么都没有写入。</translation>
    </message>
    <message>
        <source>neither data1.dat nor dat2.dat is in %1: nothing to back up. Nothing was written.</source>
        <translation>%1 中既没有 data1.dat 也没有 dat2.dat：没有可备份的。什么都没有写入。</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is the data folder %2, lies inside it or holds its data files: a backup must go to another folder. Nothing was written.</source>
        <translation>“%1”就是数据文件夹 %2，或在它里面，或存有它的数据文件：备份必须放到另一个文件夹。什么都没有写入。</translation>
    </message>
    <message>
        <source>the restore is left half done: the next start of Korvane or the next --restore finishes or undoes it.</source>
        <translation>恢复只做了一半：下次启动 Korvane 或下次执行 --restore 时会完成或撤销它。</translation>
    </message>
    <message>
        <source>the restore did not happen: the data files are as they were before it.</source>
        <translation>恢复没有进行：数据文件和恢复之前一样。</translation>
    </message>
    <message>
        <source>there is no data folder %1: nothing to check.</source>
        <translation>没有数据文件夹 %1：没有可检查的。</translation>
    </message>
    <message>
        <source>Closed the sales book of %1 as %2, each copy read back and verified:</source>
        <translation>已结束 %1的销售账本，存为 %2，每个副本都已读回核对：</translation>
    </message>
    <message>
        <source>%1 sale</source>
        <translation>%1 笔销售</translation>
    </message>
    <message>
        <source>%1 sales</source>
        <translation>%1 笔销售</translation>
    </message>
    <message>
        <source>Started an empty sales file %1: the next sale is number 1.</source>
        <translation>已开始一个空的销售文件 %1：下一笔销售是第 1 号。</translation>
    </message>
    <message>
        <source>The book&apos;s mark of being unfinished could not be removed; the next start of Korvane removes it, and until then --export-csv and --check leave the book out.</source>
        <translation>账本“未完成”的标记无法删除；下次启动 Korvane 时会删除它，在此之前 --export-csv 和 --check 不算这本账本。</translation>
    </message>
    <message>
        <source>--takings takes at most two days, FROM and TO</source>
        <translation>--takings 最多接受两个日期：起始日和截止日</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a day of the calendar (YYYY-MM-DD)</source>
        <translation>“%1”不是日历上的日期（YYYY-MM-DD）</translation>
    </message>
    <message>
        <source>%1 comes before %2: give the earlier day first</source>
        <translation>%1 在 %2 之前：请把较早的日期写在前面</translation>
    </message>
    <message>
        <source>%1 lies after today, %2. Nothing was counted.</source>
        <translation>%1 在今天（%2）之后。什么都没有统计。</translation>
    </message>
    <message>
        <source>Takings of %1 (unitPrice x quantity of each sale, as it stands now):</source>
        <translation>%1 的营业额（每笔销售的单价 × 数量，按现在的记录）：</translation>
    </message>
    <message>
        <source>Put the backup of &lt;day&gt; (YYYY-MM-DD, kept in the data folder&apos;s backups) or the copies in &lt;folder&gt; in place of the data files, after saving the files as they are into backups/before-restore-&lt;date-time&gt;; both files and the backup&apos;s table of product codes are replaced as one step (a backup without a table leaves the table as it is). Refused while Korvane runs.</source>
        <translation>先把现有的数据文件保存到 backups/before-restore-&lt;日期-时间&gt;，再用 &lt;日期&gt;（YYYY-MM-DD，数据文件夹的 backups 中保存的）的备份或 &lt;文件夹&gt; 中的副本替换数据文件；两个文件和备份中的商品条码表一步替换（备份中没有条码表时，现有的条码表不变）。Korvane 运行时拒绝执行。</translation>
    </message>
    <message>
        <source>Close the sales file as a book, kept for good in backups/sales-books/&lt;date-time&gt; with the stock file of that moment, and start an empty one: sale numbers start again at 1. One step, done or not done even when cut off. Refused while Korvane runs.</source>
        <translation>把销售文件结束为一本账本，连同那一刻的库存文件永久保存在 backups/sales-books/&lt;日期-时间&gt;，并开始一个空的销售文件：销售号重新从 1 开始。一步完成，即使中断也是要么做完要么没做。Korvane 运行时拒绝执行。</translation>
    </message>
    <message>
        <source>Print the sales, pieces and amount of each day from FROM to TO (YYYY-MM-DD, each today when not given), as the daily backups mark them: korvane --takings [FROM [TO]]. A day whose backups do not show it is not known.</source>
        <translation>按每日备份，打印从起始日到截止日（YYYY-MM-DD，没有给出时都是今天）每天的销售笔数、件数和金额：korvane --takings [起始日 [截止日]]。备份看不出来的日子记为不详。</translation>
    </message>
    <message>
        <source>--%1 is given more than once: give it once</source>
        <translation>--%1 给了不止一次：只能给一次</translation>
    </message>
    <message>
        <source>Sales book %1 %2</source>
        <translation>销售账本 %1 的 %2</translation>
    </message>
    <message>
        <source>Restore left half done: %1 is there, so the data files may come from two sides; the next start of Korvane or the next --restore finishes or undoes it</source>
        <translation>恢复只做了一半：%1 还在，数据文件可能一个来自备份、一个来自原来；下次启动 Korvane 或下次执行 --restore 时会完成或撤销它</translation>
    </message>
    <message>
        <source>上次替换数据文件的操作尚未了结</source>
        <translation>上次替换数据文件的操作尚未了结</translation>
    </message>
    <message>
        <source>销售文件中还没有销售，不需要开始新的销售账本</source>
        <translation>销售文件中还没有销售，不需要开始新的销售账本</translation>
    </message>
    <message>
        <source>销售账本的副本与销售文件不一致</source>
        <translation>销售账本的副本与销售文件不一致</translation>
    </message>
    <message>
        <source>Stock: %1 pieces in %2 with a positive quantity, worth %3 (unitPrice x quantity)</source>
        <translation>库存：数量大于零的 %2共 %1 件，价值 %3（单价 × 数量）</translation>
    </message>
    <message>
        <source>Purchase numbers still free: %1 of 32767</source>
        <translation>还没用过的进货号：32767 个中的 %1 个</translation>
    </message>
    <message>
        <source>no backup of this day</source>
        <translation>这一天没有备份</translation>
    </message>
    <message>
        <source>no backup of an earlier day to count from</source>
        <translation>没有更早一天的备份可以作为起点</translation>
    </message>
    <message>
        <source>its sales do not go on from those of %1</source>
        <translation>它的销售不是接着 %1 的销售</translation>
    </message>
    <message>
        <source>a restore was made from %1 to this day</source>
        <translation>从 %1 到这一天之间做过恢复</translation>
    </message>
    <message>
        <source>a new sales book was started from %1 to this day</source>
        <translation>从 %1 到这一天之间开始过新的销售账本</translation>
    </message>
    <message>
        <source>a press was cut off: start Korvane once, then ask again</source>
        <translation>有一次操作被中断：请启动一次 Korvane，然后再查</translation>
    </message>
    <message>
        <source>%1 day</source>
        <translation>%1 天</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 天</translation>
    </message>
    <message>
        <source>day           sales    pieces        amount</source>
        <translation>日期           笔数      件数          金额</translation>
    </message>
    <message>
        <source>%1 to %2   not known: no backup of these %3</source>
        <translation>%1 至 %2   不详：这 %3都没有备份</translation>
    </message>
    <message>
        <source>%1   not known: %2</source>
        <translation>%1   不详：%2</translation>
    </message>
    <message>
        <source>%1   sales %2 to %3</source>
        <translation>%1   销售号 %2 至 %3</translation>
    </message>
    <message>
        <source>total     %1   of %2 known</source>
        <translation>合计      %1   已知 %2</translation>
    </message>
    <message>
        <source>%1, %2 not known</source>
        <translation>%1，%2不详</translation>
    </message>
    <message>
        <source>Korvane&apos;s windows need a desktop, and none was found (neither DISPLAY nor WAYLAND_DISPLAY is set). The command-line options work without one: korvane --help lists them.</source>
        <translation>Korvane 的窗口需要桌面，但没有找到（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）。命令行选项不需要桌面也能用：korvane --help 会列出它们。</translation>
    </message>
    <message>
        <source>Qt&apos;s Chinese texts (%1.qm, Debian&apos;s qt6-translations-l10n) were not found: the buttons and dialogs that Qt itself draws stay English.</source>
        <translation>没有找到 Qt 自己的中文文字（%1.qm，Debian 的 qt6-translations-l10n 软件包）：Qt 自己画的按钮和对话框仍是英文。</translation>
    </message>
    <message>
        <source>找不到数据文件夹：环境变量 XDG_DATA_HOME 和 HOME 都没有设为绝对路径</source>
        <translation>找不到数据文件夹：环境变量 XDG_DATA_HOME 和 HOME 都没有设为绝对路径</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>显示各个选项的说明。</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>显示版本信息。</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>文件夹中有不是 Korvane 写的文件，请把它们移走</source>
        <translation>文件夹中有不是 Korvane 写的文件，请把它们移走</translation>
    </message>
    <message>
        <source>数据文件不存在；%1 中的副本保持原样，没有改动</source>
        <translation>数据文件不存在；%1 中的副本保持原样，没有改动</translation>
    </message>
    <message>
        <source>备份的清单已损坏，无法核对</source>
        <translation>备份的清单已损坏，无法核对</translation>
    </message>
    <message>
        <source>这个备份没有做完（清单还没有写好）</source>
        <translation>这个备份没有做完（清单还没有写好）</translation>
    </message>
    <message>
        <source>长度 %1 字节，备份的清单记的是 %2 字节：这不是清单所记的那份备份</source>
        <translation>长度 %1 字节，备份的清单记的是 %2 字节：这不是清单所记的那份备份</translation>
    </message>
    <message>
        <source>内容与备份的清单不符：这不是清单所记的那份备份</source>
        <translation>内容与备份的清单不符：这不是清单所记的那份备份</translation>
    </message>
    <message>
        <source>是文件夹，不是文件</source>
        <translation>是文件夹，不是文件</translation>
    </message>
    <message>
        <source>code page 936 (GBK) conversion</source>
        <translation>代码页 936（GBK）的转换</translation>
    </message>
    <message>
        <source>Korvane, bookkeeping for a shop. Without options it opens its main menu. The data files data1.dat and dat2.dat lie in $XDG_DATA_HOME/korvane (normally ~/.local/share/korvane); the backup of each day in its backups folder, for %1 days.</source>
        <translation>Korvane，小店的进销存账本。不带选项时打开主菜单。数据文件 data1.dat 和 dat2.dat 位于 $XDG_DATA_HOME/korvane（通常是 ~/.local/share/korvane）；每天的备份在其中的 backups 文件夹，保留 %1 天。</translation>
    </message>
    <message>
        <source>通道号错误</source>
        <translation>通道号错误</translation>
    </message>
    <message>
        <source>  %1 holds no manifest (filled by hand?): the copies were restored as they are, unchecked.</source>
        <translation>  %1 中没有清单（是手工放进去的？）：副本按原样恢复，未经核对。</translation>
    </message>
    <message>
        <source>Left out: the sales book %1, left half done (%2 is there): start Korvane once, then export again</source>
        <translation>未导出：销售账本 %1 只做了一半（%2 还在）：请启动一次 Korvane，然后再导出</translation>
    </message>
    <message>
        <source>Journal set aside: %1: a press that was cut off and not undone; the data files may hold it half done</source>
        <translation>另存的日志：%1：一次中断而没有撤销的操作；数据文件中可能留有它做了一半的内容</translation>
    </message>
    <message>
        <source>Plan set aside: %1: a restore or new sales book that was cut off and neither finished nor undone; the data files may come from two sides</source>
        <translation>另存的计划：%1：一次中断的恢复或新销售账本，既没有完成也没有撤销；数据文件可能一个来自备份、一个来自原来</translation>
    </message>
    <message>
        <source>%1   sales %2 to %3 of the sales book closed %4</source>
        <translation>%1   %4 结束的销售账本中的销售号 %2 至 %3</translation>
    </message>
    <message>
        <source>%1, then %2 to %3</source>
        <translation>%1，之后新账本中的 %2 至 %3</translation>
    </message>
    <message>
        <source>its backup is damaged</source>
        <translation>这一天的备份已损坏</translation>
    </message>
    <message>
        <source>the backup of %1 it counts from is damaged</source>
        <translation>作为起点的 %1 的备份已损坏</translation>
    </message>
    <message>
        <source>Left out: the closed sales books, since %1 is a link or something else, not Korvane&apos;s own folder</source>
        <translation>未导出：已结束的销售账本，因为 %1 是一个链接或别的东西，不是 Korvane 自己的文件夹</translation>
    </message>
    <message>
        <source>Left out: the sales book %1, left half done (%2 is there): %3</source>
        <translation>未导出：销售账本 %1，只做了一半（%2 还在）：%3</translation>
    </message>
    <message>
        <source>%1 is a link or something else, not Korvane&apos;s own folder: the takings are not counted. Put the real folder in its place.</source>
        <translation>%1 是一个链接或别的东西，不是 Korvane 自己的文件夹：营业额没有统计。请把真正的文件夹放在那里。</translation>
    </message>
    <message>
        <source>是上次被中断的操作留下的：这个文件夹中的数据文件可能只写了一半，不能用来恢复</source>
        <translation>是上次被中断的操作留下的：这个文件夹中的数据文件可能只写了一半，不能用来恢复</translation>
    </message>
    <message>
        <source>Sales book %1 left half done (%2 is there): %3</source>
        <translation>销售账本 %1 只做了一半（%2 还在）：%3</translation>
    </message>
    <message>
        <source>是一个链接，不是 Korvane 的锁文件：请删除这个链接（Korvane 不跟随它），然后再试</source>
        <translation>是一个链接，不是 Korvane 的锁文件：请删除这个链接（Korvane 不跟随它），然后再试</translation>
    </message>
    <message>
        <source>Korvane cannot write in %1 or the folders above it, so no start can settle it: make them writable, then start Korvane once</source>
        <translation>Korvane 无法在 %1 或其上层文件夹中写入，因此没有哪次启动能了结它：请让它们可以写入，然后启动 Korvane 一次</translation>
    </message>
    <message>
        <source>the sales file has changed since, so no start can tell whether the book was closed: if the sales numbers began again at 1 then, remove %1 from %2 to keep it as a book; if not, its sales are still in dat2.dat and %2 can be removed</source>
        <translation>销售文件此后已被改动，因此没有哪次启动能判断这个账本是否已经结束：如果那时销售号已从 1 重新开始，请删除 %2 中的 %1，把它留作销售账本；否则其中的销售仍在 dat2.dat 中，可以删除 %2</translation>
    </message>
    <message>
        <source>the next start of Korvane finishes or undoes it</source>
        <translation>下次启动 Korvane 时会完成或撤销它</translation>
    </message>
    <message>
        <source>warning: %1 lies on the same disk as the data folder %2, so this copy is lost with it. If it is to be on a USB stick, the stick is not mounted there.</source>
        <translation>警告：%1 和数据文件夹 %2 在同一个磁盘上，这块磁盘坏了，这份副本也就没了。如果它应该在 U 盘上，那么 U 盘没有挂载在那里。</translation>
    </message>
    <message>
        <source>there is no data folder %1: no takings to count.</source>
        <translation>没有数据文件夹 %1：没有营业额可算。</translation>
    </message>
    <message>
        <source>没有这个文件夹，U 盘也许没有插上：只会新建最后一层文件夹 %1；什么也没有写</source>
        <translation>没有这个文件夹，U 盘也许没有插上：只会新建最后一层文件夹 %1；什么也没有写</translation>
    </message>
    <message>
        <source>是一个文件系统的最上层（例如 U 盘本身），副本无法在它旁边备齐后整个换入；请给它里面的一个文件夹，例如 %1；什么也没有写</source>
        <translation>是一个文件系统的最上层（例如 U 盘本身），副本无法在它旁边备齐后整个换入；请给它里面的一个文件夹，例如 %1；什么也没有写</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 和 %2</translation>
    </message>
    <message>
        <source>give one of %1 at a time</source>
        <translation>%1 一次只能给一个</translation>
    </message>
    <message>
        <source>还没有数据文件夹 %1：没有可以保存的销售。什么也没有改动。</source>
        <translation>还没有数据文件夹 %1：没有可以保存的销售。什么也没有改动。</translation>
    </message>
    <message>
        <source>没有开始新的销售账本。
%1
下次启动 Korvane 时会完成或撤销已经开始的部分。</source>
        <translation>没有开始新的销售账本。
%1
下次启动 Korvane 时会完成或撤销已经开始的部分。</translation>
    </message>
    <message>
        <source>没有开始新的销售账本。
%1
销售文件没有改动。</source>
        <translation>没有开始新的销售账本。
%1
销售文件没有改动。</translation>
    </message>
    <message>
        <source>上次恢复备份被中断，现已完成：两个数据文件都来自所恢复的备份。</source>
        <translation>上次恢复备份被中断，现已完成：两个数据文件都来自所恢复的备份。</translation>
    </message>
    <message>
        <source>上次恢复备份被中断，现已撤销：两个数据文件都是恢复之前的样子。</source>
        <translation>上次恢复备份被中断，现已撤销：两个数据文件都是恢复之前的样子。</translation>
    </message>
    <message>
        <source>上次恢复备份被中断，但其计划文件已损坏或数据文件此后已被改动，无法完成也无法撤销：数据文件保持原样，没有改动。计划文件已另存为 %1</source>
        <translation>上次恢复备份被中断，但其计划文件已损坏或数据文件此后已被改动，无法完成也无法撤销：数据文件保持原样，没有改动。计划文件已另存为 %1</translation>
    </message>
    <message>
        <source>上次操作未完成，已撤销</source>
        <translation>上次操作未完成，已撤销</translation>
    </message>
    <message>
        <source>上次操作未完成，但数据文件此后已被改动，无法撤销：数据文件保持原样，没有改动。上次操作的日志已另存为 %1</source>
        <translation>上次操作未完成，但数据文件此后已被改动，无法撤销：数据文件保持原样，没有改动。上次操作的日志已另存为 %1</translation>
    </message>
    <message>
        <source>上次操作的日志已损坏，无法用来撤销：数据文件保持原样，没有改动。该日志已另存为 %1</source>
        <translation>上次操作的日志已损坏，无法用来撤销：数据文件保持原样，没有改动。该日志已另存为 %1</translation>
    </message>
    <message>
        <source>上次开始新的销售账本时被中断，现已完成：销售号从 1 重新开始，旧的销售账本完整地保存在 %1</source>
        <translation>上次开始新的销售账本时被中断，现已完成：销售号从 1 重新开始，旧的销售账本完整地保存在 %1</translation>
    </message>
    <message>
        <source>上次开始新的销售账本时被中断，现已撤销：销售文件保持原样，没有开始新的销售账本。</source>
        <translation>上次开始新的销售账本时被中断，现已撤销：销售文件保持原样，没有开始新的销售账本。</translation>
    </message>
    <message>
        <source>上次开始新的销售账本时被中断，但销售文件此后已被改动，无法判断是否已经完成：销售文件保持原样，没有改动；那时复制的副本留在 %1。如果那时销售号已从 1 重新开始，请删除其中的 %2，把它留作销售账本；否则其中的销售仍在 dat2.dat 中，可以删除这个文件夹。</source>
        <translation>上次开始新的销售账本时被中断，但销售文件此后已被改动，无法判断是否已经完成：销售文件保持原样，没有改动；那时复制的副本留在 %1。如果那时销售号已从 1 重新开始，请删除其中的 %2，把它留作销售账本；否则其中的销售仍在 dat2.dat 中，可以删除这个文件夹。</translation>
    </message>
    <message>
        <source>Korvane 已在 %1 上运行：请先退出它。什么也没有改动。</source>
        <translation>Korvane 已在 %1 上运行：请先退出它。什么也没有改动。</translation>
    </message>
    <message>
        <source>上次操作被中断，它的日志留在 %1 中：请先启动一次 Korvane，由它撤销那次操作。什么也没有改动。</source>
        <translation>上次操作被中断，它的日志留在 %1 中：请先启动一次 Korvane，由它撤销那次操作。什么也没有改动。</translation>
    </message>
    <message>
        <source>%1 中上次恢复备份被中断，还没有了结：请先启动一次 Korvane，由它完成或撤销。什么也没有改动。</source>
        <translation>%1 中上次恢复备份被中断，还没有了结：请先启动一次 Korvane，由它完成或撤销。什么也没有改动。</translation>
    </message>
    <message>
        <source>%1 中上次替换数据文件的操作被中断，无法了结：请先启动一次 Korvane。什么也没有改动。</source>
        <translation>%1 中上次替换数据文件的操作被中断，无法了结：请先启动一次 Korvane。什么也没有改动。</translation>
    </message>
    <message>
        <source>上次操作未完成，只读时无法撤销；数据文件夹可以写入时请重新启动程序。</source>
        <translation>上次操作未完成，只读时无法撤销；数据文件夹可以写入时请重新启动程序。</translation>
    </message>
    <message>
        <source>上次恢复备份未完成，两个数据文件可能不是同一时刻的；只读时无法完成，数据文件夹可以写入时请重新启动程序。</source>
        <translation>上次恢复备份未完成，两个数据文件可能不是同一时刻的；只读时无法完成，数据文件夹可以写入时请重新启动程序。</translation>
    </message>
    <message>
        <source>%1; the days left empty: %2</source>
        <translation>%1；日期一栏留空：%2</translation>
    </message>
    <message>
        <source>  %1  %2, the table of product codes</source>
        <translation>  %1  %2，商品条码表</translation>
    </message>
    <message>
        <source>  %1 holds no table of product codes: the table of the data folder stays as it was (--check tells the codes that no record carries).</source>
        <translation>  %1 中没有商品条码表：数据文件夹中的商品条码表保持原样（--check 会列出没有记录使用的商品条码）。</translation>
    </message>
    <message>
        <source>商品条码表不存在；%1 中的副本保持原样，没有改动</source>
        <translation>商品条码表不存在；%1 中的副本保持原样，没有改动</translation>
    </message>
    <message>
        <source>商品条码表已损坏（%1），这个备份不能用来恢复</source>
        <translation>商品条码表已损坏（%1），这个备份不能用来恢复</translation>
    </message>
    <message>
        <source>商品条码表在恢复时变了，与核对过的不一致</source>
        <translation>商品条码表在恢复时变了，与核对过的不一致</translation>
    </message>
    <message>
        <source>the first line is not that of a table of product codes</source>
        <translation>第一行不是商品条码表的第一行，这不是 Korvane 的商品条码表</translation>
    </message>
    <message>
        <source>a table of product codes of another version, which this Korvane cannot read</source>
        <translation>是另一版本的商品条码表，这个 Korvane 读不了</translation>
    </message>
    <message>
        <source>no check line at its end: the file may be cut short</source>
        <translation>缺少末尾的校验行：文件可能不完整</translation>
    </message>
    <message>
        <source>the check line does not agree with the bytes before it: the file is damaged</source>
        <translation>内容与校验行不符：文件已损坏</translation>
    </message>
    <message>
        <source>not a product code and its short barcode with one blank between them</source>
        <translation>这一行不是“商品条码 短条码”的格式（中间一个空格）</translation>
    </message>
    <message>
        <source>the product code&apos;s check digit is wrong</source>
        <translation>商品条码的校验位不对</translation>
    </message>
    <message>
        <source>the short barcode lies outside 1 to 32767</source>
        <translation>短条码不在 1 到 32767 之间</translation>
    </message>
    <message>
        <source>the product code stands on an earlier line already</source>
        <translation>这个商品条码在前面的行里已经出现过</translation>
    </message>
    <message>
        <source>more than 32767 product codes</source>
        <translation>商品条码超过 32767 个</translation>
    </message>
    <message>
        <source>Table of product codes %1</source>
        <translation>商品条码表 %1</translation>
    </message>
    <message>
        <source>%1 code</source>
        <translation>%1 个商品条码</translation>
    </message>
    <message>
        <source>%1 codes</source>
        <translation>%1 个商品条码</translation>
    </message>
    <message>
        <source>%1: a link or something else, not a plain file: Korvane does not read it</source>
        <translation>%1：是链接或别的东西，不是普通文件：Korvane 不读取它</translation>
    </message>
    <message>
        <source>%1: %2, longer than any table (at most %3): Korvane does not read it</source>
        <translation>%1：%2，长于任何商品条码表（最多 %3）：Korvane 不读取它</translation>
    </message>
    <message>
        <source>%1: damaged (%2), so Korvane does not use it:</source>
        <translation>%1：已损坏（%2），Korvane 不会使用它：</translation>
    </message>
    <message>
        <source>    line %1: %2</source>
        <translation>    第 %1 行：%2</translation>
    </message>
    <message>
        <source>  warning: %1 that no stock record carries, as a restore of an older backup leaves them (no fault: a sale of such a code finds no goods, and its next stock-in books it under the same short barcode):</source>
        <translation>  注意：有 %1没有任何库存记录使用，恢复较早的备份后就会这样（这不是错误：按这样的商品条码销售找不到商品，下次进货时仍记在同一个短条码下）：</translation>
    </message>
    <message>
        <source>%1 short barcode</source>
        <translation>%1 个短条码</translation>
    </message>
    <message>
        <source>%1 short barcodes</source>
        <translation>%1 个短条码</translation>
    </message>
    <message>
        <source>    short barcode %1: %2</source>
        <translation>    短条码 %1：%2</translation>
    </message>
    <message>
        <source>Left out %1: %2</source>
        <translation>未写入 %1：%2</translation>
    </message>
    <message>
        <source>the table of product codes %1 is damaged (--check tells why)</source>
        <translation>商品条码表 %1 已损坏（--check 会说明原因）</translation>
    </message>
    <message>
        <source>    the whole file: %1</source>
        <translation>    整个文件：%1</translation>
    </message>
    <message>
        <source>%1; the column of product codes left empty: %2</source>
        <translation>%1；商品条码一栏留空：%2</translation>
    </message>
    <message>
        <source>Write stock.csv, sales.csv and product-codes.csv (UTF-8, RFC 4180) into &lt;folder&gt;. The data files are only read.</source>
        <translation>把 stock.csv、sales.csv 和 product-codes.csv（UTF-8，RFC 4180）写入 &lt;文件夹&gt;。数据文件只读不写。</translation>
    </message>
    <message>
        <source>Check both data files and the table of product codes and say what is wrong. Exit status 0 when nothing is, 1 otherwise. Changes nothing.</source>
        <translation>检查两个数据文件和商品条码表并说明哪里有问题。没有问题时退出状态为 0，否则为 1。不改动任何东西。</translation>
    </message>
    <message>
        <source>%1，商品条码表已损坏，备份没有写入：请关闭 Korvane 后重新启动，损坏的条码表会被移开并保留</source>
        <translation>%1，商品条码表已损坏，备份没有写入：请关闭 Korvane 后重新启动，损坏的条码表会被移开并保留</translation>
    </message>
    <message>
        <source>Left out: the stock book %1, left half done (%2 is there): %3</source>
        <translation>未导出：库存账本 %1，只做了一半（%2 还在）：%3</translation>
    </message>
    <message>
        <source>Left out: the closed stock books, since %1 is a link or something else, not Korvane&apos;s own folder</source>
        <translation>未导出：已结束的库存账本，因为 %1 是一个链接或别的东西，不是 Korvane 自己的文件夹</translation>
    </message>
    <message>
        <source>Kept %1 in the new stock file, renumbered from 1: %2 with a quantity other than 0, %3 the last record of a barcode sold out.</source>
        <translation>新的库存文件保留了 %1，从 1 重新编号：%2 条数量不为 0，%3 条是卖完的条码的最后一条记录。</translation>
    </message>
    <message>
        <source>Left out: %1 of quantity 0 whose barcode a kept record carries, %2 of zeros (never written).</source>
        <translation>没有保留：%1数量为 0、其条码已有保留的记录，%2 条全是零（从未写过）。</translation>
    </message>
    <message>
        <source>  Record %1 bore purchase number %2, not its record number: kept as purchase number %3.</source>
        <translation>  第 %1 条记录的进货号是 %2，不是它的记录号：保留为进货号 %3。</translation>
    </message>
    <message>
        <source>The next free purchase number is %1.</source>
        <translation>下一个可用的进货号是 %1。</translation>
    </message>
    <message>
        <source>Closed the stock book of %1 as %2, each copy read back and verified:</source>
        <translation>已结束 %1的库存账本，存为 %2，每个副本都已读回核对：</translation>
    </message>
    <message>
        <source>The old and new purchase number of each kept record, in %1:</source>
        <translation>每条保留的记录的原进货号和新进货号，在 %1 中：</translation>
    </message>
    <message>
        <source>Close the stock file as a book, kept for good in backups/stock-books/&lt;date-time&gt; with the sales file and the table of product codes of that moment, and keep in its place the records still needed (those with stock, and the last record of each barcode sold out), renumbered 1, 2, 3 ...; prints the old and new purchase numbers. One step, done or not done even when cut off. Refused while Korvane runs, or when nothing would be freed.</source>
        <translation>把库存文件结束为一本账本，连同那一刻的销售文件和商品条码表永久保存在 backups/stock-books/&lt;日期-时间&gt;，在原处只留下还要用的记录（还有库存的，和每个卖完的条码的最后一条），重新编号为 1、2、3……；打印原进货号和新进货号。一步完成，即使中断也是要么做完要么没做。Korvane 运行时，或者不会空出任何进货号时，拒绝执行。</translation>
    </message>
    <message>
        <source>Stock book %1 %2</source>
        <translation>库存账本 %1 的 %2</translation>
    </message>
    <message>
        <source>Stock book %1 left half done (%2 is there): %3</source>
        <translation>库存账本 %1 只做了一半（%2 还在）：%3</translation>
    </message>
    <message>
        <source>上次开始新的库存账本时被中断，现已完成：进货号重新编号，旧的库存文件完整地保存在 %1</source>
        <translation>上次开始新的库存账本时被中断，现已完成：进货号重新编号，旧的库存文件完整地保存在 %1</translation>
    </message>
    <message>
        <source>上次开始新的库存账本时被中断，现已撤销：库存文件保持原样，没有开始新的库存账本。</source>
        <translation>上次开始新的库存账本时被中断，现已撤销：库存文件保持原样，没有开始新的库存账本。</translation>
    </message>
    <message>
        <source>上次开始新的库存账本时被中断，但库存文件此后已被改动，无法判断是否已经完成：库存文件保持原样，没有改动；那时复制的副本留在 %1。如果那时进货号已重新编号，请删除其中的 %2，把它留作库存账本；否则其中的记录仍在 data1.dat 中，可以删除这个文件夹。</source>
        <translation>上次开始新的库存账本时被中断，但库存文件此后已被改动，无法判断是否已经完成：库存文件保持原样，没有改动；那时复制的副本留在 %1。如果那时进货号已重新编号，请删除其中的 %2，把它留作库存账本；否则其中的记录仍在 data1.dat 中，可以删除这个文件夹。</translation>
    </message>
    <message>
        <source>没有库存文件，不需要开始新的库存账本</source>
        <translation>没有库存文件，不需要开始新的库存账本</translation>
    </message>
    <message>
        <source>库存账本的副本与库存文件不一致</source>
        <translation>库存账本的副本与库存文件不一致</translation>
    </message>
    <message>
        <source>the stock file has changed since, so no start can tell whether the book was closed: if the purchase numbers began again at 1 then, remove %1 from %2 to keep it as a book; if not, its records are still in data1.dat and %2 can be removed</source>
        <translation>库存文件此后已被改动，因此没有哪次启动能判断这个账本是否已经结束：如果那时进货号已从 1 重新编号，请删除 %2 中的 %1，把它留作库存账本；否则其中的记录仍在 data1.dat 中，可以删除 %2</translation>
    </message>
    <message>
        <source>还没有数据文件夹 %1：没有可以保存的库存。什么也没有改动。</source>
        <translation>还没有数据文件夹 %1：没有可以保存的库存。什么也没有改动。</translation>
    </message>
    <message>
        <source>没有开始新的库存账本。
%1
下次启动 Korvane 时会完成或撤销已经开始的部分。</source>
        <translation>没有开始新的库存账本。
%1
下次启动 Korvane 时会完成或撤销已经开始的部分。</translation>
    </message>
    <message>
        <source>没有开始新的库存账本。
%1
库存文件没有改动。</source>
        <translation>没有开始新的库存账本。
%1
库存文件没有改动。</translation>
    </message>
    <message>
        <source>old record number,old purchase number,new purchase number</source>
        <translation>原记录号,原进货号,新进货号</translation>
    </message>
    <message>
        <source>库存文件的每条记录都还要保留（全部 %1 条），开始新的库存账本不会空出任何进货号：什么也没有改动</source>
        <translation>库存文件的每条记录都还要保留（全部 %1 条），开始新的库存账本不会空出任何进货号：什么也没有改动</translation>
    </message>
    <message>
        <source>Left out: a partial trailing record of %1, which belongs to no record; the book keeps it.</source>
        <translation>没有保留：末尾 %1的不完整记录，它不属于任何记录；账本里保留着它。</translation>
    </message>
    <message>
        <source>%1 is a link or something else, not Korvane&apos;s own folder: the backups and books it leads to are not read, written or pruned; put the real folder in its place</source>
        <translation>%1 是一个链接或别的东西，不是 Korvane 自己的文件夹：它所指向的备份和账本不被读取、不被写入，也不被清理；请把真正的文件夹放在那里</translation>
    </message>
    <message>
        <source>是一个链接或别的东西，不是 Korvane 自己的文件夹：其中的备份和账本不被读取、不被写入，也不被清理；请把它换成真正的文件夹（例如把链接指向的文件夹移到这里）</source>
        <translation>是一个链接或别的东西，不是 Korvane 自己的文件夹：其中的备份和账本不被读取、不被写入，也不被清理；请把它换成真正的文件夹（例如把链接指向的文件夹移到这里）</translation>
    </message>
</context>
</TS>
