<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>BadFrames</name>
    <message>
        <source>Ошибок: %1 из %2</source>
        <translation>Errors: %1 of %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Ошибок не было</source>
        <translation>No errors</translation>
    </message>
</context>
<context>
    <name>BigDisplay</name>
    <message>
        <source>Впрыск:</source>
        <translation>Injection:</translation>
    </message>
    <message>
        <source>Зажигание:</source>
        <translation>Ignition:</translation>
    </message>
    <message>
        <source>Клапан ХХ:</source>
        <translation>Idle valve:</translation>
    </message>
    <message>
        <source>Обороты:</source>
        <translation>Engine speed:</translation>
    </message>
    <message>
        <source>MAP/MAF:</source>
        <translation>MAP/MAF:</translation>
    </message>
    <message>
        <source>Темп.ОЖ:</source>
        <translation>Coolant:</translation>
    </message>
    <message>
        <source>Дрос.засл:</source>
        <translation>Throttle:</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Road speed:</translation>
    </message>
    <message>
        <source>Коррекция Л:</source>
        <translation>Fuel trim L:</translation>
    </message>
    <message>
        <source>Коррекция Пр:</source>
        <translation>Fuel trim R:</translation>
    </message>
    <message>
        <source>Переоб.посл.зап.</source>
        <translation>Post-start rich</translation>
    </message>
    <message>
        <source>Холодный двиг.</source>
        <translation>Cold engine</translation>
    </message>
    <message>
        <source>Детонация</source>
        <translation>Knock</translation>
    </message>
    <message>
        <source>Обратн.связь</source>
        <translation>Closed loop</translation>
    </message>
    <message>
        <source>Доп.обогащение</source>
        <translation>Extra enrich.</translation>
    </message>
    <message>
        <source>Стартер</source>
        <translation>Starter</translation>
    </message>
    <message>
        <source>Дрос.заслонка</source>
        <translation>Throttle shut</translation>
    </message>
    <message>
        <source>Кондиционер</source>
        <translation>Air con.</translation>
    </message>
    <message>
        <source>Нейтраль</source>
        <translation>Neutral</translation>
    </message>
    <message>
        <source>Смесь Л.</source>
        <translation>Mixture L</translation>
    </message>
    <message>
        <source>Смесь Пр.</source>
        <translation>Mixture R</translation>
    </message>
    <message>
        <source>Диагностика?</source>
        <translation>Diag. OK?</translation>
    </message>
    <message>
        <source>Кадр:</source>
        <translation>Frame:</translation>
    </message>
    <message>
        <source>Расход:</source>
        <translation>Fuel:</translation>
    </message>
    <message>
        <source>%1 л/ч</source>
        <translation>%1 L/h</translation>
    </message>
    <message>
        <source>%1 л/100</source>
        <translation>%1 L/100</translation>
    </message>
    <message>
        <source>Нет данных</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Читать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Начать/остановить проигрывание записи</source>
        <translation>Start/stop playing the recording</translation>
    </message>
    <message>
        <source>%1л/ч</source>
        <translation>%1L/h</translation>
    </message>
    <message>
        <source>%1л/100</source>
        <translation>%1L/100</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>Проиграть с этого места/остановить</source>
        <translation>Play from here/stop</translation>
    </message>
    <message>
        <source>Позиция относительно всей записи</source>
        <translation>Position in the whole recording</translation>
    </message>
    <message>
        <source>Тахометр</source>
        <translation>Tachometer</translation>
    </message>
    <message>
        <source>об/мин</source>
        <translation>rpm</translation>
    </message>
    <message>
        <source>Спидометр</source>
        <translation>Speedometer</translation>
    </message>
    <message>
        <source>км/ч</source>
        <translation>km/h</translation>
    </message>
    <message>
        <source>Температура</source>
        <translation>Coolant temp.</translation>
    </message>
    <message>
        <source>Давление на впуске</source>
        <translation>Intake pressure</translation>
    </message>
    <message>
        <source>мм.рт.ст.</source>
        <translation>mmHg</translation>
    </message>
    <message>
        <source>Дроссель, град.</source>
        <translation>Throttle, deg.</translation>
    </message>
    <message>
        <source>Зажигание, град.</source>
        <translation>Ignition, deg.</translation>
    </message>
    <message>
        <source>КХХ, град.</source>
        <translation>Idle valve, deg.</translation>
    </message>
    <message>
        <source>Расход, л.</source>
        <translation>Fuel, L</translation>
    </message>
    <message>
        <source>Переобогащение после запуска</source>
        <translation>After-start enrichment</translation>
    </message>
    <message>
        <source>Дополнительное обогащение</source>
        <translation>Extra enrichment</translation>
    </message>
    <message>
        <source>Длительная детонация</source>
        <translation>Sustained knock</translation>
    </message>
    <message>
        <source>Обратная связь</source>
        <translation>Closed loop</translation>
    </message>
    <message>
        <source>Приблизительный расход, л/час</source>
        <translation>Approx. fuel use, L/h</translation>
    </message>
    <message>
        <source>Приблизительный расход, л/100км</source>
        <translation>Approx. fuel use, L/100 km</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Дополнительно</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Коментарии к данным</source>
        <translation>Notes on the data</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Графики</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Большое табло</source>
        <translation>Big display</translation>
    </message>
    <message>
        <source>Ездовые параметры</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>Три отсчёта</source>
        <translation>Three samples</translation>
    </message>
    <message>
        <source>Байты протокола</source>
        <translation>Protocol bytes</translation>
    </message>
    <message>
        <source>Проверка производительности</source>
        <translation>Timing check</translation>
    </message>
    <message>
        <source>Проверка кабеля на инверсию</source>
        <translation>Cable inversion check</translation>
    </message>
    <message>
        <source>Сохранить фронты чтения…</source>
        <translation>Save reading edges…</translation>
    </message>
    <message>
        <source>Настройки программы</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Работа с программой</source>
        <translation>How to use</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Симулятор, не машина: идёт считывание...</source>
        <translation>Simulator, not a car: reading...</translation>
    </message>
    <message>
        <source>Встроенный симулятор двигателя: выдуманные данные, не автомобиль</source>
        <translation>Built-in engine simulator: made-up data, not a car</translation>
    </message>
    <message>
        <source>Com port</source>
        <translation>COM port</translation>
    </message>
    <message>
        <source>Читать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Чтение остановлено...</source>
        <translation>Reading stopped...</translation>
    </message>
    <message>
        <source>Идёт считывание...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>Порт потерян: чтение остановлено, записанные кадры сохранены</source>
        <translation>Port lost: reading stopped, the recorded frames are kept</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Нет данных</source>
        <translation>No data</translation>
    </message>
    <message>
        <source>Закрываемся...</source>
        <translation>Closing...</translation>
    </message>
    <message>
        <source>Начать/остановить чтение данных с порта</source>
        <translation>Start/stop reading data from the port</translation>
    </message>
    <message>
        <source>Проиграть с этого места/остановить</source>
        <translation>Play from here/stop</translation>
    </message>
    <message>
        <source>Удал.кадр</source>
        <translation>Del. frame</translation>
    </message>
    <message>
        <source>Удалить текуший кадр</source>
        <translation>Delete the current frame</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Байты</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>протокола</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>№%1</source>
        <translation>#%1</translation>
    </message>
    <message>
        <source>Левая-записать/правая-очистить</source>
        <translation>Left: store / right: clear</translation>
    </message>
    <message>
        <source>Отображается некоторая справочная информация</source>
        <translation>Shows information for reference</translation>
    </message>
    <message>
        <source>Позиция относительно всей записи</source>
        <translation>Position in the whole recording</translation>
    </message>
    <message>
        <source>Запомнить номер кадра - левая кнопка мыши, очистить - правая кнопка</source>
        <translation>Left mouse button: remember the frame number; right button: clear</translation>
    </message>
    <message>
        <source>Память заполнена (%1 кадров): чтение остановлено</source>
        <translation>Memory full (%1 frames): reading stopped</translation>
    </message>
    <message>
        <source>встроенный симулятор двигателя</source>
        <translation>built-in engine simulator</translation>
    </message>
    <message>
        <source> — нет доступа</source>
        <translation> — no access</translation>
    </message>
    <message>
        <source> — нет устройства</source>
        <translation> — no device</translation>
    </message>
</context>
<context>
    <name>Parameters</name>
    <message>
        <source>Идентификатор:</source>
        <translation>Identifier:</translation>
    </message>
    <message>
        <source>Прибл.расход л/час:</source>
        <translation>Approx. fuel L/h:</translation>
    </message>
    <message>
        <source>Прибл.расход л/100:</source>
        <translation>Approx. fuel L/100:</translation>
    </message>
    <message>
        <source>Кадр/Всего:</source>
        <translation>Frame/Total:</translation>
    </message>
    <message>
        <source>Время:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>5.А  MAP в кПа:</source>
        <translation>5.A  MAP in kPa:</translation>
    </message>
    <message>
        <source> кПа</source>
        <translation> kPa</translation>
    </message>
    <message>
        <source>5.А  MAP в мм.рт.ст.:</source>
        <translation>5.A  MAP in mmHg:</translation>
    </message>
    <message>
        <source> мм.рт.ст.</source>
        <translation> mmHg</translation>
    </message>
    <message>
        <source>5.А  MAP-T в кПа:</source>
        <translation>5.A  MAP-T in kPa:</translation>
    </message>
    <message>
        <source>5.А  MAP-T в мм.рт.ст.:</source>
        <translation>5.A  MAP-T in mmHg:</translation>
    </message>
    <message>
        <source>5.А  MAF в г/сек:</source>
        <translation>5.A  MAF in g/s:</translation>
    </message>
    <message>
        <source> г/cек</source>
        <translation> g/s</translation>
    </message>
    <message>
        <source>5.А  VAF, В:</source>
        <translation>5.A  VAF, V:</translation>
    </message>
    <message>
        <source> В</source>
        <translation> V</translation>
    </message>
    <message>
        <source>11.0  Переоб.посл.зап.:</source>
        <translation>11.0  Post-start rich:</translation>
    </message>
    <message>
        <source>Вкл</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Откл</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>11.1  Холодный двиг.:</source>
        <translation>11.1  Cold engine:</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>11.4  Детонация:</source>
        <translation>11.4  Knock:</translation>
    </message>
    <message>
        <source>11.5  Обратн.связь:</source>
        <translation>11.5  Closed loop:</translation>
    </message>
    <message>
        <source>11.6  Доп.обогащение:</source>
        <translation>11.6  Extra enrichment:</translation>
    </message>
    <message>
        <source>12.0  Стартер:</source>
        <translation>12.0  Starter:</translation>
    </message>
    <message>
        <source>12.1  Дроссельная засл.:</source>
        <translation>12.1  Throttle:</translation>
    </message>
    <message>
        <source>Закр</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Откр</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>12.2  Кондиционер:</source>
        <translation>12.2  Air con.:</translation>
    </message>
    <message>
        <source>12.3  Нейтраль:</source>
        <translation>12.3  Neutral:</translation>
    </message>
    <message>
        <source>12.4  Смесь Левая:</source>
        <translation>12.4  Mixture left:</translation>
    </message>
    <message>
        <source>Богатая</source>
        <translation>Rich</translation>
    </message>
    <message>
        <source>Бедная</source>
        <translation>Lean</translation>
    </message>
    <message>
        <source>12.5  Смесь Правая:</source>
        <translation>12.5  Mixture right:</translation>
    </message>
    <message>
        <source>12.7  Диагностика?:</source>
        <translation>12.7  Diag. OK?:</translation>
    </message>
    <message>
        <source>Хорошо</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>Плохо</source>
        <translation>Bad</translation>
    </message>
    <message>
        <source> мс.</source>
        <translation> ms</translation>
    </message>
    <message>
        <source> град.</source>
        <translation> deg.</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source> шаг</source>
        <translation> step</translation>
    </message>
    <message>
        <source> об/м</source>
        <translation> rpm</translation>
    </message>
    <message>
        <source> град.С</source>
        <translation> °C</translation>
    </message>
    <message>
        <source> %.</source>
        <translation> %</translation>
    </message>
    <message>
        <source> км/ч</source>
        <translation> km/h</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>1.А  Форсунки:</source>
        <translation>1.A  Injection:</translation>
    </message>
    <message>
        <source>2.А  Зажигание:</source>
        <translation>2.A  Ignition advance:</translation>
    </message>
    <message>
        <source>3.А  Клапан ХХ(% от 255):</source>
        <translation>3.A  Idle valve(% of 255):</translation>
    </message>
    <message>
        <source>3.А  Клапан ХХ(шаг):</source>
        <translation>3.A  Idle valve(step):</translation>
    </message>
    <message>
        <source>4.А  Частота вращения:</source>
        <translation>4.A  Engine speed:</translation>
    </message>
    <message>
        <source>6.А  Темпер. ОЖ(Прям.):</source>
        <translation>6.A  Coolant temp.(dir.):</translation>
    </message>
    <message>
        <source>6.А  Темпер. ОЖ(Обр.):</source>
        <translation>6.A  Coolant temp.(inv.):</translation>
    </message>
    <message>
        <source>7.А  Дрос. засл.,град:</source>
        <translation>7.A  Throttle, deg:</translation>
    </message>
    <message>
        <source>7.А  Дрос. засл.,%:</source>
        <translation>7.A  Throttle, %:</translation>
    </message>
    <message>
        <source>8.А  Скорость:</source>
        <translation>8.A  Road speed:</translation>
    </message>
    <message>
        <source>9.А  Коррекция Л:</source>
        <translation>9.A  Fuel trim L:</translation>
    </message>
    <message>
        <source>10.А  Коррекция Пр:</source>
        <translation>10.A  Fuel trim R:</translation>
    </message>
    <message>
        <source>В - плохо</source>
        <translation>V - bad</translation>
    </message>
    <message>
        <source>% - плохо</source>
        <translation>% - bad</translation>
    </message>
</context>
<context>
    <name>PlaybackSpeedMenu</name>
    <message>
        <source>Скорость воспроизведения</source>
        <translation>Playback speed</translation>
    </message>
</context>
<context>
    <name>Windows</name>
    <message>
        <source>Графики</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Работа с программой</source>
        <translation>How to use</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Коментарии к данным</source>
        <translation>Notes on the data</translation>
    </message>
    <message>
        <source>Большое табло</source>
        <translation>Big display</translation>
    </message>
    <message>
        <source>Проверка кабеля на инверсию</source>
        <translation>Cable inversion check</translation>
    </message>
    <message>
        <source>Ездовые параметры</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>Настройки программы</source>
        <translation>Settings</translation>
    </message>
</context>
</TS>
