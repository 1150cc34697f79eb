// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_commands.h"

#include <charconv>
#include <cstdlib>
#include <ios>
#include <istream>
#include <ostream>
#include <sstream>

#include "capture/edge_list.h"
#include "capture/frame_decoder.h"
#include "capture/port_opener.h"
#include "capture/raw_frames.h"
#include "cli/plugins_command.h"
#include "cli/ports_command.h"
#include "cli/record_command.h"
#include "cli/timing_check_command.h"
#include "files/record_file.h"
#include "files/settings.h"
#include "files/table_export.h"
#include "graph/graph_series.h"
#include "params/conversions.h"
#include "params/unit_settings.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/settings_path.h"
#include "platform/translation.h"
#include "record/recording.h"
#include "views/frame_sheet.h"

#ifdef KESTROVIN_WITH_PLOT
#include <QBuffer>

#include "cli/report_command.h"
#include "graph/graph_compare.h"
#include "graph/plot_picture.h"
#endif

namespace kestrovin::cli {
namespace {

// The text of --help, one piece per command, each translated whole.
std::string HelpText() {
    std::string text;
    text += Tr("CliHelp",
               "kestrovin-cli — консольный спутник программы Kestrovin\n"
               "\n"
               "Команды:\n");
    text += Tr("CliHelp",
               "  kestrovin-cli sheet (--frames ФАЙЛ.csv | --record ФАЙЛ.kvr) [--set КЛЮЧ=ЗНАЧЕНИЕ]...\n"
               "      Читает кадры (строка заголовка, если есть, затем по кадру в строке: b1;...;b12),\n"
               "      записывает их в память кадров и печатает для каждого кадра k и строки\n"
               "      r = 0..27 таблицы строку «k<TAB>r<TAB>название<TAB>значение».\n"
               "      --set задаёт единицы и константы расхода: Vozduh (1-6), Temperature (1-2),\n"
               "      KHH (1-2), DZ (1-2), Korr (1-2), PrFors, KolFors, ChastFors.\n"
               "      Без --set: Vozduh=1 Temperature=1 KHH=1 DZ=1 Korr=1 PrFors=55 KolFors=4 ChastFors=1.\n"
               "      С --record берёт кадры из файла записи программы; --settings ФАЙЛ.ini берёт\n"
               "      единицы и константы расхода из файла настроек (--set после него уточняет);\n"
               "      о каждом значении файла, которое не принято (не число, вне допустимых, файл\n"
               "      без версии), — предупреждение «ФАЙЛ:СТРОКА: ...», берётся значение по умолчанию.\n");
    text += Tr("CliHelp",
               "  kestrovin-cli graph (--frames ФАЙЛ.csv | --record ФАЙЛ.kvr) [--settings ФАЙЛ.ini] [--set КЛЮЧ=ЗНАЧЕНИЕ]... ПАРАМЕТР\n"
               "      Шкала и точки графика параметра 1..22: сначала «scale<TAB>ВЕРХ<TAB>СЕРЕДИНА<TAB>НИЗ»\n"
               "      («scale<TAB>-», если у параметра при этих единицах нет шкалы), затем для каждого\n"
               "      кадра k «k<TAB>СТРОКА<TAB>ЗНАЧЕНИЕ»: строка точки в пикселях (0 — верх графика,\n"
               "      200 — низ, может выходить за них) и текст значения окна графиков; «-» — нет.\n");
    text += Tr("CliHelp",
               "  kestrovin-cli plot (--frames ФАЙЛ.csv | --record ФАЙЛ.kvr) [--settings ФАЙЛ.ini] [--set КЛЮЧ=ЗНАЧЕНИЕ]...\n"
               "                    [--series P1,P2,...] [--start A] [--length N] [--marker P]\n"
               "                    [--compare ДРУГОЙ.kvr [--shift S]] --out ФАЙЛ.png\n"
               "      Рисует поле графиков 601 x 201 точно как окно «Графики»: параметры серий 1..6\n"
               "      (по умолчанию — из настроек), цвета из настроек, окно с кадра A (1) длиной N\n"
               "      (все кадры), маркер на смещении P (0). Дисплей не нужен. С --compare под\n"
               "      кривыми — пунктиром те же параметры второй записи, сдвинутой на S кадров\n"
               "      (0: начала вместе; S > 0 — вторая начинается на S кадров позже).\n");
    text += Tr("CliHelp",
               "  kestrovin-cli report ФАЙЛ.kvr --out ОТЧЁТ.html|ОТЧЁТ.pdf [--settings ФАЙЛ.ini] [--set КЛЮЧ=ЗНАЧЕНИЕ]...\n"
               "      Отчёт о поездке по файлу записи: автомобиль, поездка в целом, графики,\n"
               "      наблюдения и пороги, по которым они сделаны. ОТЧЁТ.html — один файл с\n"
               "      рисунками внутри, ОТЧЁТ.pdf — для печати на A4. Единицы — из настроек\n"
               "      (--settings, --set, как у sheet). Дисплей не нужен. Файл записи, который\n"
               "      не читается, или другое расширение ОТЧЁТА: код выхода 2, отчёт не пишется.\n");
    text += Tr("CliHelp",
               "  kestrovin-cli export ФАЙЛ.kvr ВЫХОД.csv\n"
               "      Выгружает файл записи в таблицу для электронных таблиц (Windows-1251, «;»).\n");
    text += Tr("CliHelp",
               "  kestrovin-cli decode\n"
               "      Читает со стандартного ввода списки фронтов, по списку в строке: пары\n"
               "      «уровень:такты» через пробел (пустая строка — пустой список), и печатает\n"
               "      по строке на список: «good<TAB>ИДЕНТИФИКАТОР<TAB>B1 ... B12», «bad» или\n"
               "      «ignored» (список длиннее 2970 байт).\n");
    text += Tr("CliHelp",
               "  kestrovin-cli record ПОРТ [--frames N] [--out ФАЙЛ.kvr|ФАЙЛ.csv] [--edges ФАЙЛ.edges]\n"
               "      Читает порт (COM1..COM50 или номер; COM50 — встроенный симулятор ЭБУ) и\n"
               "      печатает по строке на кадр: номер, время и десять значений с единицами,\n"
               "      «bad» для ошибочного кадра. Первая строка «# ПОРТ: устройство, способ\n"
               "      ожидания». Останавливается по Ctrl-C, SIGTERM, SIGHUP, закрытому выводу или\n"
               "      после N верных кадров; с --out после каждого кадра переписывает файл целиком:\n"
               "      ФАЙЛ.kvr — файл записи программы (описание машины по умолчанию, до 2000\n"
               "      кадров; следующие идут в ФАЙЛ-2.kvr, ФАЙЛ-3.kvr, ...), иначе — таблица кадров\n"
               "      в формате sheet --frames. Файл, который нельзя создать, отвергается до чтения\n"
               "      (код выхода 2). С --edges пишет каждое увиденное изменение линии (и в\n"
               "      ошибочных кадрах) в файл изменений: строка «# ПОРТ, начало ДАТА ВРЕМЯ», затем\n"
               "      «ВРЕМЯ УРОВЕНЬ [ПРОПУЩЕНО]» — время в секундах (до 9 знаков после точки),\n"
               "      уровень линии после изменения (0 или 1) и число пропущенных перед ним\n"
               "      изменений; дописывается после каждого списка фронтов. Файл, который нельзя\n"
               "      создать, отвергается до чтения (код выхода 2). Симулятор настраивается\n"
               "      переменной KESTROVIN_SIMULATOR (replay=ФАЙЛ.csv,jitter=мс,latency=мс,bad=доля;\n"
               "      edges=ФАЙЛ.edges проигрывает файл изменений, clock=virtual — без ожидания,\n"
               "      loop=0 — до последнего изменения; неисправности линии gauss=мс,rise=мс,\n"
               "      shift=мс,drift=%,glitch=доля,lose=доля; остальные параметры — в README).\n");
    text += Tr("CliHelp",
               "  kestrovin-cli timing-check ПОРТ\n"
               "      Проверка производительности на порту (как в программе, COM50 — симулятор):\n"
               "      секунду отмечает каждую миллисекунду и печатает текст результата, затем\n"
               "      строку с опозданием отметок в мс: медиана, 99-й процентиль, максимум.\n");
    text += Tr("CliHelp",
               "  kestrovin-cli ports\n"
               "      Печатает список портов, как его показывает окно, ничего не открывая: по\n"
               "      строке на порт «COMn<TAB>УСТРОЙСТВО<TAB>ИЗДЕЛИЕ<TAB>ДОСТУП», где ИЗДЕЛИЕ —\n"
               "      название USB-адаптера (или пусто), ДОСТУП — ok, no-permission (нет прав:\n"
               "      sudo usermod -aG dialout $USER, затем войти в систему заново) или missing.\n");
    text += Tr("CliHelp",
               "  kestrovin-cli plugins [ПАПКА]\n"
               "      Ищет подключаемые модули (*.so), как программа при запуске (или только в\n"
               "      ПАПКЕ), и печатает по строке на файл: loaded с пунктами меню, skipped с\n"
               "      причиной или ошибку, на которой программа прекратила бы поиск.\n");
    text += Tr("CliHelp",
               "  kestrovin-cli --help\n"
               "      Эта справка.\n");
    text += Tr("CliHelp",
               "\n"
               "Десятичный разделитель и формат времени берутся из настроек языка (LANG, LC_ALL).\n"
               "Ошибка во входных данных: сообщение с именем файла и строкой, код выхода 2.\n"
               "Порт не открывается (нет прав, занят другой программой, нет устройства): код выхода 3.\n");
    return text;
}

// Thrown anywhere below Run and caught only at its end: the message goes to err with the program
// prefix and the exit code is 2.
struct UsageError {
    std::string message;
};

// Splits at the first '=', so "Korr=1=2" has key Korr and value "1=2", which fails the integer
// parse. Keys match exactly and case-sensitively. No range is checked here: "PrFors=55" sets
// PrFors to 55.
void SetUnitKey(UnitSettings& units, const std::string& assignment) {
    const std::size_t eq = assignment.find('=');
    if (eq == std::string::npos) throw UsageError{Fill(Tr("Cli", "--set ожидает КЛЮЧ=ЗНАЧЕНИЕ, получено «%1»"), {assignment})};
    const std::string key = assignment.substr(0, eq);
    int value = 0;
    if (!ParseIniInteger(assignment.substr(eq + 1), value))
        throw UsageError{Fill(Tr("Cli", "значение ключа %1 не является целым числом: «%2»"), {key, assignment.substr(eq + 1)})};
    struct Key {
        const char* name;
        int UnitSettings::*field;
    };
    // Pointers to members let one loop set whichever field the key names.
    static constexpr Key kKeys[] = {
        {"Vozduh", &UnitSettings::Vozduh}, {"Temperature", &UnitSettings::Temperature}, {"KHH", &UnitSettings::KHH},
        {"DZ", &UnitSettings::DZ},         {"Korr", &UnitSettings::Korr},               {"PrFors", &UnitSettings::PrFors},
        {"KolFors", &UnitSettings::KolFors}, {"ChastFors", &UnitSettings::ChastFors},
    };
    for (const Key& known : kKeys) {
        if (key == known.name) {
            units.*known.field = value;
            return;
        }
    }
    throw UsageError{Fill(Tr("Cli", "неизвестный ключ --set: %1"), {key})};
}

// Reads a whole input file; UsageError names the file and the reason.
std::string ReadInput(const std::string& path) {
    std::string bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, &why)) throw UsageError{path + ": " + why};
    return bytes;
}

// Loads a record file into the store; UsageError names the file when it is not one.
void LoadRecordInto(const std::string& path, FrameStore& store, std::ostream& err, RecordingExtras* extras = nullptr) {
    const std::string bytes = ReadInput(path);
    // An empty file is refused before the record reader sees it, with its own message.
    if (bytes.empty()) throw UsageError{Fill(Tr("Cli", "%1: файл пуст, в нём нет записи"), {path})};
    const RecordLoad load = ReadRecordFile(bytes);
    if (load.status == RecordLoad::Status::NotOurs) throw UsageError{Fill(Tr("Cli", "%1: Файл не этой программы"), {path})};
    if (load.status == RecordLoad::Status::Damaged) throw UsageError{path + ": " + load.error};
    // A warning does not stop the load: it is printed and the recording still goes into the store.
    if (!load.warning.empty()) err << "kestrovin-cli: " << path << ": " << load.warning << '\n';
    PutIntoStore(load.recording, store);
    // Only callers that want more than frames pass extras. Bookmarks are copied only when the file
    // has them, so otherwise extras keeps its own.
    if (extras != nullptr) {
        extras->samples = load.recording.samples;
        if (load.recording.bookmarks) extras->bookmarks = *load.recording.bookmarks;
        extras->description = load.recording.description;
    }
}

// Takes exactly the command and two paths. A failed write becomes a usage error, so it exits with
// 2 like bad input.
int Export(const std::vector<std::string>& args, std::ostream& err, const LocaleFormat& locale) {
    if (args.size() != 3) throw UsageError{Tr("Cli", "команда export ожидает ФАЙЛ.kvr ВЫХОД.csv")};
    FrameStore store;
    RecordingExtras extras;
    LoadRecordInto(args[1], store, err, &extras);
    try {
        WriteFileAtomically(args[2], WriteTableExport(store, extras.samples, extras.description.additional, locale));
    } catch (const std::exception& error) {
        throw UsageError{error.what()};
    }
    return 0;
}

void PrintSheets(const FrameStore& store, const UnitSettings& units, const LocaleFormat& locale, std::ostream& out) {
    // Starts at 0 and is the one variable handed to every frame's BuildFrameSheet, from frame 1
    // on.
    double last_coolant = 0;
    for (int k = 1; k <= store.frame_count(); ++k) {
        const FrameSheet sheet = BuildFrameSheet(store, k, units, locale, last_coolant);
        for (int r = 0; r < kSheetRows; ++r)
            out << k << '\t' << r << '\t' << sheet[static_cast<std::size_t>(r)].name << '\t'
                << sheet[static_cast<std::size_t>(r)].value << '\n';
    }
}

// Where the frames come from and which settings apply: the options that
// sheet, graph and plot share.
struct FrameSource {
    std::string frames_path;
    std::string record_path;
    Settings settings;
};

// Takes args[i] (and its value) when it is a source option; false otherwise.
// Each value a settings file gives that is not taken is a warning naming its line.
bool TakeSourceOption(const std::vector<std::string>& args, std::size_t& i, FrameSource& source, std::ostream& err) {
    // Every source option takes a value. As the last argument it is not taken, and the caller
    // reports it as unknown or incomplete: "sheet --frames" alone is refused.
    if (i + 1 >= args.size()) return false;
    if (args[i] == "--frames") {
        source.frames_path = args[++i];
    } else if (args[i] == "--record") {
        source.record_path = args[++i];
    } else if (args[i] == "--settings") {
        const std::string path = args[++i];
        // Read first so a path that cannot be read is a usage error. The same text lets
        // PlaceIgnoredSettings find the line of each refused value.
        const std::string text = ReadInput(path);  // refuses what the settings file may not be
        std::vector<IgnoredSetting> ignored;
        ReadSettings(*OpenIniFile(path), source.settings, nullptr, nullptr, &ignored);
        PlaceIgnoredSettings(text, ignored);
        for (const IgnoredSetting& item : ignored) {
            err << "kestrovin-cli: " << path;
            // A line of 0 means the value has no line of its own, and only the path is printed.
            if (item.line > 0) err << ':' << item.line;
            err << ": " << item.reason << '\n';
        }
    } else if (args[i] == "--set") {
        // Options are taken in the order given, so a --set written after --settings applies on top
        // of the file's units.
        SetUnitKey(source.settings.units, args[++i]);
    } else {
        return false;
    }
    return true;
}

// Fills the store from the record file or the raw-frame table, as reading would.
void FillStore(const FrameSource& source, const std::string& command, FrameStore& store, std::ostream& err) {
    // Exactly one of the two: both given, or neither, is the same usage error.
    if (source.frames_path.empty() == source.record_path.empty())
        throw UsageError{Fill(Tr("Cli", "команде %1 нужен --frames ФАЙЛ.csv или --record ФАЙЛ.kvr (одно из двух)"), {command})};
    if (!source.record_path.empty()) {
        LoadRecordInto(source.record_path, store, err);
        return;
    }
    const std::string text = ReadInput(source.frames_path);
    std::vector<FrameBytes> frames;
    try {
        frames = ParseRawFrames(text);
    } catch (const RawFramesError& error) {
        throw UsageError{source.frames_path + ":" + std::to_string(error.line()) + ": " + error.what()};
    }
    // Frames past the store's capacity are dropped with a warning, and the rest are still used.
    if (frames.size() > static_cast<std::size_t>(kStoreCapacity)) {
        err << "kestrovin-cli: "
            << Fill(Tr("Cli", "%1: %2 кадров, в память помещаются первые %3"),
                    {source.frames_path, std::to_string(frames.size()), std::to_string(kStoreCapacity)})
            << '\n';
        frames.resize(kStoreCapacity);
    }

    // Frames go in through Recording as in the program: each one is made into `current`, then
    // appended, so the store gets what reading would have put there.
    Frame current;
    SilentDialogs dialogs;
    Recording recording(store, current, dialogs);  // no views, no reading run
    recording.ClearRecording();
    for (const FrameBytes& bytes : frames) {
        current = MakeFrame(bytes);
        recording.AppendFrame();
    }
}

int Sheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const LocaleFormat& locale) {
    FrameSource source;
    // Each argument after the command must be a source option with its value; anything else stops
    // the command.
    for (std::size_t i = 1; i < args.size(); ++i)
        if (!TakeSourceOption(args, i, source, err))
            throw UsageError{Fill(Tr("Cli", "неизвестный или неполный параметр команды sheet: %1"), {args[i]})};
    FrameStore store;
    FillStore(source, "sheet", store, err);
    PrintSheets(store, source.settings.units, locale, out);
    return 0;
}

int WholeNumber(const std::string& text, const std::string& option) {
    int value = 0;
    if (!ParseIniInteger(text, value)) throw UsageError{Fill(Tr("Cli", "%1 ожидает целое число, получено «%2»"), {option, text})};
    return value;
}

int Graph(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const LocaleFormat& locale) {
    FrameSource source;
    int parameter = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (TakeSourceOption(args, i, source, err)) continue;
        // One positional number is allowed. A second one, or any unknown option starting with
        // "--", is refused.
        if (parameter != 0 || args[i].starts_with("--"))
            throw UsageError{Fill(Tr("Cli", "неизвестный или неполный параметр команды graph: %1"), {args[i]})};
        parameter = WholeNumber(args[i], Tr("Cli", "ПАРАМЕТР"));
        if (parameter < 1 || parameter > kParameterCount)
            throw UsageError{Fill(Tr("Cli", "номер параметра должен быть от 1 до 22, получено %1"), {args[i]})};
    }
    // A given 0 fails the range check above, so 0 here only means no number was given.
    if (parameter == 0) throw UsageError{Tr("Cli", "команде graph нужен номер параметра 1..22")};
    FrameStore store;
    FillStore(source, "graph", store, err);
    const UnitSettings& units = source.settings.units;
    // Without a scale, every frame's row column is "-", though its value text is still printed.
    const std::optional<SeriesScale> scale = ScaleOf(parameter, units);
    if (scale)
        out << "scale\t" << scale->top << '\t' << scale->middle << '\t' << scale->bottom << '\n';
    else
        out << "scale\t-\n";
    for (int k = 1; k <= store.frame_count(); ++k) {
        const StoredFrame& frame = store.frame(k);
        // The main window has just drawn frame k: its coolant temperature is the last one drawn.
        const double last_coolant = ShownCoolantTemperature(BytesOf(frame), units, locale.decimal_separator);
        const std::optional<std::string> value =
            SeriesValueText(parameter, frame, units, last_coolant, locale.decimal_separator);
        out << k << '\t';
        if (scale)
            out << PointRow(parameter, frame, units);
        else
            out << '-';
        out << '\t' << (value ? *value : "-") << '\n';
    }
    return 0;
}

#ifdef KESTROVIN_WITH_PLOT
// The parameters of "--series 1,3,5": one to six numbers of 1..22.
std::vector<int> SeriesOption(const std::string& value) {
    std::vector<int> series;
    std::size_t from = 0;
    // Splits on commas, with the last piece running to the end. For "1,3,5" the pieces are "1",
    // "3", "5", and `from` ends at 6, past the size of 5. An empty piece goes to WholeNumber like
    // any other.
    while (from <= value.size()) {
        // find gives npos after the last comma, and min turns that into the end of the string.
        const std::size_t comma = std::min(value.find(',', from), value.size());
        const int parameter = WholeNumber(value.substr(from, comma - from), "--series");
        if (parameter < 1 || parameter > kParameterCount)
            throw UsageError{Fill(Tr("Cli", "--series: номер параметра должен быть от 1 до 22, получено %1"),
                                  {value.substr(from, comma - from)})};
        series.push_back(parameter);
        from = comma + 1;
    }
    // The count is checked after every piece is parsed, so a bad number is reported even in a list
    // that is also too long.
    if (series.size() > static_cast<std::size_t>(kSeriesCount)) throw UsageError{Tr("Cli", "--series: не больше шести параметров")};
    return series;
}

// The PNG is encoded in memory so that WriteFileAtomically writes the whole file in one step.
std::string PngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

// The options of plot.
struct PlotOptions {
    FrameSource source;
    std::optional<std::vector<int>> series;
    std::optional<int> start, length;
    int marker = 0;
    std::string out_path;
    std::string compare_path;  // the second recording, drawn dashed under the curves
    std::optional<int> shift;
};

PlotOptions ReadPlotOptions(const std::vector<std::string>& args, std::ostream& err) {
    PlotOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (TakeSourceOption(args, i, options.source, err)) continue;
        // Source options are taken first. Every other plot option needs a value, so one left last
        // is refused here.
        if (i + 1 >= args.size()) throw UsageError{Fill(Tr("Cli", "неизвестный или неполный параметр команды plot: %1"), {args[i]})};
        const std::string& option = args[i];
        const std::string& value = args[++i];
        if (option == "--series") {
            options.series = SeriesOption(value);
        } else if (option == "--start") {
            options.start = WholeNumber(value, option);
        } else if (option == "--length") {
            options.length = WholeNumber(value, option);
        } else if (option == "--marker") {
            options.marker = WholeNumber(value, option);
        } else if (option == "--out") {
            options.out_path = value;
        } else if (option == "--compare") {
            options.compare_path = value;
        } else if (option == "--shift") {
            options.shift = WholeNumber(value, option);
        } else {
            throw UsageError{Fill(Tr("Cli", "неизвестный параметр команды plot: %1"), {option})};
        }
    }
    if (options.out_path.empty()) throw UsageError{Tr("Cli", "команде plot нужен --out ФАЙЛ.png")};
    // --shift alone has nothing to shift and is refused.
    if (options.shift && options.compare_path.empty()) throw UsageError{Tr("Cli", "--shift задаётся только вместе с --compare")};
    return options;
}

int Plot(const std::vector<std::string>& args, std::ostream& err) {
    PlotOptions options = ReadPlotOptions(args, err);
    const FrameSource& source = options.source;
    std::optional<std::vector<int>>& series = options.series;
    const int marker = options.marker;
    FrameStore store;
    FillStore(source, "plot", store, err);
    // The second recording is refused as --record refuses a file, before anything is written.
    std::vector<StoredFrame> other;
    // The compared file is loaded before any option is checked against the frames, so an
    // unreadable one fails first and no PNG is written.
    if (!options.compare_path.empty()) {
        FrameStore compared;
        LoadRecordInto(options.compare_path, compared, err);
        other.assign(compared.frames().begin(), compared.frames().end());
    }
    // The defaults are the whole recording from frame 1. With m = 100 and n = 30, --start may be
    // 1..71 and --marker 0..29. An empty store has m = 0, so n = 0 fails the --length check.
    const int m = store.frame_count();
    const int n = options.length.value_or(m);
    const int a = options.start.value_or(1);
    if (n < 1 || n > m) throw UsageError{Fill(Tr("Cli", "--length: от 1 до %1 кадров"), {std::to_string(m)})};
    if (a < 1 || a > m - n + 1) throw UsageError{Fill(Tr("Cli", "--start: от 1 до %1"), {std::to_string(m - n + 1)})};
    if (marker < 0 || marker > n - 1) throw UsageError{Fill(Tr("Cli", "--marker: от 0 до %1"), {std::to_string(n - 1)})};
    // Without --series, the six chart choices from the settings are used, mapped to parameter
    // numbers. A 0 marks an empty slot and is skipped below.
    if (!series) {
        series.emplace();
        for (int choice : source.settings.Grafik) series->push_back(ParameterOfEntry(SelectionOfChoice(choice)));
    }
    std::vector<PlotCurve> curves;
    std::vector<ComparedCurve> compared;
    for (std::size_t s = 0; s < series->size(); ++s) {
        const int parameter = (*series)[s];
        if (parameter == 0) continue;
        // The colour follows the slot index, so a series keeps its slot's colour even when an
        // earlier slot is empty.
        const WindowsColour colour = source.settings.col[s];
        std::optional<std::vector<int>> rows = SeriesRows(parameter, store, a, n, source.settings.units);
        // A parameter with no rows over this window adds no curve, but its compared curve can
        // still be drawn.
        if (rows) curves.push_back({colour, std::move(*rows)});
        // As the window: one compared curve per series, when the window spans two frames or more.
        if (other.empty() || n < 2) continue;
        // The compared curve is taken over the same window a..a+n-1, shifted by S frames (0 by
        // default), from the second recording's frames.
        auto other_rows = ComparedRows(parameter, other, a, n, options.shift.value_or(0), source.settings.units);
        if (other_rows) compared.push_back({colour, std::move(*other_rows)});
    }
    const QImage plot =
        RenderPlot({source.settings.fon, source.settings.axes, source.settings.marker}, compared, curves, n, marker);
    try {
        WriteFileAtomically(options.out_path, PngBytes(plot));
    } catch (const std::exception& error) {
        throw UsageError{error.what()};
    }
    return 0;
}

// kestrovin-cli report FILE.kvr --out REPORT.html|REPORT.pdf [--settings FILE.ini] [--set KEY=VALUE]...
int Report(const std::vector<std::string>& args, std::ostream& err, const LocaleFormat& locale) {
    FrameSource source;
    std::string record_path;
    std::string out_path;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // --frames is refused before TakeSourceOption could accept it, because a report needs a
        // record file.
        if (args[i] == "--frames") throw UsageError{Tr("Cli", "команде report нужен файл записи ФАЙЛ.kvr, а не таблица кадров")};
        if (TakeSourceOption(args, i, source, err)) continue;
        // "--out" given last falls through to the check below and is reported as unknown or
        // incomplete.
        if (args[i] == "--out" && i + 1 < args.size()) {
            out_path = args[++i];
            continue;
        }
        // One positional record path at most; a second one, or an unknown option, is refused.
        if (args[i].starts_with("--") || !record_path.empty())
            throw UsageError{Fill(Tr("Cli", "неизвестный или неполный параметр команды report: %1"), {args[i]})};
        record_path = args[i];
    }
    if (out_path.empty()) throw UsageError{Tr("Cli", "команде report нужен --out ОТЧЁТ.html или ОТЧЁТ.pdf")};
    // The format comes from the extension and is checked before the record is read, so a wrong
    // extension exits with 2 without loading anything.
    const std::optional<ReportFormat> format = ReportFormatOf(out_path);
    if (!format) throw UsageError{Fill(Tr("Cli", "%1: отчёт пишется в файл .html, .htm или .pdf"), {out_path})};
    if (!source.record_path.empty() && !record_path.empty())
        throw UsageError{Fill(Tr("Cli", "команде report нужен один файл записи, получено два: %1 и %2"), {record_path, source.record_path})};
    if (record_path.empty()) record_path = source.record_path;
    if (record_path.empty()) throw UsageError{Tr("Cli", "команде report нужен файл записи ФАЙЛ.kvr")};

    FrameStore store;
    RecordingExtras extras;
    LoadRecordInto(record_path, store, err, &extras);
    // A record that loads but holds no frames gives no report.
    if (store.frame_count() < 1) throw UsageError{Fill(Tr("Cli", "%1: в файле нет кадров"), {record_path})};
    DriveInput input;
    input.frames = store.frames();
    input.description = extras.description;
    input.units = source.settings.units;
    input.locale = locale;
    // Only the short name of the record file goes into the report.
    input.source = ShortFileName(record_path);
    try {
        WriteDriveReport(input, *format, out_path);
    } catch (const std::exception& error) {
        throw UsageError{error.what()};
    }
    return 0;
}
#endif

// Whitespace separates the words. Each word must be "level:ticks" with level 0 or 1 and a signed
// tick count, and both numbers must fill their part exactly. "1:17 0:-3" gives two records; "2:5",
// "1:" and "1:5x" are refused. An empty line packs an empty list.
EdgeBlock ParseEdgeLine(const std::string& line, int line_number) {
    std::vector<EdgeRecord> records;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const std::size_t colon = word.find(':');
        unsigned level = 2;
        std::int64_t ticks = 0;
        const char* end = word.data() + word.size();
        bool ok = colon != std::string::npos;
        if (ok) {
            const auto l = std::from_chars(word.data(), word.data() + colon, level);
            const auto t = std::from_chars(word.data() + colon + 1, end, ticks);
            ok = l.ec == std::errc() && l.ptr == word.data() + colon && level <= 1 && t.ec == std::errc() &&
                 t.ptr == end && colon + 1 < word.size();
        }
        if (!ok)
            throw UsageError{Fill(Tr("Cli", "stdin:%1: ожидалась пара «уровень:такты» (уровень 0 или 1), получено «%2»"),
                                  {std::to_string(line_number), word})};
        records.push_back({static_cast<std::uint8_t>(level), ticks});
    }
    return PackEdgeList(records);
}

// Far longer than the text of any frame period's list (at most 330 edges).
constexpr std::size_t kMaxEdgeLine = 65536;

// The next character of the input; an input that cannot be read (a folder,
// a device that fails) is a usage error, as a file that cannot be read is.
int NextInputCharacter(std::streambuf& buffer, int line_number) {
    // A read failure reported by the stream as ios_base::failure becomes a usage error naming the
    // line being read, so it exits with 2 like a file that cannot be read.
    try {
        return buffer.sbumpc();
    } catch (const std::ios_base::failure& error) {
        throw UsageError{Fill(Tr("Cli", "stdin:%1: ввод не читается (%2)"), {std::to_string(line_number), error.code().message()})};
    }
}

// One line of at most kMaxEdgeLine characters, read without storing more.
bool ReadEdgeLine(std::istream& in, std::string& line, int line_number) {
    // Reads one character at a time through the stream buffer, so an overlong line is refused at
    // character 65 537 and is never stored whole.
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr || !in.good()) return false;
    while (true) {
        const int c = NextInputCharacter(*buffer, line_number);
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts; end of input on an empty line returns
            // false and ends Decode.
            return !line.empty();
        }
        if (c == '\n') return true;
        // The check comes before the append, so a line of exactly kMaxEdgeLine characters is
        // accepted.
        if (line.size() == kMaxEdgeLine)
            throw UsageError{Fill(Tr("Cli", "stdin:%1: строка длиннее %2 символов; ожидались пары «уровень:такты»"),
                                  {std::to_string(line_number), std::to_string(kMaxEdgeLine)})};
        line += static_cast<char>(c);
    }
}

int Decode(std::istream& in, std::ostream& out) {
    std::string line;
    int line_number = 0;
    // line_number + 1 is the number the line being read will get, so a read error names it
    // correctly.
    while (ReadEdgeLine(in, line, line_number + 1)) {
        ++line_number;
        // A trailing carriage return from CRLF input is dropped before parsing.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const EdgeBlock block = ParseEdgeLine(line, line_number);
        Frame frame;
        // Each input line gives exactly one output line, so output line k answers input line k.
        switch (DecodeEdgeList(block, frame)) {
            case DecodeOutcome::Good: {
                out << "good\t";
                // The identifier is printed as a string of 0 and 1 characters, one per bit.
                for (std::uint8_t bit : frame.identifier_bits) out << (bit != 0 ? '1' : '0');
                out << '\t';
                // Bytes are numbered from 1, printed in decimal and separated by single spaces.
                for (int i = 1; i <= kFrameBytes; ++i) out << (i > 1 ? " " : "") << static_cast<int>(FrameByte(frame, i));
                out << '\n';
                break;
            }
            case DecodeOutcome::Bad: out << "bad\n"; break;
            case DecodeOutcome::Ignored: out << "ignored\n"; break;
        }
    }
    return 0;
}

// The [Ports] names of the command line's own settings file (beside it, or in
// the user's configuration folder), as the program takes those of its own; a
// file that is missing or cannot be read names none.
PortOverrides OwnPortOverrides() {
    // Any failure to open or read the settings file gives no overrides, and the command goes on
    // with the default port names.
    try {
        return ReadPortOverrides(*OpenIniFile(RunningProgramSettingsPath()));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

// Dispatches on the first argument and returns the command's own exit code. Every usage error from
// any command ends as exit code 2.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const LocaleFormat& locale) {
    try {
        if (args.empty()) throw UsageError{Tr("Cli", "не задана команда (см. kestrovin-cli --help)")};
        if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
            out << HelpText();
            return 0;
        }
        if (args[0] == "sheet") return Sheet(args, out, err, locale);
        if (args[0] == "graph") return Graph(args, out, err, locale);
        if (args[0] == "plot") {
#ifdef KESTROVIN_WITH_PLOT
            return Plot(args, err);
#else
            throw UsageError{Tr("Cli", "команда plot в этой сборке недоступна (собрана без Qt)")};
#endif
        }
        if (args[0] == "report") {
#ifdef KESTROVIN_WITH_PLOT
            return Report(args, err, locale);
#else
            throw UsageError{Tr("Cli", "команда report в этой сборке недоступна (собрана без Qt)")};
#endif
        }
        if (args[0] == "record") {
            try {
                SimulatorOptions simulator;
                // A bad KESTROVIN_SIMULATOR value is refused through invalid_argument, as is a bad
                // record option, and becomes exit code 2.
                if (const char* text = std::getenv("KESTROVIN_SIMULATOR")) simulator = ParseSimulatorOptions(text);
                SystemCounter clock;
                PortOpener opener(clock, OwnPortOverrides(), simulator);
                return Record(args, out, err, locale, opener, clock);
            } catch (const std::invalid_argument& error) {
                throw UsageError{error.what()};
            }
        }
        if (args[0] == "timing-check") {
            SystemCounter clock;
            PortOpener opener(clock, OwnPortOverrides(), {});
            // The mark wait sleeps on the same counter the opener was built with.
            return TimingCheckCommand(args, out, err, locale, opener, clock, SleepingMarkWait(clock));
        }
        if (args[0] == "ports") {
            try {
                SystemCounter clock;
                return ListPortsCommand(args, out, PortOpener(clock, OwnPortOverrides(), {}));
            } catch (const std::invalid_argument& error) {
                throw UsageError{error.what()};
            }
        }
        if (args[0] == "export") return Export(args, err, locale);
        if (args[0] == "plugins") {
            try {
                return ListPlugins(args, out);
            } catch (const std::invalid_argument& error) {
                throw UsageError{error.what()};
            }
        }
        if (args[0] == "decode") {
            // decode reads only standard input, so any extra argument is refused.
            if (args.size() > 1) throw UsageError{Fill(Tr("Cli", "команда decode не принимает параметров: %1"), {args[1]})};
            return Decode(in, out);
        }
        // An unknown command is a usage error and exits with 2.
        throw UsageError{Fill(Tr("Cli", "неизвестная команда: %1 (см. kestrovin-cli --help)"), {args[0]})};
    } catch (const UsageError& error) {
        err << "kestrovin-cli: " << error.message << '\n';
        return 2;
    }
}

}  // namespace kestrovin::cli
