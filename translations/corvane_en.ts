<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>FigureSave</name>
    <message>
        <source>PNG图像|*.png|SVG矢量图|*.svg|PDF文档|*.pdf</source>
        <translation>PNG image|*.png|SVG vector image|*.svg|PDF document|*.pdf</translation>
    </message>
</context>
<context>
    <name>JipPage</name>
    <message>
        <source>测量</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>/对照</source>
        <translation>/control</translation>
    </message>
    <message>
        <source>标记</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>质量标记：</source>
        <translation>Quality flags:</translation>
    </message>
    <message>
        <source>ΔW_OK（L 带）</source>
        <translation>ΔW_OK (L band)</translation>
    </message>
    <message>
        <source>ΔW_OJ（K 带）</source>
        <translation>ΔW_OJ (K band)</translation>
    </message>
    <message>
        <source>对照</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>K 步</source>
        <translation>K step</translation>
    </message>
    <message>
        <source>FK 取 270 µs（F0 后 0.25 ms，文献通用）或 300 µs（与参数表的 Mo 相同）</source>
        <translation>FK taken at 270 µs (0.25 ms after F0, as in the literature) or at 300 µs (as Mo in the parameter table)</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>相对于对照</source>
        <translation>Relative to control</translation>
    </message>
    <message>
        <source>保存表格</source>
        <translation>Save table</translation>
    </message>
    <message>
        <source>保存曲线图</source>
        <translation>Save curves</translation>
    </message>
    <message>
        <source>保存雷达图</source>
        <translation>Save radar</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>%1（对照：%2）</source>
        <translation>%1 (control: %2)</translation>
    </message>
    <message>
        <source>相对于对照：%1</source>
        <translation>Relative to control: %1</translation>
    </message>
    <message>
        <source>雷达图：请选择对照</source>
        <translation>Radar chart: choose a control</translation>
    </message>
    <message>
        <source>存储JIP参数表</source>
        <translation>Save JIP parameter table</translation>
    </message>
    <message>
        <source>CSV（UTF-8）|*.csv|CSV（GBK）|*.csv</source>
        <translation>CSV (UTF-8)|*.csv|CSV (GBK)|*.csv</translation>
    </message>
    <message>
        <source>PNG图像|*.png|SVG矢量图|*.svg</source>
        <translation>PNG image|*.png|SVG vector image|*.svg</translation>
    </message>
    <message>
        <source>存储Vt曲线图</source>
        <translation>Save Vt curves</translation>
    </message>
    <message>
        <source>存储雷达图</source>
        <translation>Save radar chart</translation>
    </message>
</context>
<context>
    <name>ParameterTableModel</name>
    <message>
        <source>文件名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>时间日期</source>
        <translation>Date time</translation>
    </message>
    <message>
        <source>测量项目</source>
        <translation>Measurement</translation>
    </message>
</context>
<context>
    <name>QtDialogProvider</name>
    <message>
        <source>图片选项</source>
        <translation>Figure options</translation>
    </message>
    <message>
        <source>色盲友好 (Okabe–Ito)</source>
        <translation>Colour-blind safe (Okabe–Ito)</translation>
    </message>
    <message>
        <source>列表颜色</source>
        <translation>List colours</translation>
    </message>
    <message>
        <source>图例</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>分辨率 (PNG)</source>
        <translation>Resolution (PNG)</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colours</translation>
    </message>
</context>
<context>
    <name>QuenchTableTexts</name>
    <message>
        <source>测量</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>测量项目</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>时间日期</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>标记</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>淬灭标记：</source>
        <translation>Quenching flags:</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>数据传输</source>
        <translation>Data Transfer</translation>
    </message>
    <message>
        <source>连  接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>数据上传</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>查  看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>退  出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Corvane-K300/K310数据传输</source>
        <translation>Corvane-K300/K310 Upload</translation>
    </message>
    <message>
        <source>请连接荧光仪</source>
        <translation>Please connect the fluorometer</translation>
    </message>
    <message>
        <source>检测到荧光仪插入</source>
        <translation>Fluorometer plugged in</translation>
    </message>
    <message>
        <source>荧光仪的报告长度不是65字节，无法使用。</source>
        <translation>The fluorometer&apos;s reports are not 65 bytes long; it cannot be used.</translation>
    </message>
    <message>
        <source>无法打开荧光仪，请检查设备访问权限。</source>
        <translation>Cannot open the fluorometer; check the device access permissions.</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Corvane-K300/K310</source>
        <translation>Corvane-K300/K310</translation>
    </message>
    <message>
        <source>打  开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存所有数据</source>
        <translation>Save all data</translation>
    </message>
    <message>
        <source>退  出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>查看曲线</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>文件名：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>OJIP曲线</source>
        <translation>OJIP curve</translation>
    </message>
    <message>
        <source>光化光曲线</source>
        <translation>Actinic light</translation>
    </message>
    <message>
        <source>P700数据保存</source>
        <translation>Save P700</translation>
    </message>
    <message>
        <source>图片保存</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>表格参数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>保存表格</source>
        <translation>Save table</translation>
    </message>
    <message>
        <source>保存原始数据</source>
        <translation>Save raw data</translation>
    </message>
    <message>
        <source>点击【打开】按钮打开测量数据文件。</source>
        <translation>Click [Open] to open a measurement data file.</translation>
    </message>
    <message>
        <source>查看上传的数据:</source>
        <translation>Viewing the uploaded data:</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>存储所有数据</source>
        <translation>Save all data</translation>
    </message>
    <message>
        <source>[测量时间:</source>
        <translation>[measured: </translation>
    </message>
    <message>
        <source>存储图像</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>存储选中文件的原始数据</source>
        <translation>Save the raw data of the ticked measurements</translation>
    </message>
    <message>
        <source>二进制|*.bin|CSV格式|*.csv</source>
        <translation>Binary|*.bin|CSV|*.csv</translation>
    </message>
    <message>
        <source>存储当前文件的P700数据</source>
        <translation>Save the P700 data of the current measurement</translation>
    </message>
    <message>
        <source>JIP参数</source>
        <translation>JIP test</translation>
    </message>
    <message>
        <source>存储表格数据</source>
        <translation>Save table data</translation>
    </message>
    <message>
        <source>查看文件:</source>
        <translation>Viewing file: </translation>
    </message>
    <message>
        <source>   数据个数:</source>
        <translation>   Measurements: </translation>
    </message>
    <message>
        <source>   （文件过大，只读入前%1个数据块，其余部分已忽略）</source>
        <translation>   (file too large: only the first %1 blocks were read, the rest is ignored)</translation>
    </message>
    <message>
        <source>   （列表只显示前%1个，另有%2个未列出）</source>
        <translation>   (the list shows the first %1; %2 more are not listed)</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>P700数据保存完毕</source>
        <translation>P700 data saved</translation>
    </message>
    <message>
        <source>当前测量过程中的P700数据
保存完毕。

如左图所示，ABC三点为每个
饱和光附近的三个测量点位。</source>
        <translation>P700 data of this
measurement saved.

Left: A, B and C, the
three samples taken at
each saturating pulse.</translation>
    </message>
    <message>
        <source>确   定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>corvane::AboutBox</name>
    <message>
        <source>关于 Corvane Desktop</source>
        <translation>About Corvane Desktop</translation>
    </message>
    <message>
        <source>荧光仪数据上传、查看与分析程序。</source>
        <translation>Uploads, views and analyses the fluorescence meter&apos;s data.</translation>
    </message>
    <message>
        <source>许可证：</source>
        <translation>Licence:</translation>
    </message>
    <message>
        <source>本程序是自由软件：您可以依据 GNU 通用公共许可证第 3 版或（由您选择）任何更新的版本再分发和修改它。</source>
        <translation>This program is free software: you can redistribute and modify it under the GNU General Public License, version 3 or (at your option) any later version.</translation>
    </message>
    <message>
        <source>如果本程序对您的研究有帮助，请引用：</source>
        <translation>If this program helps your research, please cite:</translation>
    </message>
</context>
<context>
    <name>corvane::JipGroupTable</name>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>组</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>均值 ± SD</source>
        <translation>Mean ± SD</translation>
    </message>
    <message>
        <source>与对照之差</source>
        <translation>Difference from control</translation>
    </message>
    <message>
        <source>p（Holm）</source>
        <translation>p (Holm)</translation>
    </message>
    <message>
        <source>字母</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>对照</source>
        <translation>control</translation>
    </message>
    <message>
        <source>（对照）</source>
        <translation> (control)</translation>
    </message>
    <message>
        <source>（缺 %1）</source>
        <translation> (%1 absent)</translation>
    </message>
</context>
<context>
    <name>corvane::JipGroupView</name>
    <message>
        <source> 等 %1 项</source>
        <translation> … (%1 in all)</translation>
    </message>
    <message>
        <source>分组</source>
        <translation>Grouping</translation>
    </message>
    <message>
        <source>载入样品表…</source>
        <translation>Load sheet…</translation>
    </message>
    <message>
        <source>对照</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>柱形</source>
        <translation>Bars</translation>
    </message>
    <message>
        <source>点</source>
        <translation>Dots</translation>
    </message>
    <message>
        <source>保存组图</source>
        <translation>Save figure</translation>
    </message>
    <message>
        <source>按名称词干</source>
        <translation>By name stem</translation>
    </message>
    <message>
        <source>按样品表 %1</source>
        <translation>By sample sheet %1</translation>
    </message>
    <message>
        <source>样品表未列出其编号，未计入：%1</source>
        <translation>Not listed in the sample sheet, left out: %1</translation>
    </message>
    <message>
        <source>样品表中的这些编号没有测量：%1</source>
        <translation>Sample sheet numbers without a measurement: %1</translation>
    </message>
    <message>
        <source>样品表中略过的行：%1</source>
        <translation>Sample sheet rows left out: %1</translation>
    </message>
    <message>
        <source>载入样品表</source>
        <translation>Load sample sheet</translation>
    </message>
    <message>
        <source>样品表（CSV）|*.csv|所有文件|*</source>
        <translation>Sample sheet (CSV)|*.csv|All files|*</translation>
    </message>
    <message>
        <source>样品表无法使用：%1</source>
        <translation>The sample sheet cannot be used: %1</translation>
    </message>
    <message>
        <source>存储组图</source>
        <translation>Save group figure</translation>
    </message>
</context>
<context>
    <name>corvane::JipPage</name>
    <message>
        <source>Excel工作簿</source>
        <translation>Excel workbook</translation>
    </message>
    <message>
        <source>导出曲线图</source>
        <translation>Export curve figure</translation>
    </message>
    <message>
        <source>导出雷达图</source>
        <translation>Export radar figure</translation>
    </message>
    <message>
        <source>导出图片…</source>
        <translation>Export figure…</translation>
    </message>
    <message>
        <source>逐条</source>
        <translation>One by one</translation>
    </message>
    <message>
        <source>组</source>
        <translation>Groups</translation>
    </message>
</context>
<context>
    <name>corvane::QuenchPage</name>
    <message>
        <source>Y(II) 只有脉冲瞬态测量逐脉冲给出</source>
        <translation>Only pulse-transient measurements give Y(II) pulse by pulse</translation>
    </message>
    <message>
        <source>保存表格</source>
        <translation>Save table</translation>
    </message>
    <message>
        <source>保存曲线图</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>淬灭分析</source>
        <translation>Quenching analysis</translation>
    </message>
    <message>
        <source>请勾选脉冲瞬态或后稳态测量：OJIP测量没有淬灭参数。</source>
        <translation>Tick pulse-transient or post-steady-state measurements: OJIP measurements have no quenching parameters.</translation>
    </message>
    <message numerus="yes">
        <source>%n 条勾选的测量没有淬灭参数（OJIP测量），未列出。</source>
        <translation>
            <numerusform>%n ticked measurement has no quenching parameters (OJIP measurement) and is not listed.</numerusform>
            <numerusform>%n ticked measurements have no quenching parameters (OJIP measurements) and are not listed.</numerusform>
        </translation>
    </message>
    <message>
        <source>Y(II) 只有脉冲瞬态测量逐脉冲给出：勾选的测量中没有。</source>
        <translation>Only pulse-transient measurements give Y(II) pulse by pulse: none of the ticked ones is.</translation>
    </message>
    <message>
        <source>勾选的测量没有逐脉冲的数值。</source>
        <translation>The ticked measurements have no pulse-by-pulse values.</translation>
    </message>
    <message>
        <source>存储淬灭参数表</source>
        <translation>Save quenching table</translation>
    </message>
    <message>
        <source>淬灭参数表没有保存。</source>
        <translation>The quenching table was not saved.</translation>
    </message>
    <message>
        <source>存储淬灭曲线图</source>
        <translation>Save quenching chart</translation>
    </message>
</context>
<context>
    <name>corvane::RecentFiles</name>
    <message>
        <source>最近打开的文件</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>清除列表</source>
        <translation>Clear the list</translation>
    </message>
</context>
<context>
    <name>corvane::TForm2</name>
    <message>
        <source>导出图片…</source>
        <translation>Export figure…</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export figure</translation>
    </message>
    <message>
        <source>Excel工作簿</source>
        <translation>Excel workbook</translation>
    </message>
</context>
<context>
    <name>languagechoice</name>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>messages</name>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create folder %1</translation>
    </message>
    <message>
        <source>文件名已用完</source>
        <translation>no file name left</translation>
    </message>
    <message>
        <source>写入不完整</source>
        <translation>incomplete write</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>disk full</translation>
    </message>
    <message>
        <source>磁盘配额已用完</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>文件系统是只读的</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>folder does not exist</translation>
    </message>
    <message>
        <source>路径中有一项不是文件夹</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>this is a folder</translation>
    </message>
    <message>
        <source>文件无法打开</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>文件中没有测量数据</source>
        <translation>the file holds no measurements</translation>
    </message>
    <message>
        <source>不是荧光仪数据文件（文件头标记不符）</source>
        <translation>not a fluorometer data file (wrong header marker)</translation>
    </message>
    <message>
        <source>文件 %1 是写保护的，没有替换它</source>
        <translation>File %1 is write-protected; it was not replaced</translation>
    </message>
    <message>
        <source>输出文件 %1 就是输入文件 %2，没有写入任何内容</source>
        <translation>Output file %1 is the input file %2; nothing was written</translation>
    </message>
    <message>
        <source>无法确定文件 %1：文件夹中有几个文件显示为这个名字</source>
        <translation>Cannot tell which file %1 is: several files in the folder show this name</translation>
    </message>
    <message>
        <source>（加 --force 可替换）</source>
        <translation> (add --force to replace it)</translation>
    </message>
    <message>
        <source>无法打开数据文件 %1：%2</source>
        <translation>Cannot open data file %1: %2</translation>
    </message>
    <message>
        <source>JIP参数表没有保存。
</source>
        <translation>The JIP parameter table was not saved.
</translation>
    </message>
    <message>
        <source>曲线图没有保存。
</source>
        <translation>The curve chart was not saved.
</translation>
    </message>
    <message>
        <source>雷达图没有保存。
</source>
        <translation>The radar chart was not saved.
</translation>
    </message>
    <message>
        <source>图像无法编码</source>
        <translation>the image cannot be encoded</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>no such file</translation>
    </message>
</context>
<context>
    <name>recordtext</name>
    <message>
        <source>OJIP测量数据</source>
        <translation>OJIP measurement</translation>
    </message>
    <message>
        <source>脉冲瞬态荧光动力学测量数据</source>
        <translation>Pulse-transient kinetics</translation>
    </message>
    <message>
        <source>后稳态荧光动力学测量数据</source>
        <translation>Post-steady-state kinetics</translation>
    </message>
    <message>
        <source>数据类型错误</source>
        <translation>Unknown data type</translation>
    </message>
</context>
<context>
    <name>uploadtext</name>
    <message>
        <source>仪器内部数据个数:</source>
        <translation>Measurements in the instrument: </translation>
    </message>
    <message>
        <source>仪器数据超过8 MiB，只上传前8 MiB。</source>
        <translation>The instrument holds more than 8 MiB; only the first 8 MiB are uploaded.</translation>
    </message>
    <message>
        <source>通讯超时，请检查连接。</source>
        <translation>No answer from the instrument; please check the connection.</translation>
    </message>
    <message>
        <source>正在与荧光仪通讯，请等待本次通讯结束。</source>
        <translation>Talking to the fluorometer; please wait until this exchange ends.</translation>
    </message>
    <message>
        <source>上传的数据已损坏：收到%1条记录，仪器报告%2条。数据未保存，请重新上传。</source>
        <translation>The upload is damaged: %1 records received, the instrument reported %2. Nothing was saved; please upload again.</translation>
    </message>
    <message>
        <source>上传的数据已损坏：第%1批（报告%2至%3）多次重传后仍有错误。数据未保存，请重新上传。</source>
        <translation>The upload is damaged: batch %1 (reports %2 to %3) still had errors after several retries. Nothing was saved; please upload again.</translation>
    </message>
    <message>
        <source>数据已保存到 %1</source>
        <translation>Data kept in %1</translation>
    </message>
    <message>
        <source>数据与已保存的 %1 相同，未重复保存</source>
        <translation>Data identical to the kept %1; not kept again</translation>
    </message>
    <message>
        <source>无法在 %1 保存数据副本（%2），请在“查  看”中用“保存所有数据”保存。</source>
        <translation>Cannot keep a copy of the data in %1 (%2); save it with “Save all data” under “View”.</translation>
    </message>
    <message>
        <source>上传的数据未保存</source>
        <translation>Upload not saved</translation>
    </message>
    <message>
        <source>上传的数据只在内存中，尚未保存到任何文件。放弃这些数据吗？</source>
        <translation>The uploaded data is only in memory and not yet saved to any file. Discard it?</translation>
    </message>
</context>
</TS>
