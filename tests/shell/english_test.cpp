// SPDX-License-Identifier: GPL-3.0-or-later
// Every window in English, as the program shows it with the English catalogue
// loaded: no Cyrillic letter in any text the user can see, and every text fits
// its place. The windows show frames of the real drive.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <algorithm>
#include <memory>

#include "capture/edge_list.h"
#include "capture/frame_encoder.h"
#include "files/settings.h"
#include "platform/qt_language.h"
#include "support/shared_data.h"
#include "support/started_program.h"
#include "ui/capture_events.h"

namespace kestrovin {
namespace {

// Only the basic Cyrillic block, U+0400 to U+04FF, is searched.
bool HasCyrillic(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
    return false;
}

// Rich text is turned into its plain text first, so tags and entities are neither checked for
// letters nor measured.
QString Plain(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

}  // namespace

class EnglishTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LoadedLanguage> language_;
    std::unique_ptr<testing::ScriptedDialogs> dialogs_;
    std::unique_ptr<Program> program_;
    // Faults pile up while a whole window is walked and are reported together at the end of the
    // test; init clears them.
    QStringList faults_;

    void Note(const QWidget* widget, const QString& what, const QString& text) {
        // The window's and the widget's object names locate the fault, followed by what was
        // checked and the text itself.
        faults_ << QStringLiteral("%1 %2 (%3): «%4»")
                       .arg(widget->window()->objectName(), widget->objectName(), what, text);
    }

    void Check(const QWidget* widget, const QString& what, const QString& text) {
        if (HasCyrillic(Plain(text))) Note(widget, what + " has Cyrillic", text);
    }

    // A one-line text of `width` pixels in `room` pixels.
    void Fits(const QWidget* widget, const QString& text, int room) {
        // Empty texts and texts of several lines are not measured; the width uses the widget's own
        // font.
        if (text.isEmpty() || text.contains(QLatin1Char('\n'))) return;
        const int width = widget->fontMetrics().horizontalAdvance(Plain(text));
        if (width > room) Note(widget, QStringLiteral("clipped %1 > %2 px").arg(width).arg(room), text);
    }

    // The check box branch must stay before the QAbstractButton one, since a check box is also a
    // button and would otherwise get a button's room. Fields, lists and browsers are only checked
    // for letters, not for fit.
    void CheckWidget(QWidget* widget) {
        Check(widget, QStringLiteral("tooltip"), widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            Check(widget, QStringLiteral("label"), label->text());
            // A label is measured only when it neither wraps nor shows rich text or a picture.
            if (!label->wordWrap() && label->textFormat() != Qt::RichText && label->pixmap().isNull())
                Fits(widget, label->text(), label->contentsRect().width());
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            Check(widget, QStringLiteral("check box"), box->text());
            // The room left for the text is the box's width less its indicator and the gap after
            // it.
            const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                                  box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
            Fits(widget, box->text(), box->width() - indicator);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            Check(widget, QStringLiteral("button"), button->text());
            Fits(widget, button->text(), button->width() - 2);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            Check(widget, QStringLiteral("group"), group->title());
            Fits(widget, group->title(), group->width());
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            Check(widget, QStringLiteral("field"), line->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            Check(widget, QStringLiteral("list"), combo->currentText());
        } else if (auto* browser = qobject_cast<QTextBrowser*>(widget)) {
            Check(widget, QStringLiteral("text"), browser->toPlainText());
        } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
            CheckTable(table);
        }
    }

    void CheckTable(QTableWidget* table) {
        for (int c = 0; c < table->columnCount(); ++c) {
            // Header texts are measured only while the header is shown, against the column width
            // less 4; cells get the width less 2, and empty cells are skipped.
            if (QTableWidgetItem* header = table->horizontalHeaderItem(c)) {
                Check(table, QStringLiteral("column"), header->text());
                if (table->horizontalHeader()->isVisible()) Fits(table, header->text(), table->columnWidth(c) - 4);
            }
            for (int r = 0; r < table->rowCount(); ++r) {
                const QTableWidgetItem* item = table->item(r, c);
                if (item == nullptr) continue;
                Check(table, QStringLiteral("cell"), item->text());
                Fits(table, item->text(), table->columnWidth(c) - 2);
            }
        }
    }

    void CheckWindow(QWidget* window) {
        Check(window, QStringLiteral("caption"), window->windowTitle());
        // Widgets the window would not show are skipped. Menu texts are only checked for letters,
        // and only one level of entries under each menu bar item.
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisibleTo(window)) CheckWidget(widget);
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (QAction* menu : bar->actions()) {
                Check(bar, QStringLiteral("menu"), menu->text());
                if (menu->menu() != nullptr)
                    for (QAction* entry : menu->menu()->actions()) Check(bar, QStringLiteral("menu entry"), entry->text());
            }
    }

private slots:
    void initTestCase() {
        // As a user with an English locale and no choice in the settings starts it.
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "en_US.UTF-8");
        QCOMPARE(StartLanguage("/nonexistent/kestrovin.ini"), Language::English);
        language_ = std::make_unique<LoadedLanguage>(Language::English, KESTROVIN_TRANSLATIONS);
        QVERIFY(language_->loaded());
        language_->InstallInApplication();
    }
    void cleanupTestCase() { language_.reset(); }

    void init() {
        faults_.clear();
        dialogs_ = std::make_unique<testing::ScriptedDialogs>();
        // Each test gets a fresh program fed with the first 40 frames of the real drive, posted as
        // capture events; the wait allows up to 60 s for all 40 to be stored.
        QVERIFY(testing::StartProgram(program_, *dialogs_));
        std::vector<FrameBytes> frames = testing::RealDriveFrames();
        QVERIFY(frames.size() >= 40);
        frames.resize(40);
        for (const FrameBytes& bytes : frames)
            QCoreApplication::postEvent(&program_->main_window(),
                                        new EdgeListEvent(PackEdgeList(EncodeEdgeList(MakeFrame(bytes)))));
        QVERIFY(QTest::qWaitFor([&] { return program_->store().frame_count() >= 40; }, 60000));
    }
    void cleanup() { testing::EndProgram(program_); }

    // A sample is a part of the record file: it keeps the texts of the file,
    // whatever the language the columns show it in.
    void SamplesKeepTheFilesTexts() {
        // The sample is taken while English is loaded, yet the engine speed still ends in " об/м".
        program_->main_window().SampleButtonPressed(0, Qt::LeftButton);
        const std::vector<std::string>& sample = program_->marks().samples[0];
        QVERIFY(std::any_of(sample.begin(), sample.end(), [](const std::string& value) { return value.ends_with(" об/м"); }));
    }

    void EveryWindowSpeaksEnglishAndFits_data() {
        QTest::addColumn<int>("number");
        for (int number : {1, 3, 4, 5, 6, 7, 8, 9, 10}) QTest::newRow(QByteArray::number(number).constData()) << number;
    }
    void EveryWindowSpeaksEnglishAndFits() {
        QFETCH(int, number);
        QWidget& window = program_->window(number);
        // Window 1 is the main window, already shown; every other window is opened here and hidden
        // after its check.
        if (number != 1) program_->OpenWindow(number);
        QVERIFY(QTest::qWaitForWindowExposed(&window, 60000));
        QTest::qWait(50);  // the layouts settle around the texts last set
        CheckWindow(&window);
        if (number != 1) window.hide();
        QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join(QLatin1Char('\n'))));
    }
};

}  // namespace kestrovin

QTEST_MAIN(kestrovin::EnglishTest)
#include "english_test.moc"
