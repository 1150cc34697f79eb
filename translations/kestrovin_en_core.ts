<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>BadFrames</name>
    <message>
        <source>не сходится разметка кадра</source>
        <translation>frame layout does not check</translation>
    </message>
    <message>
        <source>фронт между границами бит</source>
        <translation>edge between bit boundaries</translation>
    </message>
    <message>
        <source>изменения линии пропущены</source>
        <translation>line changes missed</translation>
    </message>
    <message>
        <source>сетка бит ещё не найдена</source>
        <translation>bit grid not found yet</translation>
    </message>
    <message>
        <source>кадр слишком короткий или длинный</source>
        <translation>frame too short or too long</translation>
    </message>
</context>
<context>
    <name>ChangeFile</name>
    <message>
        <source>время «%1» должно быть числом секунд без знака, например 12.345678901</source>
        <translation>time &quot;%1&quot; must be an unsigned number of seconds, e.g. 12.345678901</translation>
    </message>
    <message>
        <source>во времени «%1» больше девяти знаков после точки</source>
        <translation>time &quot;%1&quot; has more than nine digits after the point</translation>
    </message>
    <message>
        <source>время «%1» слишком велико</source>
        <translation>time &quot;%1&quot; is too large</translation>
    </message>
    <message>
        <source>после времени нужен уровень 0 или 1</source>
        <translation>the time must be followed by a level, 0 or 1</translation>
    </message>
    <message>
        <source>лишнее поле «%1»: ожидается «ВРЕМЯ УРОВЕНЬ [ПРОПУЩЕНО]»</source>
        <translation>extra field &quot;%1&quot;: expected &quot;TIME LEVEL [MISSED]&quot;</translation>
    </message>
    <message>
        <source>уровень «%1» должен быть 0 или 1</source>
        <translation>level &quot;%1&quot; must be 0 or 1</translation>
    </message>
    <message>
        <source>число пропущенных изменений «%1» должно быть целым неотрицательным</source>
        <translation>missed changes &quot;%1&quot; must be a whole number, not negative</translation>
    </message>
    <message>
        <source>время %1 раньше времени предыдущего изменения</source>
        <translation>time %1 is earlier than the previous change</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>--set ожидает КЛЮЧ=ЗНАЧЕНИЕ, получено «%1»</source>
        <translation>--set expects KEY=VALUE, got &quot;%1&quot;</translation>
    </message>
    <message>
        <source>значение ключа %1 не является целым числом: «%2»</source>
        <translation>the value of key %1 is not a whole number: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>неизвестный ключ --set: %1</source>
        <translation>unknown --set key: %1</translation>
    </message>
    <message>
        <source>%1: файл пуст, в нём нет записи</source>
        <translation>%1: the file is empty, it holds no recording</translation>
    </message>
    <message>
        <source>%1: Файл не этой программы</source>
        <translation>%1: Not a file of this program</translation>
    </message>
    <message>
        <source>команда export ожидает ФАЙЛ.kvr ВЫХОД.csv</source>
        <translation>export expects FILE.kvr OUTPUT.csv</translation>
    </message>
    <message>
        <source>команде %1 нужен --frames ФАЙЛ.csv или --record ФАЙЛ.kvr (одно из двух)</source>
        <translation>%1 needs --frames FILE.csv or --record FILE.kvr (one of the two)</translation>
    </message>
    <message>
        <source>%1: %2 кадров, в память помещаются первые %3</source>
        <translation>%1: %2 frames, only the first %3 fit in memory</translation>
    </message>
    <message>
        <source>неизвестный или неполный параметр команды sheet: %1</source>
        <translation>unknown or incomplete option of sheet: %1</translation>
    </message>
    <message>
        <source>%1 ожидает целое число, получено «%2»</source>
        <translation>%1 expects a whole number, got &quot;%2&quot;</translation>
    </message>
    <message>
        <source>неизвестный или неполный параметр команды graph: %1</source>
        <translation>unknown or incomplete option of graph: %1</translation>
    </message>
    <message>
        <source>ПАРАМЕТР</source>
        <translation>PARAMETER</translation>
    </message>
    <message>
        <source>номер параметра должен быть от 1 до 22, получено %1</source>
        <translation>the parameter number must be 1 to 22, got %1</translation>
    </message>
    <message>
        <source>команде graph нужен номер параметра 1..22</source>
        <translation>graph needs a parameter number 1..22</translation>
    </message>
    <message>
        <source>--series: номер параметра должен быть от 1 до 22, получено %1</source>
        <translation>--series: the parameter number must be 1 to 22, got %1</translation>
    </message>
    <message>
        <source>--series: не больше шести параметров</source>
        <translation>--series: six parameters at most</translation>
    </message>
    <message>
        <source>неизвестный или неполный параметр команды plot: %1</source>
        <translation>unknown or incomplete option of plot: %1</translation>
    </message>
    <message>
        <source>неизвестный параметр команды plot: %1</source>
        <translation>unknown option of plot: %1</translation>
    </message>
    <message>
        <source>команде plot нужен --out ФАЙЛ.png</source>
        <translation>plot needs --out FILE.png</translation>
    </message>
    <message>
        <source>--length: от 1 до %1 кадров</source>
        <translation>--length: 1 to %1 frames</translation>
    </message>
    <message>
        <source>--start: от 1 до %1</source>
        <translation>--start: 1 to %1</translation>
    </message>
    <message>
        <source>--marker: от 0 до %1</source>
        <translation>--marker: 0 to %1</translation>
    </message>
    <message>
        <source>команде report нужен файл записи ФАЙЛ.kvr, а не таблица кадров</source>
        <translation>report needs a record file FILE.kvr, not a frame table</translation>
    </message>
    <message>
        <source>неизвестный или неполный параметр команды report: %1</source>
        <translation>unknown or incomplete option of report: %1</translation>
    </message>
    <message>
        <source>команде report нужен --out ОТЧЁТ.html или ОТЧЁТ.pdf</source>
        <translation>report needs --out REPORT.html or REPORT.pdf</translation>
    </message>
    <message>
        <source>%1: отчёт пишется в файл .html, .htm или .pdf</source>
        <translation>%1: a report is written to an .html, .htm or .pdf file</translation>
    </message>
    <message>
        <source>команде report нужен один файл записи, получено два: %1 и %2</source>
        <translation>report needs one record file, got two: %1 and %2</translation>
    </message>
    <message>
        <source>команде report нужен файл записи ФАЙЛ.kvr</source>
        <translation>report needs a record file FILE.kvr</translation>
    </message>
    <message>
        <source>%1: в файле нет кадров</source>
        <translation>%1: the file holds no frames</translation>
    </message>
    <message>
        <source>stdin:%1: ожидалась пара «уровень:такты» (уровень 0 или 1), получено «%2»</source>
        <translation>stdin:%1: expected a pair &quot;level:ticks&quot; (level 0 or 1), got &quot;%2&quot;</translation>
    </message>
    <message>
        <source>stdin:%1: ввод не читается (%2)</source>
        <translation>stdin:%1: the input cannot be read (%2)</translation>
    </message>
    <message>
        <source>stdin:%1: строка длиннее %2 символов; ожидались пары «уровень:такты»</source>
        <translation>stdin:%1: line longer than %2 characters; expected pairs &quot;level:ticks&quot;</translation>
    </message>
    <message>
        <source>не задана команда (см. kestrovin-cli --help)</source>
        <translation>no command given (see kestrovin-cli --help)</translation>
    </message>
    <message>
        <source>команда plot в этой сборке недоступна (собрана без Qt)</source>
        <translation>plot is not available in this build (built without Qt)</translation>
    </message>
    <message>
        <source>команда report в этой сборке недоступна (собрана без Qt)</source>
        <translation>report is not available in this build (built without Qt)</translation>
    </message>
    <message>
        <source>команда decode не принимает параметров: %1</source>
        <translation>decode takes no options: %1</translation>
    </message>
    <message>
        <source>неизвестная команда: %1 (см. kestrovin-cli --help)</source>
        <translation>unknown command: %1 (see kestrovin-cli --help)</translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>непредвиденная ошибка</source>
        <translation>unexpected error</translation>
    </message>
    <message>
        <source>команда plugins принимает не больше одной папки: %1</source>
        <translation>plugins takes one folder at most: %1</translation>
    </message>
    <message>
        <source>%1: папка не найдена</source>
        <translation>%1: folder not found</translation>
    </message>
    <message>
        <source>команде record нужен порт, например COM50</source>
        <translation>record needs a port, e.g. COM50</translation>
    </message>
    <message>
        <source>порт должен быть вида COM5 или 5: «%1»</source>
        <translation>the port must look like COM5 or 5: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--frames ожидает целое число больше 0</source>
        <translation>--frames expects a whole number above 0</translation>
    </message>
    <message>
        <source>неизвестный или неполный параметр команды record: %1</source>
        <translation>unknown or incomplete option of record: %1</translation>
    </message>
    <message>
        <source>не обычный файл</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>имя длиннее, чем допускает файловая система (%1 байт, можно не больше %2)</source>
        <translation>name longer than the file system allows (%1 bytes, at most %2)</translation>
    </message>
    <message>
        <source>в %1 %2 кадров, а следующий файл %3 создать нельзя: %4; дальнейшие кадры на диск не пишутся</source>
        <translation>%1 holds %2 frames and the next file %3 cannot be created: %4; further frames are not written to disk</translation>
    </message>
    <message>
        <source>в %1 %2 кадров, следующие пишутся в %3</source>
        <translation>%1 holds %2 frames, the next ones go to %3</translation>
    </message>
    <message>
        <source>файл %1 не записывается: %2</source>
        <translation>file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>%1; чтение продолжается, файл на диске остаётся прежним</source>
        <translation>%1; reading goes on, the file on disk stays as it was</translation>
    </message>
    <message>
        <source>файл %1 не может быть создан: %2</source>
        <translation>file %1 cannot be created: %2</translation>
    </message>
    <message>
        <source>Ошибка открытия COM%1</source>
        <translation>Cannot open COM%1</translation>
    </message>
    <message>
        <source>Ошибка открытия COM%1: %2</source>
        <translation>Cannot open COM%1: %2</translation>
    </message>
    <message>
        <source>порт потерян, чтение остановлено</source>
        <translation>port lost, reading stopped</translation>
    </message>
    <message>
        <source>ни одного кадра не принято, файл %1 не записан</source>
        <translation>no frame received, file %1 not written</translation>
    </message>
    <message>
        <source>отчёт рисуется только в приложении с графикой</source>
        <translation>a report is drawn only in an application with graphics</translation>
    </message>
    <message>
        <source>команда timing-check принимает один порт: %1</source>
        <translation>timing-check takes one port: %1</translation>
    </message>
    <message>
        <source>--shift задаётся только вместе с --compare</source>
        <translation>--shift is given only together with --compare</translation>
    </message>
    <message>
        <source>команда ports не принимает параметров: %1</source>
        <translation>the ports command takes no parameters: %1</translation>
    </message>
</context>
<context>
    <name>CliHelp</name>
    <message>
        <source>kestrovin-cli — консольный спутник программы Kestrovin

Команды:
</source>
        <translation>kestrovin-cli — the command-line companion of Kestrovin

Commands:
</translation>
    </message>
    <message>
        <source>  kestrovin-cli sheet (--frames ФАЙЛ.csv | --record ФАЙЛ.kvr) [--set КЛЮЧ=ЗНАЧЕНИЕ]...
      Читает кадры (строка заголовка, если есть, затем по кадру в строке: b1;...;b12),
      записывает их в память кадров и печатает для каждого кадра k и строки
      r = 0..27 таблицы строку «k&lt;TAB&gt;r&lt;TAB&gt;название&lt;TAB&gt;значение».
      --set задаёт единицы и константы расхода: Vozduh (1-6), Temperature (1-2),
      KHH (1-2), DZ (1-2), Korr (1-2), PrFors, KolFors, ChastFors.
      Без --set: Vozduh=1 Temperature=1 KHH=1 DZ=1 Korr=1 PrFors=55 KolFors=4 ChastFors=1.
      С --record берёт кадры из файла записи программы; --settings ФАЙЛ.ini берёт
      единицы и константы расхода из файла настроек (--set после него уточняет);
      о каждом значении файла, которое не принято (не число, вне допустимых, файл
      без версии), — предупреждение «ФАЙЛ:СТРОКА: ...», берётся значение по умолчанию.
</source>
        <translation>  kestrovin-cli sheet (--frames FILE.csv | --record FILE.kvr) [--set KEY=VALUE]...
      Reads frames (a header row, if any, then one frame a row: b1;...;b12),
      puts them into the frame memory and prints, for every frame k and every
      row r = 0..27 of the table, the line &quot;k&lt;TAB&gt;r&lt;TAB&gt;name&lt;TAB&gt;value&quot;.
      --set gives the units and fuel constants: Vozduh (1-6), Temperature (1-2),
      KHH (1-2), DZ (1-2), Korr (1-2), PrFors, KolFors, ChastFors.
      Without --set: Vozduh=1 Temperature=1 KHH=1 DZ=1 Korr=1 PrFors=55 KolFors=4 ChastFors=1.
      With --record takes the frames from the program&apos;s record file; --settings FILE.ini
      takes the units and fuel constants from a settings file (--set after it refines);
      every value of the file that is not taken (not a number, out of range, a file
      without a version) gives a warning &quot;FILE:LINE: ...&quot; and the default is used.
</translation>
    </message>
    <message>
        <source>  kestrovin-cli graph (--frames ФАЙЛ.csv | --record ФАЙЛ.kvr) [--settings ФАЙЛ.ini] [--set КЛЮЧ=ЗНАЧЕНИЕ]... ПАРАМЕТР
      Шкала и точки графика параметра 1..22: сначала «scale&lt;TAB&gt;ВЕРХ&lt;TAB&gt;СЕРЕДИНА&lt;TAB&gt;НИЗ»
      («scale&lt;TAB&gt;-», если у параметра при этих единицах нет шкалы), затем для каждого
      кадра k «k&lt;TAB&gt;СТРОКА&lt;TAB&gt;ЗНАЧЕНИЕ»: строка точки в пикселях (0 — верх графика,
      200 — низ, может выходить за них) и текст значения окна графиков; «-» — нет.
</source>
        <translation>  kestrovin-cli graph (--frames FILE.csv | --record FILE.kvr) [--settings FILE.ini] [--set KEY=VALUE]... PARAMETER
      Scale and points of the graph of parameter 1..22: first &quot;scale&lt;TAB&gt;TOP&lt;TAB&gt;MIDDLE&lt;TAB&gt;BOTTOM&quot;
      (&quot;scale&lt;TAB&gt;-&quot; when the parameter has no scale in these units), then for every
      frame k &quot;k&lt;TAB&gt;ROW&lt;TAB&gt;VALUE&quot;: the point&apos;s row in pixels (0 is the top of the graph,
      200 the bottom, it may lie beyond them) and the value text of the graphs window; &quot;-&quot; is none.
</translation>
    </message>
    <message>
        <source>  kestrovin-cli report ФАЙЛ.kvr --out ОТЧЁТ.html|ОТЧЁТ.pdf [--settings ФАЙЛ.ini] [--set КЛЮЧ=ЗНАЧЕНИЕ]...
      Отчёт о поездке по файлу записи: автомобиль, поездка в целом, графики,
      наблюдения и пороги, по которым они сделаны. ОТЧЁТ.html — один файл с
      рисунками внутри, ОТЧЁТ.pdf — для печати на A4. Единицы — из настроек
      (--settings, --set, как у sheet). Дисплей не нужен. Файл записи, который
      не читается, или другое расширение ОТЧЁТА: код выхода 2, отчёт не пишется.
</source>
        <translation>  kestrovin-cli report FILE.kvr --out REPORT.html|REPORT.pdf [--settings FILE.ini] [--set KEY=VALUE]...
      Drive report of a record file: the car, the drive as a whole, graphs,
      findings and the limits they are based on. REPORT.html is one file with
      the pictures inside, REPORT.pdf is for printing on A4. Units from the settings
      (--settings, --set, as for sheet). No display needed. A record file that
      cannot be read, or another REPORT extension: exit code 2, no report written.
</translation>
    </message>
    <message>
        <source>  kestrovin-cli export ФАЙЛ.kvr ВЫХОД.csv
      Выгружает файл записи в таблицу для электронных таблиц (Windows-1251, «;»).
</source>
        <translation>  kestrovin-cli export FILE.kvr OUTPUT.csv
      Exports a record file to a table for spreadsheets (Windows-1251, &quot;;&quot;).
</translation>
    </message>
    <message>
        <source>  kestrovin-cli decode
      Читает со стандартного ввода списки фронтов, по списку в строке: пары
      «уровень:такты» через пробел (пустая строка — пустой список), и печатает
      по строке на список: «good&lt;TAB&gt;ИДЕНТИФИКАТОР&lt;TAB&gt;B1 ... B12», «bad» или
      «ignored» (список длиннее 2970 байт).
</source>
        <translation>  kestrovin-cli decode
      Reads edge lists from standard input, one list a line: pairs
      &quot;level:ticks&quot; separated by spaces (an empty line is an empty list), and prints
      one line per list: &quot;good&lt;TAB&gt;IDENTIFIER&lt;TAB&gt;B1 ... B12&quot;, &quot;bad&quot; or
      &quot;ignored&quot; (a list longer than 2970 bytes).
</translation>
    </message>
    <message>
        <source>  kestrovin-cli record ПОРТ [--frames N] [--out ФАЙЛ.kvr|ФАЙЛ.csv] [--edges ФАЙЛ.edges]
      Читает порт (COM1..COM50 или номер; COM50 — встроенный симулятор ЭБУ) и
      печатает по строке на кадр: номер, время и десять значений с единицами,
      «bad» для ошибочного кадра. Первая строка «# ПОРТ: устройство, способ
      ожидания». Останавливается по Ctrl-C, SIGTERM, SIGHUP, закрытому выводу или
      после N верных кадров; с --out после каждого кадра переписывает файл целиком:
      ФАЙЛ.kvr — файл записи программы (описание машины по умолчанию, до 2000
      кадров; следующие идут в ФАЙЛ-2.kvr, ФАЙЛ-3.kvr, ...), иначе — таблица кадров
      в формате sheet --frames. Файл, который нельзя создать, отвергается до чтения
      (код выхода 2). С --edges пишет каждое увиденное изменение линии (и в
      ошибочных кадрах) в файл изменений: строка «# ПОРТ, начало ДАТА ВРЕМЯ», затем
      «ВРЕМЯ УРОВЕНЬ [ПРОПУЩЕНО]» — время в секундах (до 9 знаков после точки),
      уровень линии после изменения (0 или 1) и число пропущенных перед ним
      изменений; дописывается после каждого списка фронтов. Файл, который нельзя
      создать, отвергается до чтения (код выхода 2). Симулятор настраивается
      переменной KESTROVIN_SIMULATOR (replay=ФАЙЛ.csv,jitter=мс,latency=мс,bad=доля;
      edges=ФАЙЛ.edges проигрывает файл изменений, clock=virtual — без ожидания,
      loop=0 — до последнего изменения; неисправности линии gauss=мс,rise=мс,
      shift=мс,drift=%,glitch=доля,lose=доля; остальные параметры — в README).
</source>
        <translation>  kestrovin-cli record PORT [--frames N] [--out FILE.kvr|FILE.csv] [--edges FILE.edges]
      Reads the port (COM1..COM50 or a number; COM50 is the built-in ECU simulator) and
      prints one line per frame: number, time and ten values with units,
      &quot;bad&quot; for a bad frame. The first line is &quot;# PORT: device, wait
      method&quot;. Stops on Ctrl-C, SIGTERM, SIGHUP, a closed output or
      after N good frames; with --out rewrites the whole file after every frame:
      FILE.kvr is the program&apos;s record file (default car description, up to 2000
      frames; the next go to FILE-2.kvr, FILE-3.kvr, ...), anything else a frame table
      in the sheet --frames format. A file that cannot be created is refused before reading
      (exit code 2). With --edges writes every line change seen (bad frames
      included) to a change file: a line &quot;# PORT, начало DATE TIME&quot;, then
      &quot;TIME LEVEL [MISSED]&quot;: the time in seconds (up to 9 digits after the point),
      the line level after the change (0 or 1) and the number of changes missed
      before it; appended after every edge list. A file that cannot be
      created is refused before reading (exit code 2). The simulator is set up with
      the variable KESTROVIN_SIMULATOR (replay=FILE.csv,jitter=ms,latency=ms,bad=share;
      edges=FILE.edges plays a change file back, clock=virtual runs without waiting,
      loop=0 stops at the last change; line faults gauss=ms,rise=ms,
      shift=ms,drift=%,glitch=share,lose=share; the other options are in the README).
</translation>
    </message>
    <message>
        <source>  kestrovin-cli timing-check ПОРТ
      Проверка производительности на порту (как в программе, COM50 — симулятор):
      секунду отмечает каждую миллисекунду и печатает текст результата, затем
      строку с опозданием отметок в мс: медиана, 99-й процентиль, максимум.
</source>
        <translation>  kestrovin-cli timing-check PORT
      Performance check on a port (as in the program, COM50 is the simulator):
      marks every millisecond for one second and prints the result text, then
      a line with the marks&apos; lateness in ms: median, 99th percentile, maximum.
</translation>
    </message>
    <message>
        <source>  kestrovin-cli plugins [ПАПКА]
      Ищет подключаемые модули (*.so), как программа при запуске (или только в
      ПАПКЕ), и печатает по строке на файл: loaded с пунктами меню, skipped с
      причиной или ошибку, на которой программа прекратила бы поиск.
</source>
        <translation>  kestrovin-cli plugins [FOLDER]
      Looks for plug-ins (*.so) as the program does at start (or only in
      FOLDER) and prints one line per file: loaded with its menu items, skipped with
      the reason, or the error at which the program would stop looking.
</translation>
    </message>
    <message>
        <source>  kestrovin-cli --help
      Эта справка.
</source>
        <translation>  kestrovin-cli --help
      This help.
</translation>
    </message>
    <message>
        <source>  kestrovin-cli plot (--frames ФАЙЛ.csv | --record ФАЙЛ.kvr) [--settings ФАЙЛ.ini] [--set КЛЮЧ=ЗНАЧЕНИЕ]...
                    [--series P1,P2,...] [--start A] [--length N] [--marker P]
                    [--compare ДРУГОЙ.kvr [--shift S]] --out ФАЙЛ.png
      Рисует поле графиков 601 x 201 точно как окно «Графики»: параметры серий 1..6
      (по умолчанию — из настроек), цвета из настроек, окно с кадра A (1) длиной N
      (все кадры), маркер на смещении P (0). Дисплей не нужен. С --compare под
      кривыми — пунктиром те же параметры второй записи, сдвинутой на S кадров
      (0: начала вместе; S &gt; 0 — вторая начинается на S кадров позже).
</source>
        <translation>  kestrovin-cli plot (--frames FILE.csv | --record FILE.kvr) [--settings FILE.ini] [--set KEY=VALUE]...
                    [--series P1,P2,...] [--start A] [--length N] [--marker P]
                    [--compare OTHER.kvr [--shift S]] --out FILE.png
      Draws the 601 x 201 plot area exactly as the Graphs window does: series parameters 1..6
      (by default from the settings), colours from the settings, a window from frame A (1)
      N frames long (all frames), the marker at offset P (0). No display needed. With --compare,
      the same parameters of a second recording dashed under the curves, shifted by S frames
      (0: the starts together; S &gt; 0: the second starts S frames later).
</translation>
    </message>
    <message>
        <source>  kestrovin-cli ports
      Печатает список портов, как его показывает окно, ничего не открывая: по
      строке на порт «COMn&lt;TAB&gt;УСТРОЙСТВО&lt;TAB&gt;ИЗДЕЛИЕ&lt;TAB&gt;ДОСТУП», где ИЗДЕЛИЕ —
      название USB-адаптера (или пусто), ДОСТУП — ok, no-permission (нет прав:
      sudo usermod -aG dialout $USER, затем войти в систему заново) или missing.
</source>
        <translation>  kestrovin-cli ports
      Prints the port list as the window shows it, opening nothing: one line
      per port, “COMn&lt;TAB&gt;DEVICE&lt;TAB&gt;PRODUCT&lt;TAB&gt;ACCESS”, where PRODUCT is the
      USB adapter&apos;s name (or empty) and ACCESS is ok, no-permission (no rights:
      sudo usermod -aG dialout $USER, then log in again) or missing.
</translation>
    </message>
    <message>
        <source>
Десятичный разделитель и формат времени берутся из настроек языка (LANG, LC_ALL).
Ошибка во входных данных: сообщение с именем файла и строкой, код выхода 2.
Порт не открывается (нет прав, занят другой программой, нет устройства): код выхода 3.
</source>
        <translation>
The decimal separator and time format come from the language settings (LANG, LC_ALL).
An error in the input: a message naming the file and line, exit code 2.
The port does not open (no permission, busy with another program, no device): exit code 3.
</translation>
    </message>
</context>
<context>
    <name>Codec</name>
    <message>
        <source>Текст нельзя записать в кодировке Windows-1251: недопустимая последовательность UTF-8 в позиции %1</source>
        <translation>The text cannot be written in Windows-1251: invalid UTF-8 sequence at position %1</translation>
    </message>
    <message>
        <source>Текст нельзя записать в кодировке Windows-1251: символ «%1» (%2) в позиции %3</source>
        <translation>The text cannot be written in Windows-1251: character &quot;%1&quot; (%2) at position %3</translation>
    </message>
</context>
<context>
    <name>Diagnostics</name>
    <message>
        <source>%1: %2 бит %3</source>
        <translation>%1: %2 bits %3</translation>
    </message>
    <message>
        <source>=Всего: %1 бит =</source>
        <translation>=Total: %1 bits =</translation>
    </message>
</context>
<context>
    <name>FileRead</name>
    <message>
        <source>файл не открывается (%1)</source>
        <translation>the file cannot be opened (%1)</translation>
    </message>
    <message>
        <source>файл не читается (%1)</source>
        <translation>the file cannot be read (%1)</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл (устройство, канал или сокет)</source>
        <translation>this is not a regular file (a device, pipe or socket)</translation>
    </message>
    <message>
        <source>файл больше %1 байт: таких файлов программа не создаёт</source>
        <translation>the file is larger than %1 bytes: the program never makes such files</translation>
    </message>
    <message>
        <source>ошибка чтения (%1)</source>
        <translation>read error (%1)</translation>
    </message>
</context>
<context>
    <name>FileWrite</name>
    <message>
        <source>Не удалось записать файл %1: %2 (%3)</source>
        <translation>Could not write file %1: %2 (%3)</translation>
    </message>
    <message>
        <source>символическая ссылка не ведёт к файлу: ссылки замкнуты в круг или их цепочка слишком длинна</source>
        <translation>the symbolic link leads to no file: the links form a loop or the chain is too long</translation>
    </message>
    <message>
        <source>символическая ссылка не читается</source>
        <translation>the symbolic link cannot be read</translation>
    </message>
    <message>
        <source>временный файл не создан</source>
        <translation>temporary file not created</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>права доступа не установлены</source>
        <translation>permissions not set</translation>
    </message>
    <message>
        <source>данные не сброшены на диск</source>
        <translation>data not flushed to disk</translation>
    </message>
    <message>
        <source>ошибка закрытия</source>
        <translation>close error</translation>
    </message>
    <message>
        <source>файл не заменён</source>
        <translation>file not replaced</translation>
    </message>
    <message>
        <source>Не удалось удалить файл %1 (%2)</source>
        <translation>Could not delete file %1 (%2)</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1: %2</source>
        <translation>Could not create folder %1: %2</translation>
    </message>
    <message>
        <source>Не удалось подготовить файл %1</source>
        <translation>Could not prepare file %1</translation>
    </message>
    <message>
        <source>Не удалось удалить %1: %2</source>
        <translation>Could not remove %1: %2</translation>
    </message>
</context>
<context>
    <name>Playback</name>
    <message>
        <source>Воспроизведение остановлено</source>
        <translation>Playback stopped</translation>
    </message>
    <message>
        <source>Воспроизведение закончено</source>
        <translation>Playback finished</translation>
    </message>
    <message>
        <source>Воспроизведение записи</source>
        <translation>Playing the recording</translation>
    </message>
</context>
<context>
    <name>PlaybackSpeed</name>
    <message>
        <source>×0,25</source>
        <translation>×0.25</translation>
    </message>
    <message>
        <source>×0,5</source>
        <translation>×0.5</translation>
    </message>
    <message>
        <source>×1</source>
        <translation>×1</translation>
    </message>
    <message>
        <source>×2</source>
        <translation>×2</translation>
    </message>
    <message>
        <source>×5</source>
        <translation>×5</translation>
    </message>
    <message>
        <source>×10</source>
        <translation>×10</translation>
    </message>
    <message>
        <source>в реальном времени</source>
        <translation>real time</translation>
    </message>
</context>
<context>
    <name>Port</name>
    <message>
        <source>COM%1: такого порта нет</source>
        <translation>COM%1: no such port</translation>
    </message>
    <message>
        <source>не открывается</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>занят другой программой</source>
        <translation>in use by another program</translation>
    </message>
    <message>
        <source>монопольный доступ не получен</source>
        <translation>exclusive access not granted</translation>
    </message>
    <message>
        <source>не последовательный порт</source>
        <translation>not a serial port</translation>
    </message>
    <message>
        <source>параметры линии не установлены</source>
        <translation>line settings not applied</translation>
    </message>
    <message>
        <source>нет модемных линий</source>
        <translation>no modem lines</translation>
    </message>
    <message>
        <source>очистка очередей не удалась</source>
        <translation>flushing the queues failed</translation>
    </message>
    <message>
        <source>нет eventfd</source>
        <translation>no eventfd</translation>
    </message>
    <message>
        <source>Адаптер %1 сообщает о фронтах с задержкой %2 мс, кадры будут теряться. Исправить: echo 1 | sudo tee %3 (или правило udev из README)</source>
        <translation>Adapter %1 reports edges %2 ms late, frames will be lost. Fix: echo 1 | sudo tee %3 (or the udev rule from the README)</translation>
    </message>
    <message>
        <source>%1: нет прав на этот порт. Доступ даёт группа dialout: выполните «sudo usermod -aG dialout $USER», затем выйдите из системы и войдите снова.</source>
        <translation>%1: no permission for this port. Group dialout gives access: run “sudo usermod -aG dialout $USER”, then log out and log in again.</translation>
    </message>
    <message>
        <source>%1: порт занят другой программой. Закройте её и попробуйте снова.</source>
        <translation>%1: the port is in use by another program. Close it and try again.</translation>
    </message>
    <message>
        <source>%1: такого устройства нет (адаптер не подключён?).</source>
        <translation>%1: there is no such device (is the adapter plugged in?).</translation>
    </message>
</context>
<context>
    <name>RawFrames</name>
    <message>
        <source>ожидалось 12 чисел от 0 до 255, разделённых &apos;;&apos;</source>
        <translation>expected 12 numbers from 0 to 255 separated by &apos;;&apos;</translation>
    </message>
    <message>
        <source>строка длиной %1 байт; ожидалось 12 чисел от 0 до 255, разделённых &apos;;&apos;</source>
        <translation>line of %1 bytes; expected 12 numbers from 0 to 255 separated by &apos;;&apos;</translation>
    </message>
    <message>
        <source>нет кадров</source>
        <translation>no frames</translation>
    </message>
</context>
<context>
    <name>Reading</name>
    <message>
        <source>Замените компьютер, он древний :)</source>
        <translation>Replace the computer, it is ancient :)</translation>
    </message>
    <message>
        <source>Нет сигнала %1 с: проверьте кабель, порт, зажигание, перемычку TE2–E1</source>
        <translation>No signal for %1 s: check the cable, port, ignition, TE2–E1 jumper</translation>
    </message>
    <message>
        <source>Ошибка открытия COM%1</source>
        <translation>Cannot open COM%1</translation>
    </message>
</context>
<context>
    <name>Recording</name>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Данные не сохранены. Сохранить их в файл?</source>
        <translation>The data are not saved. Save them to a file?</translation>
    </message>
    <message>
        <source>Что удалять то собрались? Ничего же не останется ;)</source>
        <translation>Delete what? There would be nothing left ;)</translation>
    </message>
</context>
<context>
    <name>Simulator</name>
    <message>
        <source>симулятор: значение %1 должно быть числом от %2: «%3»</source>
        <translation>simulator: %1 must be a number from %2: &quot;%3&quot;</translation>
    </message>
    <message>
        <source>симулятор: значение %1 должно быть числом от %2, если не 0, то не меньше 0,001 мс: «%3»</source>
        <translation>simulator: %1 must be a number from %2, and if not 0, at least 0.001 ms: &quot;%3&quot;</translation>
    </message>
    <message>
        <source>симулятор: файл %1 не читается</source>
        <translation>simulator: file %1 cannot be read</translation>
    </message>
    <message>
        <source>симулятор: %1:%2: %3</source>
        <translation>simulator: %1:%2: %3</translation>
    </message>
    <message>
        <source>симулятор: значение seed должно быть целым числом от 0 до 4294967295: «%1»</source>
        <translation>simulator: seed must be a whole number from 0 to 4294967295: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>симулятор: в файле %1 нет кадров</source>
        <translation>simulator: file %1 holds no frames</translation>
    </message>
    <message>
        <source>симулятор: в файле %1 нет изменений</source>
        <translation>simulator: file %1 holds no changes</translation>
    </message>
    <message>
        <source>0 до 50 (мс)</source>
        <translation>0 to 50 (ms)</translation>
    </message>
    <message>
        <source>0 до 1000 (мс)</source>
        <translation>0 to 1000 (ms)</translation>
    </message>
    <message>
        <source>0 до 1</source>
        <translation>0 to 1</translation>
    </message>
    <message>
        <source>симулятор: значение loop должно быть 0 или 1: «%1»</source>
        <translation>simulator: loop must be 0 or 1: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>-10 до 10 (%)</source>
        <translation>-10 to 10 (%)</translation>
    </message>
    <message>
        <source>0 до 0,9</source>
        <translation>0 to 0.9</translation>
    </message>
    <message>
        <source>0 до 5 (мс)</source>
        <translation>0 to 5 (ms)</translation>
    </message>
    <message>
        <source>0 до 8 (мс)</source>
        <translation>0 to 8 (ms)</translation>
    </message>
    <message>
        <source>симулятор: значение clock должно быть virtual или real: «%1»</source>
        <translation>simulator: clock must be virtual or real: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>симулятор: неизвестный параметр «%1»</source>
        <translation>simulator: unknown option &quot;%1&quot;</translation>
    </message>
    <message>
        <source>симулятор: replay и edges вместе не задаются, нужен один файл</source>
        <translation>simulator: replay and edges cannot be given together, one file is needed</translation>
    </message>
    <message>
        <source>Симулятор: адаптер сообщает о фронтах с задержкой %1 мс, кадры будут теряться</source>
        <translation>Simulator: the adapter reports edges %1 ms late, frames will be lost</translation>
    </message>
</context>
</TS>
