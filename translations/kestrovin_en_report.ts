<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>Report</name>
    <message>
        <source>Форсунки</source>
        <translation>Injection</translation>
    </message>
    <message>
        <source>Зажигание</source>
        <translation>Ignition advance</translation>
    </message>
    <message>
        <source>Клапан ХХ(% от 255)</source>
        <translation>Idle air valve (% of 255)</translation>
    </message>
    <message>
        <source>Клапан ХХ(шаг)</source>
        <translation>Idle air valve (steps)</translation>
    </message>
    <message>
        <source>Частота вращения</source>
        <translation>Engine speed</translation>
    </message>
    <message>
        <source>MAP в кПа</source>
        <translation>MAP, kPa</translation>
    </message>
    <message>
        <source>MAP в мм.рт.ст.</source>
        <translation>MAP, mmHg</translation>
    </message>
    <message>
        <source>MAP-T в кПа</source>
        <translation>MAP-T, kPa</translation>
    </message>
    <message>
        <source>MAP-T в мм.рт.ст.</source>
        <translation>MAP-T, mmHg</translation>
    </message>
    <message>
        <source>MAF в г/сек</source>
        <translation>MAF, g/s</translation>
    </message>
    <message>
        <source>VAF, В</source>
        <translation>VAF, V</translation>
    </message>
    <message>
        <source>Темпер. ОЖ(Прям.)</source>
        <translation>Coolant temp. (direct)</translation>
    </message>
    <message>
        <source>Темпер. ОЖ(Обр.)</source>
        <translation>Coolant temp. (inverse)</translation>
    </message>
    <message>
        <source>Дрос. засл.,град</source>
        <translation>Throttle, deg.</translation>
    </message>
    <message>
        <source>Дрос. засл.,%</source>
        <translation>Throttle, %</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Road speed</translation>
    </message>
    <message>
        <source>Коррекция Л</source>
        <translation>Fuel trim L</translation>
    </message>
    <message>
        <source>Коррекция Пр</source>
        <translation>Fuel trim R</translation>
    </message>
    <message>
        <source>Переоб.посл.зап.</source>
        <translation>After-start enrichment</translation>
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
        <translation>Extra enrichment</translation>
    </message>
    <message>
        <source>Стартер</source>
        <translation>Starter</translation>
    </message>
    <message>
        <source>Дроссельная засл.</source>
        <translation>Throttle</translation>
    </message>
    <message>
        <source>Кондиционер</source>
        <translation>A/C</translation>
    </message>
    <message>
        <source>Нейтраль</source>
        <translation>Neutral</translation>
    </message>
    <message>
        <source>Смесь Левая</source>
        <translation>Mixture L</translation>
    </message>
    <message>
        <source>Смесь Правая</source>
        <translation>Mixture R</translation>
    </message>
    <message>
        <source>Диагностика?</source>
        <translation>Diagnosis?</translation>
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
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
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
        <source>Богатая</source>
        <translation>Rich</translation>
    </message>
    <message>
        <source>Бедная</source>
        <translation>Lean</translation>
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
        <source>мс.</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>град.</source>
        <translation>°</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>шаг</source>
        <translation>steps</translation>
    </message>
    <message>
        <source>об/м</source>
        <translation>rpm</translation>
    </message>
    <message>
        <source>кПа</source>
        <translation>kPa</translation>
    </message>
    <message>
        <source>мм.рт.ст.</source>
        <translation>mmHg</translation>
    </message>
    <message>
        <source>г/cек</source>
        <translation>g/s</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>град.С</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>%.</source>
        <translation>%</translation>
    </message>
    <message>
        <source>км/ч</source>
        <translation>km/h</translation>
    </message>
    <message>
        <source>%1 и другие</source>
        <translation>%1 and more</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 ч %2 мин %3 с</source>
        <translation>%1 h %2 min %3 s</translation>
    </message>
    <message>
        <source>%1 мин %2 с</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>кадр %1</source>
        <translation>frame %1</translation>
    </message>
    <message>
        <source>кадры %1–%2</source>
        <translation>frames %1–%2</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>после кадра %1 — %2</source>
        <translation>after frame %1: %2</translation>
    </message>
    <message>
        <source>Автомобиль: Модель</source>
        <translation>Car: model</translation>
    </message>
    <message>
        <source>Автомобиль: Год</source>
        <translation>Car: year</translation>
    </message>
    <message>
        <source>Автомобиль: Пробег</source>
        <translation>Car: mileage</translation>
    </message>
    <message>
        <source>Двигатель: Модель</source>
        <translation>Engine: model</translation>
    </message>
    <message>
        <source>Двигатель: Тип двигателя</source>
        <translation>Engine: type</translation>
    </message>
    <message>
        <source>Двигатель: Число цилиндров</source>
        <translation>Engine: cylinders</translation>
    </message>
    <message>
        <source>Трансмиссия: Модель</source>
        <translation>Transmission: model</translation>
    </message>
    <message>
        <source>Трансмиссия: КПП</source>
        <translation>Transmission: gearbox</translation>
    </message>
    <message>
        <source>Трансмиссия: Привод</source>
        <translation>Transmission: drive</translation>
    </message>
    <message>
        <source>Дополнительное описание</source>
        <translation>Further description</translation>
    </message>
    <message>
        <source>Причины проведения диагностики</source>
        <translation>Reasons for the diagnosis</translation>
    </message>
    <message>
        <source>прямая</source>
        <translation>direct</translation>
    </message>
    <message>
        <source>обратная</source>
        <translation>inverse</translation>
    </message>
    <message>
        <source>Впуск</source>
        <translation>Intake</translation>
    </message>
    <message>
        <source>Характеристика ОЖ</source>
        <translation>Coolant sensor curve</translation>
    </message>
    <message>
        <source>Коррекция</source>
        <translation>Fuel trim</translation>
    </message>
    <message>
        <source>в вольтах</source>
        <translation>in volts</translation>
    </message>
    <message>
        <source>в процентах</source>
        <translation>in percent</translation>
    </message>
    <message>
        <source>Клапан ХХ</source>
        <translation>Idle air valve</translation>
    </message>
    <message>
        <source>% от 255</source>
        <translation>% of 255</translation>
    </message>
    <message>
        <source>шаги</source>
        <translation>steps</translation>
    </message>
    <message>
        <source>Дроссельная заслонка</source>
        <translation>Throttle</translation>
    </message>
    <message>
        <source>проценты</source>
        <translation>percent</translation>
    </message>
    <message>
        <source>градусы</source>
        <translation>degrees</translation>
    </message>
    <message>
        <source>Длина записи</source>
        <translation>Recording length</translation>
    </message>
    <message>
        <source>%1 (%2 по %3 с)</source>
        <translation>%1 (%2 of %3 s)</translation>
    </message>
    <message>
        <source>Первый кадр</source>
        <translation>First frame</translation>
    </message>
    <message>
        <source>Последний кадр</source>
        <translation>Last frame</translation>
    </message>
    <message>
        <source>Пропуски во времени</source>
        <translation>Time gaps</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Кадров</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Плохих кадров в сеансе чтения</source>
        <translation>Bad frames in the reading run</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>неизвестно: файл записи их не хранит</source>
        <translation>unknown: the record file does not keep them</translation>
    </message>
    <message>
        <source>Пройдено</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>%1 км (скорость × %2 с по каждому кадру)</source>
        <translation>%1 km (road speed × %2 s for each frame)</translation>
    </message>
    <message>
        <source>оценка по постоянным PrFors = %1, KolFors = %2, ChastFors = %3</source>
        <translation>estimated with PrFors = %1, KolFors = %2, ChastFors = %3</translation>
    </message>
    <message>
        <source>Топливо</source>
        <translation>Fuel</translation>
    </message>
    <message>
        <source>%1 л, в среднем %2 л/100 км (%3)</source>
        <translation>%1 l, on average %2 l/100 km (%3)</translation>
    </message>
    <message>
        <source>%1 л; машина не ехала, на 100 км не считается (%2)</source>
        <translation>%1 l; the car did not move, so no figure per 100 km (%2)</translation>
    </message>
    <message>
        <source>Двигатель тёплый</source>
        <translation>Engine warm</translation>
    </message>
    <message>
        <source>Двигатель не прогрет</source>
        <translation>Engine not warm</translation>
    </message>
    <message>
        <source>Холостой ход (дроссель закрыт, машина стоит)</source>
        <translation>Idle (throttle closed, car standing)</translation>
    </message>
    <message>
        <source>В обратной связи</source>
        <translation>In closed loop</translation>
    </message>
    <message>
        <source>Под нагрузкой (дроссель открыт, машина едет)</source>
        <translation>Under load (throttle open, car moving)</translation>
    </message>
    <message>
        <source>Прогрев</source>
        <translation>Warm-up</translation>
    </message>
    <message>
        <source>Наибольшая температура ОЖ — %1 (кадр %2); выше %3 °C не поднималась.</source>
        <translation>Highest coolant temp.: %1 (frame %2); it never went above %3 °C.</translation>
    </message>
    <message>
        <source>Наибольшая температура ОЖ — %1 (кадр %2); выше %3 °C — %4: %5.</source>
        <translation>Highest coolant temp.: %1 (frame %2); above %3 °C for %4: %5.</translation>
    </message>
    <message>
        <source>ОЖ выше %1 °C и флаг %2 погас</source>
        <translation>coolant above %1 °C and the %2 flag off</translation>
    </message>
    <message>
        <source>Запись начинается с тёплым двигателем (%1 в кадре 1), прогрева в ней нет. %2</source>
        <translation>The recording starts with the engine warm (%1 in frame 1), so it holds no warm-up. %2</translation>
    </message>
    <message>
        <source>Двигатель прогрелся (%1) через %2, к кадру %3. %4</source>
        <translation>The engine was warm (%1) after %2, by frame %3. %4</translation>
    </message>
    <message>
        <source>За запись двигатель не прогрелся: ни в одном кадре не было «%1». %2</source>
        <translation>The engine never got warm in this recording: no frame had %1. %2</translation>
    </message>
    <message>
        <source>Работа выше %1 °C может указывать на неполадку охлаждения (термостат, вентилятор, насос, уровень ОЖ) или на неверные показания датчика ОЖ.</source>
        <translation>Running above %1 °C may point to a cooling fault (thermostat, fan, water pump, coolant level) or to a wrong coolant sensor reading.</translation>
    </message>
    <message>
        <source>Обратная связь</source>
        <translation>Closed loop</translation>
    </message>
    <message>
        <source>Недостаточно данных: тёплой работы двигателя (%1 погас, ОЖ выше %2 °C) в записи нет, а обратную связь судят только в ней.</source>
        <translation>Not enough data: the recording has no warm running (%1 off, coolant above %2 °C), and closed loop is judged only there.</translation>
    </message>
    <message>
        <source>В тёплой работе (%1) флаг %2 включён %3 времени; без обратной связи дольше %4 тёплый двигатель не работал.</source>
        <translation>While warm and running (%1) the %2 flag was on %3 of the time; the warm engine never ran in open loop longer than %4.</translation>
    </message>
    <message>
        <source>В тёплой работе (%1) флаг %2 включён %3 времени; без неё дольше %4: %5.</source>
        <translation>While warm and running (%1) the %2 flag was on %3 of the time; open loop longer than %4: %5.</translation>
    </message>
    <message>
        <source>Долгая работа тёплого двигателя без обратной связи может указывать на неисправный кислородный датчик или его подогрев, на неверный сигнал температуры ОЖ, или просто на долгую полную нагрузку — сравните с положением дроссельной заслонки на графике.</source>
        <translation>A warm engine running long in open loop may point to a faulty oxygen sensor or sensor heater, a wrong coolant temp. signal, or just long full load: compare with the throttle on the plot.</translation>
    </message>
    <message>
        <source>левый ряд</source>
        <translation>left bank</translation>
    </message>
    <message>
        <source>правый ряд</source>
        <translation>right bank</translation>
    </message>
    <message>
        <source>Кадр приходит раз в %1 с: переключения кислородного датчика (несколько в секунду) между кадрами не видны, и число переключений отчёт не называет. Доли «Богатая»/«Бедная» — доли выборок; участок на одной стороне — %2 подряд без смены, чего при работающем датчике почти не бывает.</source>
        <translation>A frame comes every %1 s: the oxygen sensor’s switching (several times a second) is not seen between frames, so the report gives no switch count. The “Rich”/“Lean” shares are shares of samples; a stretch on one side is %2 in a row without a change, which a working sensor hardly ever shows.</translation>
    </message>
    <message>
        <source>%1 — флаг %2 всю обратную связь «Бедная» при байте коррекции 0 — возможно, у двигателя один ряд и этот флаг не используется</source>
        <translation>%1: the %2 flag “Lean” all through closed loop with trim byte 0; the engine may have one bank and not use this flag</translation>
    </message>
    <message>
        <source>%1 — «Богатая» %2, «Бедная» %3</source>
        <translation>%1: “Rich” %2, “Lean” %3</translation>
    </message>
    <message>
        <source>«Богатая» дольше %1: %2</source>
        <translation>“Rich” longer than %1: %2</translation>
    </message>
    <message>
        <source>«Бедная» дольше %1: %2</source>
        <translation>“Lean” longer than %1: %2</translation>
    </message>
    <message>
        <source>дольше %1 на одной стороне не стояла</source>
        <translation>never on one side longer than %1</translation>
    </message>
    <message>
        <source>коррекция у края: %1 (%2)</source>
        <translation>trim at its limit: %1 (%2)</translation>
    </message>
    <message>
        <source>коррекция у края: %1 (%2), дольше %3: %4</source>
        <translation>trim at its limit: %1 (%2), longer than %3: %4</translation>
    </message>
    <message>
        <source>%1 долго «Богатая» — на богатую смесь (давление топлива, подтекающие форсунки) или на датчик, застывший на высоком напряжении</source>
        <translation>%1 long “Rich”: a rich mixture (fuel pressure, leaking injectors) or a sensor stuck at high voltage</translation>
    </message>
    <message>
        <source>%1 долго «Бедная» — на подсос воздуха, низкое давление топлива или на вялый, неисправный кислородный датчик</source>
        <translation>%1 long “Lean”: an air leak, low fuel pressure or a lazy, faulty oxygen sensor</translation>
    </message>
    <message>
        <source>%1 с коррекцией у края — на то, что блоку не хватает его диапазона поправки (подсос воздуха, давление топлива, датчик воздуха)</source>
        <translation>%1 with trim at its limit: the unit runs out of trim range (air leak, fuel pressure, air flow sensor)</translation>
    </message>
    <message>
        <source>Может указывать: %1.</source>
        <translation>May point to: %1.</translation>
    </message>
    <message>
        <source>Смесь</source>
        <translation>Mixture</translation>
    </message>
    <message>
        <source>Недостаточно данных: кадров с включённым флагом %1 при вращающемся двигателе в записи нет, а смесь судят только в обратной связи.</source>
        <translation>Not enough data: the recording has no frames with the %1 flag on and the engine running, and the mixture is judged only in closed loop.</translation>
    </message>
    <message>
        <source>В обратной связи (%1, %2): %3</source>
        <translation>In closed loop (%1, %2): %3</translation>
    </message>
    <message>
        <source>Холостой ход</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Недостаточно данных: тёплого холостого хода (дроссель закрыт, машина стоит, двигатель тёплый) в записи %1 (%2), а для средних и разброса нужно не меньше %3 мин.</source>
        <translation>Not enough data: the recording has %1 (%2) of warm idle (throttle closed, car standing, engine warm), and means and spread need at least %3 min.</translation>
    </message>
    <message>
        <source>Среднее и разброс — по выборкам раз в %1 с: колебания оборотов быстрее примерно %2 Гц в них не видны или видны искажёнными.</source>
        <translation>Means and spread come from samples every %1 s: engine speed swings faster than about %2 Hz are not seen in them, or seen distorted.</translation>
    </message>
    <message>
        <source>Тёплый холостой ход — %1 (%2): частота вращения в среднем %3, разброс (СКО) %4, от %5 до %6</source>
        <translation>Warm idle for %1 (%2): engine speed on average %3, spread (std. dev.) %4, from %5 to %6</translation>
    </message>
    <message>
        <source>%1 в среднем %2, %3 %4, зажигание %5</source>
        <translation>%1 on average %2, %3 %4, ignition advance %5</translation>
    </message>
    <message>
        <source>Разброс больше %1 % среднего может указывать на неровный холостой ход: подсос воздуха, пропуски зажигания, загрязнённый клапан ХХ или дроссельная заслонка.</source>
        <translation>A spread above %1% of the mean may point to a rough idle: an air leak, misfires, a dirty idle air valve or throttle body.</translation>
    </message>
    <message>
        <source>Детонация длится доли секунды, а флаг виден раз в %1 с: короткие вспышки между кадрами запись не показывает.</source>
        <translation>Knock lasts fractions of a second and the flag is seen every %1 s: the recording misses short bursts between frames.</translation>
    </message>
    <message>
        <source>Флаг %1 в записи не включался.</source>
        <translation>The %1 flag never came on in the recording.</translation>
    </message>
    <message>
        <source>%1 — частота вращения в среднем %2, до %3, %4 %5</source>
        <translation>%1: engine speed on average %2, up to %3, %4 %5</translation>
    </message>
    <message>
        <source>Флаг %1 включался %2, всего %3: %4</source>
        <translation>The %1 flag came on %2, %3 in all: %4</translation>
    </message>
    <message>
        <source>Может указывать на детонацию под нагрузкой (топливо с низким октановым числом, слишком раннее зажигание, перегрев, нагар) или на помехи в цепи датчика детонации.</source>
        <translation>May point to knock under load (low-octane fuel, ignition too far advanced, overheating, carbon deposits) or to noise in the knock sensor circuit.</translation>
    </message>
    <message>
        <source>Обогащение</source>
        <translation>Enrichment</translation>
    </message>
    <message>
        <source>Флаг %1 не включался</source>
        <translation>The %1 flag never came on</translation>
    </message>
    <message>
        <source>флаг %1 не включался</source>
        <translation>the %1 flag never came on</translation>
    </message>
    <message>
        <source>Флаг %1 включался %2, всего %3, самое долгое %4 (%5)</source>
        <translation>The %1 flag came on %2, %3 in all, the longest %4 (%5)</translation>
    </message>
    <message>
        <source>флаг %1 включался %2, всего %3, самое долгое %4 (%5)</source>
        <translation>the %1 flag came on %2, %3 in all, the longest %4 (%5)</translation>
    </message>
    <message>
        <source>Данные записи</source>
        <translation>The recorded data</translation>
    </message>
    <message>
        <source>плохих кадров в сеансе чтения %1 из %2</source>
        <translation>bad frames in the reading run: %1 of %2</translation>
    </message>
    <message>
        <source>плохие кадры неизвестны: файл записи их не хранит</source>
        <translation>bad frames unknown: the record file does not keep them</translation>
    </message>
    <message>
        <source>пропусков во времени нет</source>
        <translation>no time gaps</translation>
    </message>
    <message>
        <source>пропусков во времени %1 (соседние кадры дальше %2 с): %3</source>
        <translation>time gaps (neighbouring frames more than %2 s apart), %1 of them: %3</translation>
    </message>
    <message>
        <source>пропуски — на паузы в чтении (кабель, разъём, порт)</source>
        <translation>gaps: pauses in reading (cable, connector, port)</translation>
    </message>
    <message>
        <source>плохие кадры — на помехи или плохой контакт в кабеле</source>
        <translation>bad frames: noise or a poor contact in the cable</translation>
    </message>
    <message>
        <source>ОЖ ниже %1 °C или выше %2 °C</source>
        <translation>coolant below %1 °C or above %2 °C</translation>
    </message>
    <message>
        <source>впрыск 0 мс при вращающемся двигателе и открытой дроссельной заслонке</source>
        <translation>injection 0 ms with the engine running and the throttle open</translation>
    </message>
    <message>
        <source>скорость выше %1 км/ч</source>
        <translation>road speed above %1 km/h</translation>
    </message>
    <message>
        <source>невозможных значений нет (%1; %2; %3)</source>
        <translation>no impossible values (%1; %2; %3)</translation>
    </message>
    <message>
        <source>ОЖ вне характеристики — на обрыв или замыкание датчика ОЖ или его проводки</source>
        <translation>coolant off the sensor curve: an open or short in the coolant sensor or its wiring</translation>
    </message>
    <message>
        <source>невозможные впрыск или скорость — на искажённые кадры</source>
        <translation>impossible injection or road speed: corrupted frames</translation>
    </message>
    <message>
        <source>В записи: %1</source>
        <translation>In the recording: %1</translation>
    </message>
    <message>
        <source>Отчёт о поездке</source>
        <translation>Drive report</translation>
    </message>
    <message>
        <source>Блок передаёт кадр раз в %1 с (%2 ячейки по %3 мс), поэтому запись показывает только то, что меняется медленнее примерно %4 Гц (половина частоты кадров). Что быстрее — переключения кислородного датчика, короткая детонация, рывки оборотов — между кадрами не видно, и отчёт этого не считает. Замечания — наблюдения по записи, а не диагноз: «может указывать на» значит, что это стоит проверить.</source>
        <translation>The engine unit sends a frame every %1 s (%2 cells of %3 ms), so the recording shows only what changes slower than about %4 Hz (half the frame rate). Anything faster (oxygen sensor switching, brief knock, jerks in engine speed) is not seen between frames, and the report does not count it. The remarks are observations from the recording, not a diagnosis: “may point to” means it is worth checking.</translation>
    </message>
    <message>
        <source>Отчёт, страница HTML</source>
        <translation>Report, HTML page</translation>
    </message>
    <message>
        <source>Отчёт, документ PDF</source>
        <translation>Report, PDF document</translation>
    </message>
    <message>
        <source>запись в памяти программы, не сохранена</source>
        <translation>the recording in the program’s memory, not saved</translation>
    </message>
    <message>
        <source>%1, с несохранёнными изменениями</source>
        <translation>%1, with unsaved changes</translation>
    </message>
    <message>
        <source>Отчёт о поездке: %1</source>
        <translation>Drive report: %1</translation>
    </message>
    <message>
        <source>Отчёт %1 не записан: %2</source>
        <translation>Report %1 not written: %2</translation>
    </message>
    <message>
        <source>Отчёт о поездке…</source>
        <translation>Drive report…</translation>
    </message>
    <message>
        <source>%1 кадр</source>
        <translation>%1 frame</translation>
    </message>
    <message>
        <source>%1 выборка</source>
        <translation>%1 sample</translation>
    </message>
    <message>
        <source>%1 раз</source>
        <translation>once</translation>
    </message>
    <message>
        <source>и ещё %1 участок</source>
        <translation>and %1 more stretch</translation>
    </message>
    <message>
        <source>кадр</source>
        <translation>frame</translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>ru</source>
        <extracomment>The language of the report&apos;s texts, as a web page names it.</extracomment>
        <translation>en</translation>
    </message>
    <message>
        <source>Источник: %1</source>
        <translation>Source: %1</translation>
    </message>
    <message>
        <source>Автомобиль</source>
        <translation>Car</translation>
    </message>
    <message>
        <source>Поездка в целом</source>
        <translation>The drive at a glance</translation>
    </message>
    <message>
        <source>Единицы измерения</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>Вся поездка</source>
        <translation>The whole drive</translation>
    </message>
    <message>
        <source>Что запись может показать</source>
        <translation>What the recording can show</translation>
    </message>
    <message>
        <source>Наблюдения</source>
        <translation>Observations</translation>
    </message>
    <message>
        <source>Пороги, по которым судит отчёт</source>
        <translation>Thresholds the report judges by</translation>
    </message>
    <message>
        <source>Порог</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Почему</source>
        <translation>Why</translation>
    </message>
    <message>
        <source>Источник</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>%1 с (%2 подряд)</source>
        <translation>%1 s (%2 in a row)</translation>
    </message>
    <message>
        <source>Правило программы: метки коррекции («плохо») в окне графиков.</source>
        <translation>The program’s own rule: the trim marks (“bad”) in the graph window.</translation>
    </message>
    <message>
        <source>У края диапазона блоку почти некуда поправлять смесь.</source>
        <translation>At the end of its range the unit has almost no room left to correct the mixture.</translation>
    </message>
    <message>
        <source>Поведение двигателя: переходные режимы длятся секунды; период кадра %1.</source>
        <translation>Engine behaviour: transients last seconds; frame period %1.</translation>
    </message>
    <message>
        <source>Тёплый двигатель</source>
        <translation>Warm engine</translation>
    </message>
    <message>
        <source>ОЖ выше %1 °C и флаг 11.1 «Холодный двиг.» = «Нет»</source>
        <translation>coolant above %1 °C and flag 11.1 “Cold engine” = “No”</translation>
    </message>
    <message>
        <source>Ниже этой температуры блок ещё ведёт прогрев; флаг холодного двигателя должен погаснуть раньше.</source>
        <translation>Below this temperature the unit still runs its warm-up; the cold-engine flag should go off earlier.</translation>
    </message>
    <message>
        <source>Правило программы: стрелка ОЖ на приборной панели зеленеет выше %1 °C, метки коррекции судят только выше %1 °C.</source>
        <translation>The program’s own rule: the dashboard’s coolant pointer turns green above %1 °C, the trim marks judge only above %1 °C.</translation>
    </message>
    <message>
        <source>Перегрев</source>
        <translation>Overheating</translation>
    </message>
    <message>
        <source>ОЖ выше %1 °C</source>
        <translation>coolant above %1 °C</translation>
    </message>
    <message>
        <source>Выше этой температуры двигатель работает горячее, чем держит исправный термостат.</source>
        <translation>Above this temperature the engine runs hotter than a sound thermostat holds it.</translation>
    </message>
    <message>
        <source>Правило программы: стрелка ОЖ на приборной панели краснеет выше %1 °C.</source>
        <translation>The program’s own rule: the dashboard’s coolant pointer turns red above %1 °C.</translation>
    </message>
    <message>
        <source>Долго без обратной связи</source>
        <translation>Long in open loop</translation>
    </message>
    <message>
        <source>Блок размыкает обратную связь на секунды (полный дроссель, торможение двигателем); тёплый двигатель, работающий без неё дольше, уже не в переходном режиме.</source>
        <translation>The unit leaves closed loop for seconds (full throttle, engine braking); a warm engine running in open loop longer is no longer in a transient.</translation>
    </message>
    <message>
        <source>Смесь на одной стороне</source>
        <translation>Mixture stuck on one side</translation>
    </message>
    <message>
        <source>Исправный кислородный датчик в обратной связи переключается много раз за %1 с; столько выборок подряд на одной стороне — не случайность выборки.</source>
        <translation>A sound oxygen sensor in closed loop switches many times in %1 s; that many samples in a row on one side are no accident of sampling.</translation>
    </message>
    <message>
        <source>Опубликованная сервисная проверка кислородного датчика: несколько переключений за 10 с при 2500 об/м.</source>
        <translation>The published service check of the oxygen sensor: several switches in 10 s at 2500 rpm.</translation>
    </message>
    <message>
        <source>Коррекция у края (В)</source>
        <translation>Trim at its limit (V)</translation>
    </message>
    <message>
        <source>ниже %1 В или выше %2 В (байт меньше 64 или больше 192; байт 0 — нет ряда)</source>
        <translation>below %1 V or above %2 V (byte under 64 or over 192; byte 0: no such bank)</translation>
    </message>
    <message>
        <source>Коррекция у края (%)</source>
        <translation>Trim at its limit (%)</translation>
    </message>
    <message>
        <source>дальше ±%1 % при вращающемся двигателе и ОЖ выше %2 °C</source>
        <translation>beyond ±%1% with the engine running and coolant above %2 °C</translation>
    </message>
    <message>
        <source>Долго у края коррекции</source>
        <translation>Long at the trim limit</translation>
    </message>
    <message>
        <source>На резкой смене нагрузки коррекция касается края на миг; столько времени у края значит, что блок не справляется со смесью в своём диапазоне.</source>
        <translation>On a sudden change of load the trim touches its limit for a moment; that long at the limit means the unit cannot hold the mixture within its range.</translation>
    </message>
    <message>
        <source>Наименьший холостой ход</source>
        <translation>Least idle</translation>
    </message>
    <message>
        <source>%1 мин (%2) тёплого холостого хода</source>
        <translation>%1 min (%2) of warm idle</translation>
    </message>
    <message>
        <source>Среднее и разброс по меньшему числу выборок ненадёжны: за %1 мин набирается %2 (среднее точнее десятой доли разброса), и медленные качания регулятора холостого хода (десятки секунд) видны несколько раз.</source>
        <translation>Means and spread from fewer samples are unreliable: %1 min give %2 (the mean closer than a tenth of the spread), and the idle control’s slow swings (tens of seconds) show several times.</translation>
    </message>
    <message>
        <source>Период кадра %1 (одна выборка на кадр).</source>
        <translation>Frame period %1 (one sample per frame).</translation>
    </message>
    <message>
        <source>Неровный холостой ход</source>
        <translation>Rough idle</translation>
    </message>
    <message>
        <source>разброс (СКО) частоты вращения больше %1 % её среднего</source>
        <translation>engine speed spread (std. dev.) above %1% of its mean</translation>
    </message>
    <message>
        <source>На холостом ходу 700–800 об/м это 35–40 об/м — больше шага байта (25 об/м), так что шаг байта сам порога не достигает.</source>
        <translation>At an idle of 700–800 rpm that is 35–40 rpm, more than the byte’s step (25 rpm), so the step alone never reaches it.</translation>
    </message>
    <message>
        <source>Запись самого двигателя: его собственное среднее на холостом ходу.</source>
        <translation>The engine’s own recording: its own mean at idle.</translation>
    </message>
    <message>
        <source>Пропуск во времени</source>
        <translation>Time gap</translation>
    </message>
    <message>
        <source>соседние кадры дальше %1 периодов кадра (%2)</source>
        <translation>neighbouring frames more than %1 frame periods apart (%2)</translation>
    </message>
    <message>
        <source>Кадры идут через %1; файл хранит целые секунды, так что и ровная запись даёт 1 или 2 с; больший разрыв значит, что кадры не записаны.</source>
        <translation>Frames come every %1; the file keeps whole seconds, so even a steady recording gives 1 or 2 s; a longer gap means frames were not recorded.</translation>
    </message>
    <message>
        <source>Период кадра: %1 ячейки по %2 мс.</source>
        <translation>Frame period: %1 cells of %2 ms.</translation>
    </message>
    <message>
        <source>ОЖ вне характеристики</source>
        <translation>Coolant off the sensor curve</translation>
    </message>
    <message>
        <source>ниже %1 °C или выше %2 °C</source>
        <translation>below %1 °C or above %2 °C</translation>
    </message>
    <message>
        <source>За этими концами характеристики датчика лежат только показания оборванного или замкнутого датчика.</source>
        <translation>Beyond these ends of the sensor curve lie only the readings of an open or shorted sensor.</translation>
    </message>
    <message>
        <source>Характеристика датчика ОЖ программы: %1 °C у байта 15, выше %2 °C лишь крайние байты, где шаг почти 10 °C.</source>
        <translation>The program’s coolant sensor curve: %1 °C at byte 15, above %2 °C only the end bytes, where a step is almost 10 °C.</translation>
    </message>
    <message>
        <source>Скорость выше возможной</source>
        <translation>Impossible road speed</translation>
    </message>
    <message>
        <source>выше %1 км/ч</source>
        <translation>above %1 km/h</translation>
    </message>
    <message>
        <source>Так быстро не ездит ни одна машина с таким блоком; 251–255 — край байта.</source>
        <translation>No car with this engine unit goes that fast; 251–255 is the end of the byte.</translation>
    </message>
    <message>
        <source>Опубликованные наибольшие скорости машин с такими блоками (все ниже %1 км/ч).</source>
        <translation>The published top speeds of the cars with these units (all below %1 km/h).</translation>
    </message>
    <message>
        <source>Нет впрыска при открытом дросселе</source>
        <translation>No injection with the throttle open</translation>
    </message>
    <message>
        <source>впрыск 0 мс при вращающемся двигателе и открытом дросселе (12.1 «Откр»)</source>
        <translation>injection 0 ms with the engine running and the throttle open (12.1 “Open”)</translation>
    </message>
    <message>
        <source>Топливо блок отключает только при торможении двигателем, с закрытым дросселем.</source>
        <translation>The unit cuts fuel only under engine braking, with the throttle closed.</translation>
    </message>
    <message>
        <source>Поведение двигателя: отключение топлива при торможении двигателем.</source>
        <translation>Engine behaviour: fuel cut under engine braking.</translation>
    </message>
</context>
<context>
    <name>ReportPlural</name>
    <message>
        <source>%1 кадр</source>
        <translation>%1 frames</translation>
    </message>
    <message>
        <source>%1 кадра</source>
        <translation>%1 frames</translation>
    </message>
    <message>
        <source>%1 кадров</source>
        <translation>%1 frames</translation>
    </message>
    <message>
        <source>%1 выборка</source>
        <translation>%1 samples</translation>
    </message>
    <message>
        <source>%1 выборки</source>
        <translation>%1 samples</translation>
    </message>
    <message>
        <source>%1 выборок</source>
        <translation>%1 samples</translation>
    </message>
    <message>
        <source>%1 раз</source>
        <translation>%1 times</translation>
    </message>
    <message>
        <source>%1 раза</source>
        <translation>%1 times</translation>
    </message>
    <message>
        <source>и ещё %1 участок</source>
        <translation>and %1 more stretches</translation>
    </message>
    <message>
        <source>и ещё %1 участка</source>
        <translation>and %1 more stretches</translation>
    </message>
    <message>
        <source>и ещё %1 участков</source>
        <translation>and %1 more stretches</translation>
    </message>
</context>
</TS>
