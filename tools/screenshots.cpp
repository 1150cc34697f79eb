// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's windows with a few frames of the real drive into PNG
// files, for the documentation and for a look at the layout.
//   screenshots OUTPUT_FOLDER [real-drive.csv] [--english]
// Russian, whatever the locale says, unless --english loads the English catalogue
// of the build.
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "capture/edge_list.h"
#include "capture/frame_encoder.h"
#include "capture/raw_frames.h"
#include "files/record_file.h"
#include "params/conversions.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "platform/qt_language.h"
#include "graph/graph_window.h"
#include "shell/program.h"
#include "ui/capture_events.h"
#include "views/big_display.h"
#include "views/dashboard.h"
#include "views/main_window.h"

namespace {

// Up to 400 frames of the recording, none when it is missing or unreadable.
std::vector<kestrovin::FrameBytes> ReadFrames(int argc, char** argv) {
    std::vector<kestrovin::FrameBytes> frames;
    std::string text;
    if (argc > 2 && kestrovin::ReadWholeFile(argv[2], text)) frames = kestrovin::ParseRawFrames(text);
    frames.resize(std::min<std::size_t>(frames.size(), 400));
    return frames;
}

// The frames arrive at the main window as if read from the line.
void FeedFrames(kestrovin::TForm1& main, const std::vector<kestrovin::FrameBytes>& frames) {
    for (const auto& bytes : frames)
        QCoreApplication::postEvent(&main, new kestrovin::EdgeListEvent(kestrovin::PackEdgeList(
                                               kestrovin::EncodeEdgeList(kestrovin::MakeFrame(bytes)))));
    QTest::qWait(100);
}

// The main window as it opens on the recording, then with samples, protocol bytes and a bookmark.
void SaveMainWindow(kestrovin::Program& program, const QString& folder, std::size_t frame_count) {
    kestrovin::TForm1& main = program.main_window();
    if (frame_count != 0) program.recording().MoveToFrame(static_cast<int>(frame_count) - 20);
    main.grab().save(folder + "/main-window-plain.png");
    main.SampleButtonPressed(0, Qt::LeftButton);
    main.action(QStringLiteral("Байты протокола"))->trigger();
    main.action(QStringLiteral("Три отсчёта"))->trigger();
    program.recording().MoveToFrame(program.store().current_frame() + 15);
    main.SampleButtonPressed(1, Qt::LeftButton);
    main.BookmarkPressed(0, Qt::LeftButton);
    QTest::qWait(100);
    main.grab().save(folder + "/main-window.png");
}

// The fastest frame of the drive with the mixture control closed (its lamp lit), the first of equals.
int FastestFrame(const kestrovin::FrameStore& store) {
    int fastest = 1;
    const auto rank = [&](int k) {
        const kestrovin::StoredFrame& frame = store.frame(k);
        return frame.analogue[7] + (kestrovin::FlagBit(kestrovin::BytesOf(frame), 11, 5) ? 256 : 0);
    };
    for (int k = 1; k <= store.frame_count(); ++k)
        if (rank(k) > rank(fastest)) fastest = k;
    return fastest;
}

// The two driver's views at speed.
void SaveDriverViews(kestrovin::Program& program, const QString& folder) {
    const int fastest = FastestFrame(program.store());
    program.recording().MoveToFrame(fastest);
    for (const auto& [window, name] : {std::pair<QWidget*, QString>{&program.big_display(), "big-display"},
                                       {&program.dashboard(), "dashboard"}}) {
        program.ShowWindow(*window);  // takes the main window's place
        program.relay().DrawFrame(fastest);
        QTest::qWait(100);
        window->grab().save(folder + "/" + name + ".png");
        window->hide();
    }
    program.main_window().show();
}

// The graph window with its six default series over 200 frames around the current one.
void SaveGraph(kestrovin::Program& program, const QString& folder) {
    kestrovin::TForm3& graph = program.graph_window();
    program.OpenWindow(3);  // as "Графики" opens it
    graph.length_list()->setEditText(QStringLiteral("200"));
    graph.ComboBox4Change();
    QTest::qWait(100);
    graph.grab().save(folder + "/graph.png");
    graph.hide();
}

// The graph window comparing the drive with itself 30 frames later, as if
// recorded again after a repair: the recording saved, then chosen to compare.
void SaveGraphCompare(kestrovin::Program& program, const QString& folder) {
    const QTemporaryDir scratch;
    const std::string other = scratch.filePath(QStringLiteral("drive-before.kvr")).toStdString();
    kestrovin::WriteFileAtomically(other, kestrovin::WriteRecordFile(program.store(), {}, program.locale()));
    kestrovin::TForm3& graph = program.graph_window();
    program.OpenWindow(3);
    graph.length_list()->setEditText(QStringLiteral("200"));
    graph.ComboBox4Change();
    program.CompareWith(other);
    graph.shift_box()->setValue(30);
    QTest::qWait(100);
    graph.grab().save(folder + "/graph-compare.png");
    graph.EndComparison();
    graph.hide();
}

// Every other window, each under its own name.
void SaveOtherWindows(kestrovin::Program& program, const QString& folder) {
    for (QWidget* window : program.windows()) {
        if (window == &program.main_window()) continue;
        window->show();
        QTest::qWait(50);
        window->grab().save(folder + "/" + window->objectName() + ".png");
        window->hide();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool english = argc > 1 && std::string(argv[argc - 1]) == "--english";
    if (english) --argc;
    kestrovin::LoadedLanguage language(english ? kestrovin::Language::English : kestrovin::Language::Russian);
    if (english && !language.loaded()) return 2;
    if (english) language.InstallInApplication();
    if (argc < 2) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const std::vector<kestrovin::FrameBytes> frames = ReadFrames(argc, argv);

    kestrovin::SilentDialogs dialogs;
    kestrovin::Program program(dialogs, kestrovin::LocaleFormat{",", "H:mm:ss"});
    program.Start();
    QTest::qWait(100);
    FeedFrames(program.main_window(), frames);
    SaveMainWindow(program, folder, frames.size());
    SaveDriverViews(program, folder);
    SaveGraph(program, folder);
    SaveGraphCompare(program, folder);
    SaveOtherWindows(program, folder);
    return 0;
}
