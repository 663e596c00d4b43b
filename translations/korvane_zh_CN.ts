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
        <source>Korvane is running on %1: quit it first. Nothing was changed.</source>
        <translation>Korvane 正在使用 %1：请先退出它。什么都没有改动。</translation>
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
        <source>The journal of a cut-off press went with the saved files, to %1</source>
        <translation>一次中断的操作留下的日志已随保存的文件移到 %1</translation>
    </message>
    <message>
        <source>the journal of a cut-off press could not go with the saved files (%1); start Korvane once to have it set aside</source>
        <translation>一次中断的操作留下的日志无法随保存的文件移走（%1）；请启动一次 Korvane，由它把日志放到一旁</translation>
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
        <source>Copy both data files into &lt;folder&gt; (a USB stick, say), each read back and verified, then exit.</source>
        <translation>把两个数据文件复制到 &lt;文件夹&gt;（例如 U 盘），每个都读回核对，然后退出。</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Put the backup of &lt;day&gt; (YYYY-MM-DD, kept in the data folder&apos;s backups) or the copies in &lt;folder&gt; in place of the data files, after saving the files as they are into backups/before-restore-&lt;date-time&gt;. Refused while Korvane runs.</source>
        <translation>先把现有的数据文件保存到 backups/before-restore-&lt;日期-时间&gt;，再用 &lt;日期&gt;（YYYY-MM-DD，数据文件夹的 backups 中保存的）的备份或 &lt;文件夹&gt; 中的副本替换数据文件。Korvane 运行时拒绝执行。</translation>
    </message>
    <message>
        <source>day|folder</source>
        <translation>日期|文件夹</translation>
    </message>
    <message>
        <source>Write stock.csv and sales.csv (UTF-8, RFC 4180) into &lt;folder&gt;. The data files are only read.</source>
        <translation>把 stock.csv 和 sales.csv（UTF-8，RFC 4180）写入 &lt;文件夹&gt;。数据文件只读不写。</translation>
    </message>
    <message>
        <source>Check both data files and say what is wrong. Exit status 0 when nothing is, 1 otherwise. Changes nothing.</source>
        <translation>检查两个数据文件并说明哪里有问题。没有问题时退出状态为 0，否则为 1。不改动任何东西。</translation>
    </message>
    <message>
        <source>Korvane, bookkeeping for a shop. Without options it opens its main menu. The data files data1.dat and dat2.dat lie in $XDG_DATA_HOME/korvane (normally ~/.local/share/korvane); the backup of each day in its backups folder, for 30 days.</source>
        <translation>Korvane，小店的进销存账本。不带选项时打开主菜单。数据文件 data1.dat 和 dat2.dat 位于 $XDG_DATA_HOME/korvane（通常是 ~/.local/share/korvane）；每天的备份在其中的 backups 文件夹，保留 30 天。</translation>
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
        <source>give one of --backup-to, --restore, --export-csv and --check at a time</source>
        <translation>--backup-to、--restore、--export-csv 和 --check 一次只能给一个</translation>
    </message>
    <message>
        <source>no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path</source>
        <translation>没有数据文件夹：环境变量 XDG_DATA_HOME 和 HOME 都没有设为绝对路径</translation>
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
</context>
</TS>
