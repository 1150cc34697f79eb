<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>Autosave</name>
    <message>
        <source>строка %1: файл обрывается</source>
        <translation>line %1: the file ends here</translation>
    </message>
    <message>
        <source>неверный текст</source>
        <translation>bad text</translation>
    </message>
    <message>
        <source>строка %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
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
        <source>не файл несохранённой записи</source>
        <translation>not an unsaved-recording file</translation>
    </message>
    <message>
        <source>неверное число кадров</source>
        <translation>bad frame count</translation>
    </message>
    <message>
        <source>неверный кадр</source>
        <translation>bad frame</translation>
    </message>
    <message>
        <source>неверный байт кадра</source>
        <translation>bad frame byte</translation>
    </message>
    <message>
        <source>неверное время кадра</source>
        <translation>bad frame time</translation>
    </message>
    <message>
        <source>неверное число отсчётов</source>
        <translation>bad sample count</translation>
    </message>
    <message>
        <source>нет конца файла</source>
        <translation>no end of file</translation>
    </message>
    <message>
        <source>Файл остался под именем %1 (%2).</source>
        <translation>The file is still named %1 (%2).</translation>
    </message>
    <message>
        <source>Файл отложен под именем %1.</source>
        <translation>The file was set aside as %1.</translation>
    </message>
    <message>
        <source>Несохранённая запись прошлого запуска повреждена (%1) и не восстановлена. Она осталась в файле %2 (%3).</source>
        <translation>The unsaved recording of the last run is damaged (%1) and was not restored. It is still in the file %2 (%3).</translation>
    </message>
    <message>
        <source>Несохранённая запись прошлого запуска повреждена (%1) и не восстановлена. Она отложена в файл %2.</source>
        <translation>The unsaved recording of the last run is damaged (%1) and was not restored. It was set aside as the file %2.</translation>
    </message>
    <message>
        <source>%1 в %2</source>
        <translation>%1 at %2</translation>
    </message>
    <message>
        <source>все %1 целы</source>
        <translation>all %1 intact</translation>
    </message>
    <message>
        <source>целы %1, обрезано %2</source>
        <translation>%1 intact, %2 cut off</translation>
    </message>
    <message>
        <source>Найдена несохранённая запись, прочитанная %1, но файл обрывается (%2): %3, отметки и описание не сохранились. %4 Восстановить целые кадры?</source>
        <translation>Found an unsaved recording read on %1, but the file is cut short (%2): %3; the marks and the description are lost. %4 Restore the intact frames?</translation>
    </message>
    <message>
        <source>Найдена несохранённая запись, прочитанная %1: %2. Восстановить её?</source>
        <translation>Found an unsaved recording read on %1: %2. Restore it?</translation>
    </message>
    <message>
        <source>Автосохранение не записано: %1. Чтение продолжается, прежнее автосохранение цело.</source>
        <translation>Autosave not written: %1. Reading goes on; the previous autosave is intact.</translation>
    </message>
</context>
<context>
    <name>AutosaveOneFrame</name>
    <message>
        <source>%1 кадр</source>
        <translation>%1 frame</translation>
    </message>
</context>
<context>
    <name>Description</name>
    <message>
        <source>Автомобиль</source>
        <translation>Car</translation>
    </message>
    <message>
        <source>Модель: </source>
        <translation>Model: </translation>
    </message>
    <message>
        <source>Год:</source>
        <translation>Year:</translation>
    </message>
    <message>
        <source>Пробег:</source>
        <translation>Mileage:</translation>
    </message>
    <message>
        <source>Двигатель</source>
        <translation>Engine</translation>
    </message>
    <message>
        <source>Рядный</source>
        <translation>Inline</translation>
    </message>
    <message>
        <source>V-образный</source>
        <translation>V-type</translation>
    </message>
    <message>
        <source>Тип двигателя:</source>
        <translation>Engine type:</translation>
    </message>
    <message>
        <source>Число цилиндров:</source>
        <translation>Cylinders:</translation>
    </message>
    <message>
        <source>Трансмиссия</source>
        <translation>Transmission</translation>
    </message>
    <message>
        <source>АКПП</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>МКПП</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Передний</source>
        <translation>FWD</translation>
    </message>
    <message>
        <source>Задний</source>
        <translation>RWD</translation>
    </message>
    <message>
        <source>Полный</source>
        <translation>4WD</translation>
    </message>
    <message>
        <source>Модель:</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>КПП:</source>
        <translation>Gearbox:</translation>
    </message>
    <message>
        <source>Привод:</source>
        <translation>Drive:</translation>
    </message>
    <message>
        <source>Дополнительное описание:</source>
        <translation>Further description:</translation>
    </message>
    <message>
        <source>Причины проведения диагностики:</source>
        <translation>Reasons for the diagnosis:</translation>
    </message>
    <message>
        <source>Моя машина</source>
        <translation>My car</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Внимание!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Файл %1 уже существует. Заменить его?</source>
        <translation>The file %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>Заполните коментарии к данным!</source>
        <translation>Fill in the description of the data!</translation>
    </message>
    <message>
        <source>Коментарии не были заполнены!</source>
        <translation>The description was not filled in!</translation>
    </message>
    <message>
        <source>Экспорт в таблицу: %1</source>
        <translation>Exported to table: %1</translation>
    </message>
    <message>
        <source>Данные в: %1</source>
        <translation>Data saved to: %1</translation>
    </message>
    <message>
        <source>Ошибка записи в файл.</source>
        <translation>Error writing the file.</translation>
    </message>
    <message>
        <source>Файл %1 не сохранён: %2</source>
        <translation>File %1 not saved: %2</translation>
    </message>
    <message>
        <source>Файл %1 не загружен: %2</source>
        <translation>File %1 not loaded: %2</translation>
    </message>
    <message>
        <source>Файл %1 повреждён и не загружен: %2</source>
        <translation>File %1 is damaged and was not loaded: %2</translation>
    </message>
    <message>
        <source>Файл не этой программы</source>
        <translation>Not a file of this program</translation>
    </message>
    <message>
        <source>Данные из: %1</source>
        <translation>Data from: %1</translation>
    </message>
    <message>
        <source>Файл %1 загружен не полностью: %2</source>
        <translation>File %1 was not loaded in full: %2</translation>
    </message>
    <message>
        <source>Восстановлена несохранённая запись, кадров: %1</source>
        <translation>Unsaved recording restored, frames: %1</translation>
    </message>
    <message>
        <source>Фронтов чтения нет: сохранять нечего</source>
        <translation>No line edges from reading: nothing to save</translation>
    </message>
    <message>
        <source>Фронты линии</source>
        <translation>Line edges</translation>
    </message>
    <message>
        <source>Фронты чтения не сохранены. %1</source>
        <translation>Line edges not saved. %1</translation>
    </message>
    <message>
        <source>Фронты чтения в: %1</source>
        <translation>Line edges saved to: %1</translation>
    </message>
</context>
<context>
    <name>Plugins</name>
    <message>
        <source>не библиотека этой системы (%1)</source>
        <translation>not a library for this system (%1)</translation>
    </message>
    <message>
        <source>%1 за концом файла</source>
        <translation>%1 lies past the end of the file</translation>
    </message>
    <message>
        <source>%1 больше 64 МБ</source>
        <translation>%1 is larger than 64 MB</translation>
    </message>
    <message>
        <source>файл не читается</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>не библиотека (не файл ELF)</source>
        <translation>not a library (not an ELF file)</translation>
    </message>
    <message>
        <source>заголовок ELF обрезан</source>
        <translation>the ELF header is cut short</translation>
    </message>
    <message>
        <source>32-разрядная</source>
        <translation>32-bit</translation>
    </message>
    <message>
        <source>64-разрядная</source>
        <translation>64-bit</translation>
    </message>
    <message>
        <source>неизвестный класс ELF</source>
        <translation>unknown ELF class</translation>
    </message>
    <message>
        <source>другой порядок байтов</source>
        <translation>other byte order</translation>
    </message>
    <message>
        <source>другая версия ELF</source>
        <translation>other ELF version</translation>
    </message>
    <message>
        <source>не разделяемая библиотека</source>
        <translation>not a shared library</translation>
    </message>
    <message>
        <source>процессор %1</source>
        <translation>processor %1</translation>
    </message>
    <message>
        <source>нет заголовков секций</source>
        <translation>no section headers</translation>
    </message>
    <message>
        <source>заголовки секций повреждены</source>
        <translation>the section headers are damaged</translation>
    </message>
    <message>
        <source>заголовки секций за концом файла</source>
        <translation>the section headers lie past the end of the file</translation>
    </message>
    <message>
        <source>нет таблицы динамических символов</source>
        <translation>no dynamic symbol table</translation>
    </message>
    <message>
        <source>таблица динамических символов повреждена</source>
        <translation>the dynamic symbol table is damaged</translation>
    </message>
    <message>
        <source>нет таблицы имён динамических символов</source>
        <translation>no dynamic symbol name table</translation>
    </message>
    <message>
        <source>таблица динамических символов</source>
        <translation>the dynamic symbol table</translation>
    </message>
    <message>
        <source>таблица имён динамических символов</source>
        <translation>the dynamic symbol name table</translation>
    </message>
    <message>
        <source>таблица имён динамических символов повреждена</source>
        <translation>the dynamic symbol name table is damaged</translation>
    </message>
    <message>
        <source>имя символа за пределами таблицы имён</source>
        <translation>a symbol name lies outside the name table</translation>
    </message>
    <message>
        <source>не открывается: %1</source>
        <translation>cannot be opened: %1</translation>
    </message>
    <message>
        <source>не обычный файл</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>нет точки входа InitPlugin</source>
        <translation>no InitPlugin entry point</translation>
    </message>
    <message>
        <source>владелец файла — другой пользователь (uid %1)</source>
        <translation>the file belongs to another user (uid %1)</translation>
    </message>
    <message>
        <source>владелец папки — другой пользователь (uid %1)</source>
        <translation>the folder belongs to another user (uid %1)</translation>
    </message>
    <message>
        <source>владелец папки %1 — другой пользователь (uid %2)</source>
        <translation>the folder %1 belongs to another user (uid %2)</translation>
    </message>
    <message>
        <source>запись в файл разрешена не только владельцу (права %1)</source>
        <translation>others than the owner may write to the file (mode %1)</translation>
    </message>
    <message>
        <source>запись в папку разрешена не только владельцу (права %1)</source>
        <translation>others than the owner may write to the folder (mode %1)</translation>
    </message>
    <message>
        <source>запись в папку %1 разрешена не только владельцу (права %2)</source>
        <translation>others than the owner may write to the folder %1 (mode %2)</translation>
    </message>
    <message>
        <source>папка %1 не открывается: %2</source>
        <translation>the folder %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>файл с этим именем уже найден в папке %1</source>
        <translation>a file of this name was already found in the folder %1</translation>
    </message>
    <message>
        <source>не загружается: %1</source>
        <translation>cannot be loaded: %1</translation>
    </message>
    <message>
        <source>Ошибка %1</source>
        <translation>Error in %1</translation>
    </message>
    <message>
        <source>Ошибка загрузки ! (%1)</source>
        <translation>Loading failed! (%1)</translation>
    </message>
    <message>
        <source>Ошибка загрузки !</source>
        <translation>Loading failed!</translation>
    </message>
    <message>
        <source>Ошибка модуля: %1</source>
        <translation>Plug-in error: %1</translation>
    </message>
</context>
<context>
    <name>RecordFile</name>
    <message>
        <source>строка %1: ожидалось %2, а в строке %3</source>
        <translation>line %1: expected %2, but the line holds %3</translation>
    </message>
    <message>
        <source>пусто</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>строка %1: длина %2 байт, а ожидалось %3</source>
        <translation>line %1: %2 bytes long, but expected %3</translation>
    </message>
    <message>
        <source>байт %1 кадра %2 из %3 (число 0..255)</source>
        <translation>byte %1 of frame %2 of %3 (a number 0..255)</translation>
    </message>
    <message>
        <source>флаг 0 или 1 кадра %1 из %2</source>
        <translation>flag 0 or 1 of frame %1 of %2</translation>
    </message>
    <message>
        <source>время кадра %1 из %2 (часы:минуты:секунды)</source>
        <translation>time of frame %1 of %2 (hours:minutes:seconds)</translation>
    </message>
    <message>
        <source>число кадров 1..%1</source>
        <translation>frame count 1..%1</translation>
    </message>
    <message>
        <source>строка %1: здесь начинается ещё один кадр, а в строке 2 указано кадров: %2</source>
        <translation>line %1: one more frame starts here, but line 2 gives the frame count as %2</translation>
    </message>
    <message>
        <source>файл обрывается на строке %1: %2</source>
        <translation>the file ends at line %1: %2</translation>
    </message>
    <message>
        <source>число строк текста минус один (-1 для пустого текста)</source>
        <translation>the text&apos;s line count minus one (-1 for an empty text)</translation>
    </message>
    <message>
        <source>описание неполное</source>
        <translation>the description is incomplete</translation>
    </message>
    <message>
        <source>строка %1: после описания ожидался конец файла (число строк текста или число кадров не совпадает с содержимым)</source>
        <translation>line %1: the end of the file was expected after the description (a text&apos;s line count or the frame count does not match the contents)</translation>
    </message>
    <message>
        <source>поле «%1»: %2</source>
        <translation>field “%1”: %2</translation>
    </message>
    <message>
        <source>Автомобиль: Модель</source>
        <translation>Car: Model</translation>
    </message>
    <message>
        <source>Автомобиль: Год</source>
        <translation>Car: Year</translation>
    </message>
    <message>
        <source>Автомобиль: Пробег</source>
        <translation>Car: Mileage</translation>
    </message>
    <message>
        <source>Двигатель: Модель</source>
        <translation>Engine: Model</translation>
    </message>
    <message>
        <source>Двигатель: Тип двигателя</source>
        <translation>Engine: Engine type</translation>
    </message>
    <message>
        <source>Двигатель: Число цилиндров</source>
        <translation>Engine: Cylinders</translation>
    </message>
    <message>
        <source>Трансмиссия: Модель</source>
        <translation>Transmission: Model</translation>
    </message>
    <message>
        <source>Трансмиссия: КПП</source>
        <translation>Transmission: Gearbox</translation>
    </message>
    <message>
        <source>Трансмиссия: Привод</source>
        <translation>Transmission: Drive</translation>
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
        <source>Отсчёт №%1</source>
        <translation>Sample %1</translation>
    </message>
    <message>
        <source>отсчёты и описание неполные</source>
        <translation>the samples and the description are incomplete</translation>
    </message>
    <message>
        <source>закладки и описание неполные</source>
        <translation>the bookmarks and the description are incomplete</translation>
    </message>
    <message>
        <source>последняя строка файла (%1) не закончена: описание может быть неполным</source>
        <translation>the last line of the file (%1) is not finished: the description may be incomplete</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>не целое число</source>
        <translation>not a whole number</translation>
    </message>
    <message>
        <source>вне допустимых значений от %1 до %2</source>
        <translation>outside the allowed range %1 to %2</translation>
    </message>
    <message>
        <source>%1=%2: %3, взято %4</source>
        <translation>%1=%2: %3, %4 taken</translation>
    </message>
    <message>
        <source>в [Main] нет Version</source>
        <translation>no Version in [Main]</translation>
    </message>
    <message>
        <source>Version в [Main] не целое число</source>
        <translation>Version in [Main] is not a whole number</translation>
    </message>
    <message>
        <source>версия файла %1 старше %2</source>
        <translation>file version %1 is older than %2</translation>
    </message>
    <message>
        <source>раздел [%1] не читается: %2 (файл старого образца), взяты значения по умолчанию</source>
        <translation>section [%1] is not read: %2 (an old-style file), defaults taken</translation>
    </message>
    <message>
        <source>не из допустимых значений %1</source>
        <translation>not one of the allowed values %1</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Стандартные для двигателя</source>
        <translation>Engine presets</translation>
    </message>
    <message>
        <source>Свои настройки</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Измеритель на впуске</source>
        <translation>Intake sensor</translation>
    </message>
    <message>
        <source>MAP, кПа</source>
        <translation>MAP, kPa</translation>
    </message>
    <message>
        <source>MAP, мм.рт.ст.</source>
        <translation>MAP, mmHg</translation>
    </message>
    <message>
        <source>MAP-Turbo, кПа</source>
        <translation>MAP-Turbo, kPa</translation>
    </message>
    <message>
        <source>MAP-Turbo, мм.рт.ст.</source>
        <translation>MAP-Turbo, mmHg</translation>
    </message>
    <message>
        <source>MAF, г/сек.</source>
        <translation>MAF, g/s</translation>
    </message>
    <message>
        <source>VAF, В</source>
        <translation>VAF, V</translation>
    </message>
    <message>
        <source>Клапан холостого хода</source>
        <translation>Idle air valve</translation>
    </message>
    <message>
        <source>% от 255</source>
        <translation>% of 255</translation>
    </message>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Температурная зависимость</source>
        <translation>Temperature curve</translation>
    </message>
    <message>
        <source>Прямая</source>
        <translation>Direct</translation>
    </message>
    <message>
        <source>Обратная</source>
        <translation>Inverse</translation>
    </message>
    <message>
        <source>Дроссельная заслонка</source>
        <translation>Throttle</translation>
    </message>
    <message>
        <source>Градусы (Град.)</source>
        <translation>Degrees (deg)</translation>
    </message>
    <message>
        <source>Проценты (%)</source>
        <translation>Percent (%)</translation>
    </message>
    <message>
        <source>Показатель коррекции</source>
        <translation>Fuel trim</translation>
    </message>
    <message>
        <source>Вольты (В)</source>
        <translation>Volts (V)</translation>
    </message>
    <message>
        <source>Производительность форсунки      гр/15сек</source>
        <translation>Injector flow      g/15 s</translation>
    </message>
    <message>
        <source>Неверная производительность форсунок</source>
        <translation>Invalid injector flow</translation>
    </message>
    <message>
        <source>Количество форсунок     шт</source>
        <translation>Number of injectors</translation>
    </message>
    <message>
        <source>Неверное количество форсунок</source>
        <translation>Invalid number of injectors</translation>
    </message>
    <message>
        <source>Форсунки работают     раз за 2 об. коленвала</source>
        <translation>Injections     per 2 crank turns</translation>
    </message>
    <message>
        <source>Неверная частота работы форсунок</source>
        <translation>Invalid injection rate</translation>
    </message>
    <message>
        <source>ОK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Настройка единиц измерений</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>Настройка приёма</source>
        <translation>Reception</translation>
    </message>
    <message>
        <source>Инверсный адаптер</source>
        <translation>Inverting adapter</translation>
    </message>
    <message>
        <source>Напряжение лог.1 на DTR</source>
        <translation>Logic 1 voltage on DTR</translation>
    </message>
    <message>
        <source>Пониженная загрузка ЦП</source>
        <translation>Lower CPU load</translation>
    </message>
    <message>
        <source>Дополнительные настройки</source>
        <translation>More settings</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>по системе</source>
        <translation>system default</translation>
    </message>
    <message>
        <source>(со следующего запуска)</source>
        <translation>(from the next start)</translation>
    </message>
    <message>
        <source>Для расчёта ОРИЕНТИРОВОЧНОГО расхода</source>
        <translation>For an ESTIMATE of fuel use</translation>
    </message>
    <message>
        <source>Запуск</source>
        <translation>Start-up</translation>
    </message>
    <message>
        <source>Только один экземпляр программы при запуске</source>
        <translation>Run only one copy of the program</translation>
    </message>
</context>
</TS>
