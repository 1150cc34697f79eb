<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>About</name>
    <message>
        <source>Чтение, запись и просмотр данных блока управления двигателем автомобилей, выпущенных до OBD-II</source>
        <translation>Reads, records and shows the data of the engine control unit of cars built before OBD-II</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>Checks</name>
    <message>
        <source>Начать проверку</source>
        <translation>Start check</translation>
    </message>
    <message>
        <source>Остановить проверку</source>
        <translation>Stop check</translation>
    </message>
    <message>
        <source>Порт потерян: проверка остановлена. Подключите адаптер и начните проверку снова.</source>
        <translation>Port lost: the check has stopped. Plug the adapter in and start the check again.</translation>
    </message>
    <message>
        <source>Проверка кабеля на инверсию</source>
        <translation>Cable inversion check</translation>
    </message>
    <message>
        <source>На подключёном кабеле
необходимо подавать +5 вольт
на контакт, который будет
подключен к Vf1.
Если при подаче +5 вольт
загорается 1 - то кабель без
инверсии, если 0 - то с инверсией.</source>
        <translation>With the cable connected,
apply +5 volts to the contact
that will be wired to VF1.
If 1 lights up with +5 volts
applied, the cable does not
invert; if 0, the cable
inverts.</translation>
    </message>
    <message>
        <source>Средняя неточность отсчёта - %1мс. Мах - %2мс. При неточности 2 мс. и более возможны сбои</source>
        <translation>Average timing error %1 ms. Max %2 ms. An error of 2 ms or more may cause faults</translation>
    </message>
    <message>
        <source>медиана %1 мс, 99 % %2 мс, максимум %3 мс</source>
        <translation>median %1 ms, 99 % %2 ms, max %3 ms</translation>
    </message>
    <message>
        <source>Проверка производительности</source>
        <translation>Timing check</translation>
    </message>
    <message>
        <source>Необходимо выбрать порт</source>
        <translation>Choose a port first</translation>
    </message>
    <message>
        <source>Однако не хотит:)</source>
        <translation>No luck: no precise timer here :)</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Graph</name>
    <message>
        <source>Графики  с %1 по %2 кадр</source>
        <translation>Graphs: frames %1 to %2</translation>
    </message>
    <message>
        <source>Длина окна графика не может быть меньше 1 кадра: «%1»</source>
        <translation>The graph cannot show fewer than 1 frame: “%1”</translation>
    </message>
    <message>
        <source>Вкл.</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Откл.</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Закр.</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Откр.</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Богат</source>
        <translation>Rich</translation>
    </message>
    <message>
        <source>Бедн</source>
        <translation>Lean</translation>
    </message>
    <message>
        <source>Хор</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>30мс</source>
        <translation>30ms</translation>
    </message>
    <message>
        <source>15мс</source>
        <translation>15ms</translation>
    </message>
    <message>
        <source>0мс</source>
        <translation>0ms</translation>
    </message>
    <message>
        <source>100гр</source>
        <translation>100°</translation>
    </message>
    <message>
        <source>0гр</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>-100гр</source>
        <translation>-100°</translation>
    </message>
    <message>
        <source>133кПа</source>
        <translation>133kPa</translation>
    </message>
    <message>
        <source>66кПа</source>
        <translation>66kPa</translation>
    </message>
    <message>
        <source>0кПа</source>
        <translation>0kPa</translation>
    </message>
    <message>
        <source>1000мм</source>
        <translation>1000mm</translation>
    </message>
    <message>
        <source>500мм</source>
        <translation>500mm</translation>
    </message>
    <message>
        <source>0мм</source>
        <translation>0mm</translation>
    </message>
    <message>
        <source>200кПа</source>
        <translation>200kPa</translation>
    </message>
    <message>
        <source>100кПа</source>
        <translation>100kPa</translation>
    </message>
    <message>
        <source>1500мм</source>
        <translation>1500mm</translation>
    </message>
    <message>
        <source>750мм</source>
        <translation>750mm</translation>
    </message>
    <message>
        <source>200г/сек</source>
        <translation>200g/s</translation>
    </message>
    <message>
        <source>100г/сек</source>
        <translation>100g/s</translation>
    </message>
    <message>
        <source>0г/сек</source>
        <translation>0g/s</translation>
    </message>
    <message>
        <source>2,5</source>
        <translation>2.5</translation>
    </message>
    <message>
        <source>150С</source>
        <translation>150°C</translation>
    </message>
    <message>
        <source>50С</source>
        <translation>50°C</translation>
    </message>
    <message>
        <source>-50С</source>
        <translation>-50°C</translation>
    </message>
    <message>
        <source>50гр</source>
        <translation>50°</translation>
    </message>
    <message>
        <source>200км/ч</source>
        <translation>200km/h</translation>
    </message>
    <message>
        <source>100км/ч</source>
        <translation>100km/h</translation>
    </message>
    <message>
        <source>0км/ч</source>
        <translation>0km/h</translation>
    </message>
    <message>
        <source>5В</source>
        <translation>5V</translation>
    </message>
    <message>
        <source>2,5В</source>
        <translation>2.5V</translation>
    </message>
    <message>
        <source>0В</source>
        <translation>0V</translation>
    </message>
    <message>
        <source> г/сек</source>
        <translation> g/s</translation>
    </message>
    <message>
        <source>Цв</source>
        <translation>Col</translation>
    </message>
    <message>
        <source>Цвет фона</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>Цвет осей</source>
        <translation>Axes colour</translation>
    </message>
    <message>
        <source>Цвет маркера</source>
        <translation>Marker colour</translation>
    </message>
    <message>
        <source>Вернуть стандартные цвета</source>
        <translation>Standard colours</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Кадр</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Удал.кадр</source>
        <translation>Del. frame</translation>
    </message>
    <message>
        <source>  —  сравнение с %1, сдвиг %2</source>
        <translation>  —  compared with %1, shift %2</translation>
    </message>
    <message>
        <source>Сравнить с записью…</source>
        <translation>Compare with a recording…</translation>
    </message>
    <message>
        <source>Сравн.</source>
        <translation>Comp.</translation>
    </message>
    <message>
        <source>Сдвиг сравниваемой записи в кадрах: больше нуля — она начинается позже</source>
        <translation>Shift of the compared recording in frames: above zero it starts later</translation>
    </message>
    <message>
        <source>Убрать сравнение</source>
        <translation>End comparison</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>&lt;h3&gt;Кабель&lt;/h3&gt;&lt;p&gt;Блок управления двигателем выдаёт данные на вывод &lt;b&gt;VF1&lt;/b&gt; диагностического разъёма, когда выводы &lt;b&gt;TE2&lt;/b&gt; и &lt;b&gt;E1&lt;/b&gt; замкнуты между собой. Для чтения нужен кабель из двух проводов и одного конденсатора:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;первый провод соединяет &lt;b&gt;TE2&lt;/b&gt; и &lt;b&gt;E1&lt;/b&gt; с контактом &lt;b&gt;5&lt;/b&gt; (земля) разъёма последовательного порта (DB-9);&lt;/li&gt;&lt;li&gt;второй провод соединяет &lt;b&gt;VF1&lt;/b&gt; с контактом &lt;b&gt;6&lt;/b&gt; (DSR);&lt;/li&gt;&lt;li&gt;между контактами 6 и 5 на стороне порта ставится конденсатор ёмкостью &lt;b&gt;1,5&amp;ndash;3,3 нФ&lt;/b&gt;: он гасит помехи на длинном проводе.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;Подойдёт и переходник USB&amp;nbsp;&amp;ndash; последовательный порт, если он передаёт состояние линии DSR. Если кабель инвертирует сигнал, проверьте его в меню «Дополнительно» → «Проверка кабеля на инверсию» и включите «Инверсный адаптер» в настройках.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Cable&lt;/h3&gt;&lt;p&gt;The engine control unit sends its data on pin &lt;b&gt;VF1&lt;/b&gt; of the diagnostic connector while pins &lt;b&gt;TE2&lt;/b&gt; and &lt;b&gt;E1&lt;/b&gt; are bridged. Reading needs a cable of two wires and one capacitor:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;the first wire joins &lt;b&gt;TE2&lt;/b&gt; and &lt;b&gt;E1&lt;/b&gt; to pin &lt;b&gt;5&lt;/b&gt; (ground) of the serial port connector (DB-9);&lt;/li&gt;&lt;li&gt;the second wire joins &lt;b&gt;VF1&lt;/b&gt; to pin &lt;b&gt;6&lt;/b&gt; (DSR);&lt;/li&gt;&lt;li&gt;a capacitor of &lt;b&gt;1.5&amp;ndash;3.3 nF&lt;/b&gt; goes between pins 6 and 5 at the port end: it suppresses noise on a long wire.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;A USB&amp;nbsp;&amp;ndash; serial adapter will do as well, if it passes on the state of the DSR line. If the cable inverts the signal, check it with “Tools” → “Cable inversion check” and turn on “Inverting adapter” in the settings.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Методика проверки&lt;/h3&gt;&lt;ol&gt;&lt;li&gt;Прогрейте двигатель до рабочей температуры (ОЖ не ниже 80 °C).&lt;/li&gt;&lt;li&gt;Запишите не меньше минуты на холостом ходу: обороты, угол опережения, клапан ХХ и напряжение коррекции должны стоять ровно, обратная связь &amp;mdash; «Вкл».&lt;/li&gt;&lt;li&gt;Плавно поднимите обороты до 2500&amp;ndash;3000 об/мин и подержите их полминуты: коррекция должна колебаться между бедной и богатой смесью, в вольтах &amp;mdash; в пределах 1,25&amp;ndash;3,75 В.&lt;/li&gt;&lt;li&gt;Запишите поездку с разгонами: на графиках ищите провалы, детонацию (флаг 11.4) и уход коррекции.&lt;/li&gt;&lt;li&gt;Сохраните запись с описанием машины и причиной диагностики, чтобы сравнить её с будущими.&lt;/li&gt;&lt;/ol&gt;</source>
        <translation>&lt;h3&gt;Test method&lt;/h3&gt;&lt;ol&gt;&lt;li&gt;Warm the engine up to working temperature (coolant at least 80 °C).&lt;/li&gt;&lt;li&gt;Record at least a minute at idle: engine speed, ignition advance, idle air valve and trim voltage should hold steady, closed loop &amp;mdash; “On”.&lt;/li&gt;&lt;li&gt;Raise the engine speed smoothly to 2500&amp;ndash;3000 rpm and hold it for half a minute: the trim should swing between lean and rich, in volts &amp;mdash; within 1.25&amp;ndash;3.75 V.&lt;/li&gt;&lt;li&gt;Record a drive with hard acceleration: on the graphs look for flat spots, knock (flag 11.4) and trim drift.&lt;/li&gt;&lt;li&gt;Save the recording with a description of the car and the reason for the diagnosis, to compare it with later ones.&lt;/li&gt;&lt;/ol&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Работа с программой&lt;/h3&gt;&lt;ol&gt;&lt;li&gt;Подключите кабель к машине и к компьютеру, включите зажигание.&lt;/li&gt;&lt;li&gt;Выберите порт в списке главного окна и нажмите «Читать». Кадр приходит примерно раз в 1,34 с; индикатор рядом с полосой прокрутки загорается зелёным на каждый верный кадр и красным на ошибочный.&lt;/li&gt;&lt;li&gt;«Стоп» заканчивает чтение. В памяти помещается до 2000 кадров (около 45 минут); при заполнении чтение останавливается и программа предлагает сохранить запись.&lt;/li&gt;&lt;li&gt;Запись можно листать полосой прокрутки, отмечать закладками, проигрывать, смотреть на графиках, на большом табло и на панели ездовых параметров, сохранять в файл и выгружать в таблицу.&lt;/li&gt;&lt;li&gt;Скорость проигрывания (от ×0,25 до ×10 или в реальном времени, как шли кадры) выбирается правой кнопкой мыши на кнопке «&amp;gt;» или в меню «Вид» → «Скорость воспроизведения» и запоминается.&lt;/li&gt;&lt;li&gt;Кнопка «Сравн.» окна графиков (или «Сравнить с записью…» в меню правой кнопки на графике) рисует под кривыми записи пунктиром те же параметры другого файла; окошко под кнопкой сдвигает его на целые кадры, «Убрать сравнение» убирает.&lt;/li&gt;&lt;li&gt;«Файл» → «Отчёт о поездке…» пишет, что видно в записи (прогрев, обратная связь, смесь, холостой ход, детонация, обогащение, качество данных), страницей HTML или документом PDF для печати.&lt;/li&gt;&lt;/ol&gt;</source>
        <translation>&lt;h3&gt;Using the program&lt;/h3&gt;&lt;ol&gt;&lt;li&gt;Connect the cable to the car and to the computer, switch the ignition on.&lt;/li&gt;&lt;li&gt;Choose the port in the main window&apos;s list and press “Read”. A frame comes about every 1.34 s; the light next to the scroll bar flashes green for each good frame and red for a bad one.&lt;/li&gt;&lt;li&gt;“Stop” ends the reading. Memory holds up to 2000 frames (about 45 minutes); when it is full, reading stops and the program offers to save the recording.&lt;/li&gt;&lt;li&gt;You can scroll through the recording, bookmark it, play it back, view it on the graphs, the big display and the dashboard, save it to a file and export it to a table.&lt;/li&gt;&lt;li&gt;The playback speed (×0.25 to ×10, or real time, as the frames came) is chosen with a right click on the “&amp;gt;” button or in “View” → “Playback speed”, and is kept.&lt;/li&gt;&lt;li&gt;The graph window&apos;s “Comp.” button (or “Compare with a recording…” in the graph&apos;s right-click menu) draws the same parameters of another file, dashed, under the recording&apos;s curves; the box under the button shifts it by whole frames, “End comparison” removes it.&lt;/li&gt;&lt;li&gt;“File” → “Drive report…” writes up what the recording shows (warm-up, closed loop, mixture, idle, knock, enrichment, data quality) as an HTML page or a PDF document for printing.&lt;/li&gt;&lt;/ol&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Открытый список портов показывает устройство каждого (COM33&amp;nbsp;&amp;mdash; /dev/ttyUSB0 и название адаптера). «Нет доступа» значит, что пользователь не в группе dialout: выполните &lt;code&gt;sudo usermod -aG dialout $USER&lt;/code&gt; и войдите в систему заново.&lt;/p&gt;</source>
        <translation>&lt;p&gt;The open port list shows each port&apos;s device (COM33&amp;nbsp;&amp;mdash; /dev/ttyUSB0 and the adapter&apos;s name). “No access” means the user is not in group dialout: run &lt;code&gt;sudo usermod -aG dialout $USER&lt;/code&gt; and log in again.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Недостаточно памяти: действие прервано.</source>
        <translation>Out of memory: the action was stopped.</translation>
    </message>
    <message>
        <source>Действие прервано из-за ошибки: %1</source>
        <translation>The action was stopped by an error: %1</translation>
    </message>
    <message>
        <source>Действие прервано из-за непредвиденной ошибки.</source>
        <translation>The action was stopped by an unexpected error.</translation>
    </message>
    <message>
        <source>непредвиденная ошибка</source>
        <translation>unexpected error</translation>
    </message>
    <message>
        <source>Настройки не записаны в %1: %2</source>
        <translation>Settings not saved to %1: %2</translation>
    </message>
    <message>
        <source>Внимание!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Разрешён запуск только одной копии приложения. Приложение уже было запущено ранее!</source>
        <translation>Only one copy of the program may run. The program is already running!</translation>
    </message>
</context>
<context>
    <name>ProgramHelp</name>
    <message>
        <source>неизвестный параметр «%1». Справка: kestrovin --help</source>
        <translation>unknown option “%1”. Help: kestrovin --help</translation>
    </message>
    <message>
        <source>Использование: kestrovin [ПАРАМЕТРЫ] [ФАЙЛ.kvr]
Чтение, запись и просмотр данных диагностики блока управления двигателем.

  ФАЙЛ.kvr        файл записи, открываемый при запуске (если разрешена
                  только одна копия и она уже работает, файл откроет она)
  -h, --help      показать эту справку и выйти
  --version       показать версию программы и выйти
  --              дальше только файл, даже если он начинается с «-»

Принимаются также параметры Qt: -platform, -style, -display и другие.

Файл настроек: %1
</source>
        <translation>Usage: kestrovin [OPTIONS] [FILE.kvr]
Reads, records and shows the diagnostic data of an engine control unit.

  FILE.kvr        a record file to open at start (where only one copy may
                  run and one runs already, that copy opens it)
  -h, --help      show this help and exit
  --version       show the program&apos;s version and exit
  --              only a file follows, even one that begins with &quot;-&quot;

Qt&apos;s options are accepted too: -platform, -style, -display and others.

Settings file: %1
</translation>
    </message>
</context>
</TS>
