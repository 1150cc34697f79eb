// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "files/description_window.h"
#include "shell/about_window.h"
#include "shell/help_window.h"
#include "shell/program.h"
#include "shell/qt_dialogs.h"
#include "graph/graph_window.h"
#include "views/dashboard.h"
#include "shell/window_places.h"
#include "support/scripted_dialogs.h"
#include "views/main_window.h"

namespace kestrovin {

// Notes how a window asked to be shown.
class ShowSpy final : public QObject {
public:
    // Counts every Show event the watched window receives, so a test can check that it was shown
    // exactly once.
    int shows = 0;
    // Holds the state at the latest Show: true only if the platform window existed and carried the
    // show-without-activating property, false when there was no handle yet.
    bool without_activating = false;

protected:
    // Only records and then hands the event to the base filter, so the watched window still shows
    // normally.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shows;
            // What the platform window reads as it shows (it was made at the first showing).
            const QWindow* handle = static_cast<QWidget*>(watched)->windowHandle();
            // The property is read off the QWindow rather than the widget, because that is the
            // object the platform window reads as it shows; a null handle counts as activating.
            without_activating = handle != nullptr && handle->property("_q_showWithoutActivating").toBool();
        }
        return QObject::eventFilter(watched, event);
    }
};

// Each slot builds its own Program with scripted or real dialogs, so no window state carries over
// from one test to the next.
class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void WindowsAreCreatedOnceInOrderWithTheirCaptionsAndSizes() {
        testing::ScriptedDialogs dialogs;
        Program program(dialogs, LocaleFormat{});
        struct Expected {
            const char* name;
            const char* caption;
            QSize client;
        };
        // An invalid QSize means that window's size goes unchecked; its name, caption, fixed size
        // and icon are still checked.
        const Expected expected[] = {
            {"TForm1", "Kestrovin", QSize(260, 608)},
            {"TForm3", "Графики", QSize(747, 344)},
            {"TForm4", "Работа с программой", QSize()},
            {"TForm5", "О программе", QSize()},
            {"TForm6", "Коментарии к данным", QSize()},
            {"TForm7", "Большое табло", QSize(687, 473)},
            {"TForm8", "Проверка кабеля на инверсию", QSize(400, 224)},
            {"TForm10", "Ездовые параметры", QSize(690, 652)},
            {"TForm9", "Настройки программы", QSize()},
        };
        // The program must make exactly nine windows, in this order, and none may be visible
        // before Start.
        QCOMPARE(program.windows().size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            QWidget* window = program.windows()[i];
            QCOMPARE(window->objectName(), QString::fromLatin1(expected[i].name));
            QCOMPARE(window->windowTitle(), QString::fromUtf8(expected[i].caption));
            QVERIFY(window->isWindow());
            QVERIFY2(!window->isVisible(), expected[i].name);
            // The main window is measured by its central widget, since its menu bar adds to the
            // whole window's height; every other window is compared whole.
            const QSize client = window == &program.main_window()
                                     ? static_cast<QMainWindow*>(window)->centralWidget()->size()
                                     : window->size();
            if (expected[i].client.isValid()) QCOMPARE(client, expected[i].client);
            // Equal minimum and maximum sizes are how a fixed-size widget shows in Qt.
            QCOMPARE(window->minimumSize(), window->maximumSize());  // fixed size
            // The window manager's icon of the window (_NET_WM_ICON), drawn and not empty.
            QVERIFY2(!window->windowIcon().isNull(), expected[i].name);
            const QImage icon = window->windowIcon().pixmap(32, 32).toImage();
            QCOMPARE(icon.size(), QSize(32, 32));
            // An opaque centre pixel and a transparent corner show the icon was really drawn, not
            // left blank or filled edge to edge.
            QVERIFY2(qAlpha(icon.pixel(16, 16)) == 255 && qAlpha(icon.pixel(0, 0)) == 0, expected[i].name);
        }
    }

    void MainWindowShowsAndClosesWithEverySecondaryWindow() {
        testing::ScriptedDialogs dialogs;
        Program program(dialogs, LocaleFormat{});
        program.Start();
        // The 60 s waits leave room for a slow or loaded display server.
        QVERIFY(QTest::qWaitForWindowExposed(&program.main_window(), 60000));
        QVERIFY(program.main_window().windowFlags() & Qt::WindowCloseButtonHint);
        // The main window may be closed but must offer no maximize button.
        QVERIFY(!(program.main_window().windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(program.main_window().info_field()->text(), QStringLiteral("Нет данных"));
        program.ShowWindow(program.help_window());
        program.ShowWindow(program.about_window());
        // close() is true only if the close was accepted; every secondary window, the two just
        // shown included, must then be hidden as well.
        QVERIFY(program.main_window().close());
        for (QWidget* window : program.windows()) QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void HelpAndAboutCloseOnEscape() {
        testing::ScriptedDialogs dialogs;
        Program program(dialogs, LocaleFormat{});
        // Both windows are cast to QWidget* so the initializer list has a single element type.
        for (QWidget* window : {static_cast<QWidget*>(&program.help_window()), static_cast<QWidget*>(&program.about_window())}) {
            program.ShowWindow(*window);
            // Waits for activation rather than exposure, since the key click goes to the active
            // window.
            QVERIFY(QTest::qWaitForWindowActive(window, 60000));
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        }
    }

    void AboutClosesOnEnterWhereverTheFocusIs() {
        testing::ScriptedDialogs dialogs;
        Program program(dialogs, LocaleFormat{});
        // Both the main Return key and the keypad Enter must close About; the loop reopens it for
        // each key.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            program.ShowWindow(program.about_window());
            QVERIFY(QTest::qWaitForWindowActive(&program.about_window(), 60000));
            QTest::keyClick(&program.about_window(), key);
            QVERIFY(!program.about_window().isVisible());
        }
    }

    // Each row gives PlaceBeside the main frame, the window size and the screen's available area,
    // and the expected top-left point.
    void PlaceBesideKeepsClearOfTheMainWindowInsideTheScreen_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("place");
        const QRect wide(0, 0, 1280, 1024);
        // The window goes at x 266, 4 pixels past the main frame's 262 width, and 266 + 749 = 1015
        // fits in 1280.
        QTest::newRow("right of it") << QRect(0, 0, 262, 640) << QSize(749, 370) << wide << QPoint(266, 0);
        // Right of the main frame only 1280 - 1262 = 18 pixels remain, so it goes left: 1000 - 340
        // - 4 = 656.
        QTest::newRow("left of it at the right edge") << QRect(1000, 100, 262, 640) << QSize(340, 200) << wide
                                                      << QPoint(656, 100);
        // Neither side holds 749 pixels on an 800-wide screen, so the window takes the right side
        // and is pushed in to 800 - 749 = 51.
        QTest::newRow("no room: the roomier side, inside") << QRect(0, 0, 262, 640) << QSize(749, 370)
                                                           << QRect(0, 0, 800, 600) << QPoint(51, 0);
        // At y 700 a 400-high window would end at 1100, past 1024, so it is lifted to 1024 - 400 =
        // 624.
        QTest::newRow("low main window: lifted inside") << QRect(0, 700, 262, 300) << QSize(340, 400) << wide
                                                        << QPoint(266, 624);
        // Placed right of the main frame at 1300 + 262 + 4 = 1566, with the main frame's y of -50
        // raised to the screen top 0.
        QTest::newRow("screen not at the origin") << QRect(1300, -50, 262, 640) << QSize(340, 200)
                                                  << QRect(1280, 0, 1280, 1024) << QPoint(1566, 0);
    }

    void PlaceBesideKeepsClearOfTheMainWindowInsideTheScreen() {
        QFETCH(QRect, main);
        QFETCH(QSize, window);
        QFETCH(QRect, screen);
        QFETCH(QPoint, place);
        QCOMPARE(PlaceBeside(main, window, screen), place);
    }

    void WindowsWithoutAKeptPlaceOpenBesideTheMainWindow() {
        const QTemporaryDir folder;
        // The settings file lives in a temporary folder, so no real settings are read or written.
        const std::string ini = folder.filePath(QStringLiteral("kestrovin.ini")).toStdString();
        testing::ScriptedDialogs dialogs;
        int main_right = 0;
        {
            Program program(dialogs, LocaleFormat{}, ini);
            program.Start();
            QVERIFY(QTest::qWaitForWindowExposed(&program.main_window(), 60000));
            const QRect screen = program.main_window().screen()->availableGeometry();
            // frameGeometry includes the window decorations, so the checks below compare what the
            // user sees.
            main_right = program.main_window().frameGeometry().right();
            for (QWidget* window : {static_cast<QWidget*>(&program.about_window()),
                                    static_cast<QWidget*>(&program.description_window())}) {
                program.ShowWindow(*window);
                QVERIFY(QTest::qWaitForWindowExposed(window, 60000));
                const QRect frame = window->frameGeometry();
                QVERIFY2(!frame.intersects(program.main_window().frameGeometry()), qPrintable(window->objectName()));
                QVERIFY2(screen.contains(frame), qPrintable(window->objectName()));
                window->hide();
            }
            // Saved inside the block; the file is read only after the block ends and the Program
            // is destroyed.
            program.SaveSettings();
        }
        // A window never opened is kept where it would have opened, not in the corner.
        QFile file(QString::fromStdString(ini));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The "8X=" line holds the kept x of the cable check window, which this test never opens;
        // mid(3) drops that prefix.
        const auto cable_check = std::find_if(lines.begin(), lines.end(), [](const QByteArray& line) { return line.startsWith("8X="); });
        QVERIFY(cable_check != lines.end());
        QVERIFY2(cable_check->mid(3).trimmed().toInt() > main_right, cable_check->constData());
    }

    void BoxesStandOverTheWindowThatRaisedThem() {
        QWidget main;
        QWidget other;
        main.show();
        other.show();
        QtDialogs dialogs;
        dialogs.SetParent(&main);
        QWidget* parent = nullptr;
        // Error and Message block until answered, so this timer polls every 10 ms for the modal
        // box, notes its parent and closes it with Ok.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                parent = box->parentWidget();
                box->done(QMessageBox::Ok);
            }
        });
        answer.start(10);
        {
            // While this owner lives, boxes stand over other even though main is both active and
            // the dialogs' parent.
            const DialogOwner owner(dialogs, &other);
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main, 60000));
            dialogs.Error("Неверная длина");
            QCOMPARE(parent, &other);
        }
        // Without an owner: the window the user is in.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, 60000));
        // Reset so the second check cannot pass on the parent noted for the first box.
        parent = nullptr;
        dialogs.Message("Kestrovin", "Вопрос", DialogIcon::Question, DialogButtons::Ok);
        QCOMPARE(parent, &other);
    }

    void FileDialogsSpeakRussianAndShowWholeColumns() {
        // Installs the Russian texts the file dialog's labels and size units are checked against.
        InstallRussianTexts(*QCoreApplication::instance());
        const QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("записи")));
        QFile file(folder.filePath(QStringLiteral("drive.kvr")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 5000 bytes makes the size column use a kilo unit, checked below as "кБ" and not "KiB".
        file.write(QByteArray(5000, 'x'));
        file.close();
        QFile small(folder.filePath(QStringLiteral("start.kvr")));
        QVERIFY(small.open(QIODevice::WriteOnly));
        // Three bytes checks the Russian plural form "3 байта".
        small.write("abc");
        small.close();

        QtDialogs dialogs;
        QString size, small_size, type;
        bool whole = false;
        int looks = 0;
        QTimer look;
        // The hook gets the dialog before it opens; it points it at the temporary folder and polls
        // its list every 20 ms.
        dialogs.on_file_dialog = [&](QFileDialog& dialog) {
            dialog.setDirectory(folder.path());
            connect(&look, &QTimer::timeout, &dialog, [&] {
                // "treeView" is the detail list of Qt's widget-based file dialog.
                auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
                const QAbstractItemModel* model = list->model();
                const QModelIndex root = list->rootIndex();
                // Three rows are the folder and the two files; fewer means the model is still
                // loading.
                if (!dialog.isVisible() || model->rowCount(root) < 3) return;
                for (int row = 0; row < model->rowCount(root); ++row) {
                    const QString name = model->index(row, 0, root).data().toString();
                    if (name == QStringLiteral("drive.kvr")) size = model->index(row, 1, root).data().toString();
                    if (name == QStringLiteral("start.kvr")) small_size = model->index(row, 1, root).data().toString();
                    if (name == QStringLiteral("записи")) type = model->index(row, 2, root).data().toString();
                }
                whole = true;
                // whole holds only if every cell of the size, type and date columns fits within
                // its column's width.
                for (int row = 0; row < model->rowCount(root); ++row)
                    for (int column = 1; column <= 3; ++column)
                        whole = whole && list->header()->sectionSize(column) >=
                                             list->sizeHintForIndex(model->index(row, column, root)).width();
                if (size.isEmpty() || small_size.isEmpty() || type.isEmpty()) return;
                // The columns take their widths once the dialog has settled, which
                // a loaded machine does late: look again for up to 10 s.
                if (!whole && ++looks < 500) return;
                dialog.reject();
            });
            look.start(20);
        };
        // The rejected dialog makes OpenFile yield a false value; the texts gathered while it was
        // open are checked next.
        QVERIFY(!dialogs.OpenFile({{"Файлы диагностики", "*.kvr"}}, 0));
        QVERIFY2(!size.contains(QStringLiteral("KiB")) && size.contains(QStringLiteral("кБ")), qPrintable(size));
        QCOMPARE(small_size, QStringLiteral("3 байта"));
        QCOMPARE(type, QStringLiteral("Папка"));
        QVERIFY(whole);
    }

    void LeavingTheDashboardLeavesTheFocusWhereTheUserWent() {
        testing::ScriptedDialogs dialogs;
        Program program(dialogs, LocaleFormat{});
        program.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&program.main_window(), 60000));
        program.OpenWindow(10);
        QVERIFY(QTest::qWaitForWindowExposed(&program.dashboard(), 60000));
        // Opening the dashboard hides the main window, which leaving it must bring back.
        QVERIFY(!program.main_window().isVisible());
        ShowSpy spy;
        program.main_window().installEventFilter(&spy);
        // Sent straight to the dashboard, as when the user switches to another window.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&program.dashboard(), &deactivate);
        QVERIFY(!program.dashboard().isVisible());
        QVERIFY(program.main_window().isVisible());
        // Shown without activation: the desktop keeps the focus and the stacking
        // of the window the user went to.
        QCOMPARE(spy.shows, 1);
        QVERIFY(spy.without_activating);
    }

    void TheGraphRebuiltForANewRecordingLeavesTheFocusToTheMainWindow() {
        testing::ScriptedDialogs dialogs;
        Program program(dialogs, LocaleFormat{});
        program.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&program.main_window(), 60000));
        program.OpenWindow(3);
        QVERIFY(QTest::qWaitForWindowExposed(&program.graph_window(), 60000));
        // The main window is made active before the spy is installed, so the graph's reshowing
        // must not take the focus from it.
        program.main_window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.main_window(), 60000));
        ShowSpy spy;
        program.graph_window().installEventFilter(&spy);
        program.recording().ClearRecording();  // as "Читать" and "Новый" do
        // Clearing the recording shows the graph window again exactly once, without activating it.
        QCOMPARE(spy.shows, 1);
        QVERIFY(spy.without_activating);
    }

    void HelpTellsHowToWireTheCableAndAboutShowsTheVersion() {
        // The HTML help is turned into plain text so the search ignores markup.
        const QString help = QTextDocumentFragment::fromHtml(HelpText()).toPlainText();
        // Part names and values the cable-wiring help must mention.
        for (const char* word : {"TE2", "E1", "VF1", "5", "6", "1,5", "3,3 нФ"})
            QVERIFY2(help.contains(QString::fromUtf8(word)), word);
        TForm5 about;
        QVERIFY(about.version_label()->text().startsWith(QStringLiteral("Версия ")));
        // "Версия " is 7 characters, so more than 8 means at least two characters of version
        // follow it.
        QVERIFY(about.version_label()->text().size() > 8);
    }
};

}  // namespace kestrovin

// QTEST_MAIN creates the application object and runs each private slot in the order declared.
QTEST_MAIN(kestrovin::ProgramTest)
#include "program_test.moc"
