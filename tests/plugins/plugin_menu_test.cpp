// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "support/plugin_folder.h"
#include "support/started_program.h"
#include "views/pictures.h"

namespace kestrovin {
namespace {

constexpr int kOwnViewEntries = 6;  // three windows, a separator, two column options

// Returns a symbol from a plug-in that the running program has already loaded, or null when it has
// not. RTLD_NOLOAD only finds a library that is already in memory, so the test never loads a
// second copy of its own, and the pointers describe the copy that the program uses.
template <typename Function>
Function Export(const std::string& path, const char* name) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    auto* function = reinterpret_cast<Function>(dlsym(handle, name));
    dlclose(handle);  // still held by the program
    return function;
}

// Renders an icon at 16×16 in one fixed pixel format, so two icons compare equal pixel for pixel
// whatever formats their pixmaps were made in.
QImage Picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

class PluginMenuTest : public QObject {
    Q_OBJECT

private:
    // Records each dialog the program shows, with the kind and text the tests check; Start hands
    // it to the program.
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;
    // The plug-in folder, rebuilt for each test by init and dropped by cleanup.
    std::unique_ptr<testing::PluginFolder> folder_;

    // "Вид" up to its last two entries, the separator and the playback speed submenu that end it.
    QList<QAction*> ViewEntries() {
        QList<QAction*> entries = program_->main_window().menu(QStringLiteral("Вид"))->actions();
        // QVERIFY and QCOMPARE return from the enclosing function on failure, which needs a void
        // function, so they run inside an immediately called lambda. A failure is logged and
        // returns from the lambda only, and the list is still cut below.
        [&] {
            QVERIFY(entries.size() >= 2);
            QVERIFY(entries[entries.size() - 2]->isSeparator());
            QCOMPARE(entries.last()->property("sourceText").toString(), QStringLiteral("Скорость воспроизведения"));
        }();
        // Dropping the last two actions keeps the program's own entries followed by any plug-in
        // entries, so 10 actions give 8.
        return entries.mid(0, entries.size() - 2);
    }

    void Start() {
        // The variable is set before StartProgram, so the program created there sees this test's
        // folder.
        qputenv("KESTROVIN_PLUGIN_DIR", folder_->path().c_str());
        QVERIFY(testing::StartProgram(program_, *dialogs_));
    }

private slots:
    // QtTest runs init before each test slot and cleanup after it, so every test gets a fresh
    // dialog log and folder and starts its own program.
    void init() {
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        folder_ = std::make_unique<testing::PluginFolder>();
    }

    // The program is ended first, then the variable is cleared and the folder dropped, so the next
    // test starts with no program and no plug-in folder set.
    void cleanup() {
        if (program_) testing::EndProgram(program_);
        qunsetenv("KESTROVIN_PLUGIN_DIR");
        folder_.reset();
    }

    // Both files sit in the folder, yet the menu keeps only its own entries, no dialog appears and
    // creation runs to the end, which the link indicator's "Off" state shows.
    void FolderWithoutPlugInsKeepsTheViewMenu() {
        folder_->Add("reserved.so", "reserved_plugin");
        folder_->Add("no_init.so", "no_init_plugin");
        Start();
        QCOMPARE(ViewEntries().size(), kOwnViewEntries);
        QCOMPARE(ViewEntries().last()->text(), QStringLiteral("Байты протокола"));
        QVERIFY(dialogs_->shown.empty());
        QVERIFY(!program_->creation_cut_short());
        QCOMPARE(program_->main_window().link_image()->property("state").toString(), QStringLiteral("Off"));
    }

    void EntriesFollowTheOwnOnesInFileSystemOrderWithThePlugInImage() {
        folder_->Add("first.so", "entry_plugin");
        folder_->Add("second.so", "entry_plugin");
        Start();
        // Captions follow the order in which the folder lists its files, which the test does not
        // fix; chopped(3) drops ".so", so "first.so" expects "Пункт first".
        QStringList expected;
        for (const std::string& name : folder_->ListedNames())
            expected << QStringLiteral("Пункт ") + QString::fromStdString(name).chopped(3);
        const QList<QAction*> entries = ViewEntries();
        QCOMPARE(entries.size(), kOwnViewEntries + 2);
        // Index kOwnViewEntries − 1 is the last own entry, so the plug-in entries at indexes 6 and
        // 7 come right after it.
        QCOMPARE(entries[kOwnViewEntries - 1]->text(), QStringLiteral("Байты протокола"));
        const QImage image13 = Picture(MenuImages()[kPluginMenuImage]);
        for (int i = 0; i < 2; ++i) {
            QAction* entry = entries[kOwnViewEntries + i];
            QCOMPARE(entry->text(), expected[i]);
            QCOMPARE(Picture(entry->icon()), image13);
            QCOMPARE(entry->parent(), static_cast<QObject*>(&program_->main_window()));
        }
    }

    void ChoosingAnEntryCallsThePlugInWithItsContextAndTheEntry() {
        const std::string path = folder_->Add("clicked.so", "entry_plugin");
        Start();
        QAction* entry = ViewEntries().last();
        QCOMPARE(entry->text(), QStringLiteral("Пункт clicked"));
        // The test plug-in exports a click counter and the pointers it was given; these are read
        // from the copy the program loaded.
        const auto clicks = Export<int (*)(void**, void**)>(path, "TestPluginClicks");
        const auto context = Export<void* (*)()>(path, "TestPluginContext");
        const auto application = Export<void* (*)()>(path, "TestPluginApplication");
        QVERIFY(clicks && context && application);
        QCOMPARE(application(), static_cast<void*>(QCoreApplication::instance()));
        void* seen_context = nullptr;
        void* seen_item = nullptr;
        // Before triggering, no click is counted. trigger() emits the action's signal at once, so
        // the count is 1 right after it, and the pointers then hold the context the plug-in was
        // given and the action itself.
        QCOMPARE(clicks(&seen_context, &seen_item), 0);
        entry->trigger();
        QCOMPARE(clicks(&seen_context, &seen_item), 1);
        QCOMPARE(seen_context, context());
        QCOMPARE(seen_item, static_cast<void*>(entry));
    }

    void ThrowingInitPluginIsShownAndEndsTheScan() {
        folder_->Add("fine.so", "entry_plugin");
        folder_->Add("boom.so", "throwing_plugin");
        Start();
        // The listing order decides the outcome: when fine.so comes first, its entry is added
        // before boom.so throws; otherwise the scan ends at boom.so and fine.so adds nothing.
        const std::vector<std::string> listed = folder_->ListedNames();
        const bool fine_first = listed.front() == "fine.so";
        QCOMPARE(ViewEntries().size(), kOwnViewEntries + (fine_first ? 1 : 0));
        QCOMPARE(dialogs_->shown.size(), std::size_t{1});
        QCOMPARE(dialogs_->shown[0].kind, std::string("error"));
        QCOMPARE(dialogs_->shown[0].text, std::string("Ошибка boom.so"));
        // The exception ends up as one error dialog, and the main window still appears.
        QVERIFY(program_->main_window().isVisible());
        // The rest of the main window's creation is skipped: the link indicator was never set.
        QVERIFY(program_->creation_cut_short());
        QVERIFY(!program_->main_window().link_image()->property("state").isValid());
    }

    void ExamplePlugInAddsItsEntry() {
        // The example plug-in's file, named by KESTROVIN_EXAMPLE_PLUGIN, is placed with AddFile
        // rather than built from a test plug-in by Add.
        folder_->AddFile("example_plugin.so", KESTROVIN_EXAMPLE_PLUGIN);
        Start();
        QCOMPARE(ViewEntries().last()->text(), QStringLiteral("Пример модуля"));
        QCOMPARE(Picture(ViewEntries().last()->icon()), Picture(MenuImages()[kPluginMenuImage]));
    }
};

}  // namespace kestrovin

// Builds the application object and runs each private slot as a test; the .moc include supplies
// the meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_MAIN(kestrovin::PluginMenuTest)
#include "plugin_menu_test.moc"
