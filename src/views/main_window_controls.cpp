// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls and menu: where they sit, what they say. What they
// do is in main_window.cpp.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>

#include "ui/table_columns.h"
#include "platform/translation.h"
#include "ui/text.h"
#include "views/info_field.h"
#include "views/main_window.h"
#include "views/pictures.h"
#include "views/port_box.h"

namespace kestrovin {
namespace {

constexpr int kListTop = 24;
constexpr int kListHeight = 481;

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

enum Command {
    kNew,
    kOpen,
    kSave,
    kDescription,
    kExit,
    kSamples,
    kProtocol,
    kGraphs,
    kSettings,
    kAbout,
    kHelp,
    kTimingCheck,
    kCableCheck,
    kSaveChanges,
    kWindow,        // shows the window of the entry's number in the window table
    kNothing,       // an entry whose window is not built yet
    kSeparator,
    kDeadSeparator  // a separator that is also disabled
};

struct MenuEntry {
    int menu;  // index in kMenuTitles
    const char* text;
    int image;  // in MenuImages(), or -1
    Command command;
    int window = 0;  // for kWindow
};

constexpr const char* kMenuTitles[] = {KV_TEXT("MainMenu", "Файл"), KV_TEXT("MainMenu", "Вид"),
                                       KV_TEXT("MainMenu", "Дополнительно"), KV_TEXT("MainMenu", "Справка")};

constexpr MenuEntry kMenu[] = {
    {0, KV_TEXT("MainMenu", "Новый"), 0, kNew},
    {0, KV_TEXT("MainMenu", "Открыть"), 1, kOpen},
    {0, KV_TEXT("MainMenu", "Сохранить как..."), 2, kSave},
    {0, nullptr, -1, kSeparator},
    {0, KV_TEXT("MainMenu", "Коментарии к данным"), 3, kDescription},
    {0, nullptr, -1, kDeadSeparator},
    {0, KV_TEXT("MainMenu", "Выход"), 4, kExit},
    {1, KV_TEXT("MainMenu", "Графики"), 5, kGraphs},
    {1, KV_TEXT("MainMenu", "Большое табло"), 6, kWindow, 7},
    {1, KV_TEXT("MainMenu", "Ездовые параметры"), 7, kWindow, 10},
    {1, nullptr, -1, kSeparator},
    {1, KV_TEXT("MainMenu", "Три отсчёта"), -1, kSamples},
    {1, KV_TEXT("MainMenu", "Байты протокола"), -1, kProtocol},
    {2, KV_TEXT("MainMenu", "Проверка производительности"), 8, kTimingCheck},
    {2, KV_TEXT("MainMenu", "Проверка кабеля на инверсию"), 9, kCableCheck},
    {2, KV_TEXT("MainMenu", "Сохранить фронты чтения…"), -1, kSaveChanges},
    {2, nullptr, -1, kSeparator},
    {2, KV_TEXT("MainMenu", "Настройки программы"), 10, kSettings},
    {3, KV_TEXT("MainMenu", "О программе"), 11, kAbout},
    {3, KV_TEXT("MainMenu", "Работа с программой"), 12, kHelp},
};

}  // namespace

// The font is set on the client before any child exists, so every control built below inherits the
// 11-pixel face unless it sets its own. Qt's default focus chain follows creation order, which is
// why the build order below is also the tab order.
void TForm1::BuildControls(QWidget* client) {
    // A narrow sans-serif face keeps the longest names inside their 150-pixel column.
    QFont table_font(QStringLiteral("Liberation Sans"));
    table_font.setPixelSize(11);
    client->setFont(table_font);
    // In this order, which is also the order of the focus.
    BuildTopRow(client);
    BuildColumns(client);
    BuildInfoAndLink(client);
    BuildPositionAndBookmarks(client);
    BuildStatusBar(client);
    Memo1 = new QPlainTextEdit(client);  // diagnostic listing; no command shows it
    Memo1->setReadOnly(true);
    Memo1->hide();
}

// The port, "Читать", ">" and "Удал.кадр".
void TForm1::BuildTopRow(QWidget* client) {
    // Each time the drop-down opens, the port list is read again, so adapters plugged in since
    // start appear. ComboBox1 is already set when WatchDevices runs.
    auto* ports = new PortBox(client);
    ports->before_popup = [this] { RefreshPortList(); };
    ComboBox1 = ports;
    WatchDevices();
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // The text is the port as typed: no completion, no case-blind matching, no new items.
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setToolTip(Q(Tr("MainWindow", "Com port")));
    // The top row is packed into the 260-pixel width with 2-pixel gaps: box 1..73, "Читать"
    // 75..137, ">" 139..165, "Удал.кадр" 167..258.
    ComboBox1->setGeometry(1, 1, 72, 22);

    Button1 = new QPushButton(Q(Tr("MainWindow", "Читать")), client);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(Q(Tr("MainWindow", "Начать/остановить чтение данных с порта")));
    Button1->setGeometry(75, 0, 62, 24);

    Button6 = new QPushButton(QStringLiteral(">"), client);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setToolTip(Q(Tr("MainWindow", "Проиграть с этого места/остановить")));
    Button6->setGeometry(139, 0, 26, 24);

    Button5 = new QPushButton(Q(Tr("MainWindow", "Удал.кадр")), client);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setToolTip(Q(Tr("MainWindow", "Удалить текуший кадр")));
    Button5->setGeometry(167, 0, 91, 24);
}

// The parameter column, the value columns, the byte columns' heading and the
// three samples with their buttons.
void TForm1::BuildColumns(QWidget* client) {
    // The second argument is the column width inside the table, the rect its place. The name
    // column spans x 0..161 and the value column starts at 160, so they share one pixel. The
    // protocol column at 259..356 lies inside the first sample column's span of 256..353.
    ListView1 = MakeColumn(client, Q(Tr("MainWindow", "Параметр")), 150, QRect(0, kListTop, 161, kListHeight));
    ListView2 = MakeColumn(client, Q(Tr("MainWindow", "Значение")), 90, QRect(160, kListTop, 97, kListHeight));
    ListView6 = MakeColumn(client, Q(Tr("MainWindow", "Значение")), 90, QRect(259, kListTop, 97, kListHeight));
    // Two stacked 12-pixel labels at y 0 and 11 fit the 24-pixel band above the lists, the same
    // band as the sample buttons, and overlap the first sample button at x 269.
    QFont small_bold = Bold(font());
    small_bold.setPixelSize(11);
    Label1 = new QLabel(Q(Tr("MainWindow", "Байты")), client);
    Label2 = new QLabel(Q(Tr("MainWindow", "протокола")), client);
    Label1->setGeometry(262, 0, 94, 12);
    Label2->setGeometry(262, 11, 94, 12);
    for (QLabel* label : {Label1, Label2}) label->setFont(small_bold);

    // For i = 0, 1, 2 the columns start at x 256, 354 and 452, one pixel apart at 97 wide. Each
    // button sits 13 pixels in from its column, at 269, 367 and 465, and reads "№1", "№2" or "№3".
    for (int i = 0; i < 3; ++i) {
        samples_[static_cast<std::size_t>(i)] =
            MakeColumn(client, Q(Tr("MainWindow", "Значение")), 90, QRect(256 + 98 * i, kListTop, 97, kListHeight));
        auto* button = new QPushButton(Q(Fill(Tr("MainWindow", "№%1"), {std::to_string(i + 1)})), client);
        button->setFont(Bold(font()));
        button->setToolTip(Q(Tr("MainWindow", "Левая-записать/правая-очистить")));
        button->setGeometry(269 + 98 * i, 0, 75, 23);
        sample_buttons_[static_cast<std::size_t>(i)] = button;
    }
}

// The info field and the link indicator.
void TForm1::BuildInfoAndLink(QWidget* client) {
    // Read-only and without focus, the field is skipped by Tab, so keys pressed in the window
    // never land in it. No geometry is given here.
    Edit1 = new QLineEdit(Q(Tr("MainWindow", "Нет данных")), client);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFont(Bold(font()));
    Edit1->setToolTip(Q(Tr("MainWindow", "Отображается некоторая справочная информация")));
    Edit1->setFocusPolicy(Qt::NoFocus);
    KeepInfoTextStartInView(Edit1);

    // A 20x20 sunken frame at (0,528) holds the 15x12 picture at (2,4). Scaled contents stretch
    // any pixmap to those 15x12 pixels.
    Panel1 = new QFrame(client);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setGeometry(0, 528, 20, 20);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setGeometry(2, 4, 15, 12);
}

// The position in the recording and the ten bookmarks.
void TForm1::BuildPositionAndBookmarks(QWidget* client) {
    // Positions count from 1; with the range 1..1 the bar has a single position until its range is
    // changed. A click in the trough moves ten frames.
    ScrollBar1 = new QScrollBar(Qt::Horizontal, client);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(1, 1);
    ScrollBar1->setPageStep(10);
    ScrollBar1->setToolTip(Q(Tr("MainWindow", "Позиция относительно всей записи")));

    // Every bookmark starts with the text "0" and is named BitBtn1..BitBtn10. No geometry is set
    // for them here.
    for (int i = 0; i < 10; ++i) {
        auto* button = new QPushButton(QStringLiteral("0"), client);
        button->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        button->setToolTip(Q(Tr("MainWindow", "Запомнить номер кадра - левая кнопка мыши, очистить - правая кнопка")));
        bookmarks_[static_cast<std::size_t>(i)] = button;
    }
}

// The file name and the count of bad frames.
void TForm1::BuildStatusBar(QWidget* client) {
    // The bar is an ordinary child of the client rather than the window's own status bar, so it
    // gets a fixed place at (0,589), 260 wide. The file name takes all spare width (stretch 1),
    // which pushes the bad-frames count to the right end.
    auto* status = new QStatusBar(client);
    status->setSizeGripEnabled(false);
    status_text_ = new QLabel(status);
    status_text_->setMinimumWidth(50);
    status->addWidget(status_text_, 1);
    bad_frames_text_ = new QLabel(status);
    // The bar has no size grip: without a margin of its own the text would touch the window's edge.
    bad_frames_text_->setContentsMargins(0, 0, 4, 0);
    status->addWidget(bad_frames_text_);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setGeometry(0, 589, 260, 19);
}

// The icon list is indexed by MenuEntry::image, 0..12 in kMenu. The 12-pixel font and the 6-pixel
// side padding keep the four titles on one line.
void TForm1::BuildMenu() {
    const std::vector<QIcon> images = MenuImages();
    // All four menus fit the 260-pixel window on one line.
    QFont menu_font(QStringLiteral("Liberation Sans"));
    menu_font.setPixelSize(12);
    menuBar()->setFont(menu_font);
    menuBar()->setStyleSheet(QStringLiteral("QMenuBar::item { padding: 2px 6px; }"));
    for (std::size_t i = 0; i < menus_.size(); ++i) {
        menus_[i] = menuBar()->addMenu(Q(Tr("MainMenu", kMenuTitles[i])));
        // The untranslated title is stored on the menu's action, so menu() finds it by its Russian
        // text whatever language is shown.
        menus_[i]->menuAction()->setProperty(kSourceText, QString::fromUtf8(kMenuTitles[i]));
    }
    for (const MenuEntry& entry : kMenu) {
        QMenu* menu = menus_[static_cast<std::size_t>(entry.menu)];
        if (entry.command == kSeparator || entry.command == kDeadSeparator) {
            // Separators never reach Tr because of the continue. A kDeadSeparator entry gets a
            // disabled separator, a kSeparator an enabled one.
            menu->addSeparator()->setEnabled(entry.command == kSeparator);
            continue;
        }
        const Command command = entry.command;
        const int window = entry.window;
        // The command and window are captured by value from the table entry. A kWindow entry calls
        // show_window directly with its number (7 or 10) and never reaches RunMenuCommand.
        QAction* action = menu->addAction(Q(Tr("MainMenu", entry.text)), this, [this, command, window] {
            if (command == kWindow)
                requests_.show_window(window);
            else
                RunMenuCommand(command);
        });
        action->setProperty(kSourceText, QString::fromUtf8(entry.text));
        // Entries with image -1, such as the two view options, get no icon.
        if (entry.image >= 0) action->setIcon(images[static_cast<std::size_t>(entry.image)]);
        if (command == kSamples) samples_option_ = action;
        if (command == kProtocol) protocol_option_ = action;
    }
    // Both pointers are set in the loop, since kMenu holds one kSamples and one kProtocol entry.
    // Being checkable, Qt flips their check mark before the triggered signal calls
    // ToggleViewOption.
    for (QAction* option : {samples_option_, protocol_option_}) option->setCheckable(true);
}

// The int is a Command taken from the table. kWindow and kNothing reach the default branch and do
// nothing here.
void TForm1::RunMenuCommand(int command) {
    switch (static_cast<Command>(command)) {
        case kNew:
            pieces_.recording.ConfirmDiscard();
            activateWindow();
            break;
        case kOpen:
            // ConfirmDiscard may leave the recording unsaved, for example when the user keeps it.
            // The load then runs only if the store is no longer unsaved, and the empty path makes
            // it ask for a file.
            pieces_.recording.ConfirmDiscard();
            if (!pieces_.store.unsaved) requests_.load("");
            break;
        case kSave: requests_.save(); break;
        case kDescription: requests_.show_description(); break;
        case kExit: close(); break;
        case kSamples: ToggleViewOption(samples_option_); break;
        case kProtocol: ToggleViewOption(protocol_option_); break;
        case kGraphs:  // N8Click: the graph window opens with fresh lists and keeps the focus, so that Esc closes it
            requests_.show_window(3);
            break;
        case kSettings: requests_.show_window(9); break;
        case kAbout: requests_.show_window(5); break;
        case kHelp:
            requests_.show_window(4);
            activateWindow();
            break;
        // The checks use the serial port, so they are left alone while reading.
        case kTimingCheck:
            // The text is passed as typed in the editable box, which may not be a listed port.
            // While reading, the choice is ignored without a message.
            if (requests_.is_idle()) requests_.timing_check(S(ComboBox1->currentText()));
            break;
        case kCableCheck:
            if (requests_.is_idle()) requests_.cable_check(S(ComboBox1->currentText()));
            break;
        case kSaveChanges: requests_.save_changes(); break;
        default: break;
    }
}

// Menus and their entries are searched in table order, and the first entry whose shown or source
// text equals the query wins. Nullptr is returned when none matches.
QAction* TForm1::action(const QString& text) const {
    for (QMenu* menu : menus_)
        for (QAction* entry : menu->actions())
            if (entry->text() == text || entry->property(kSourceText).toString() == text) return entry;
    return nullptr;
}

// Like action(): the shown title or the Russian title stored on the menu's action matches. Nullptr
// is returned for an unknown title.
QMenu* TForm1::menu(const QString& title) const {
    for (QMenu* entry : menus_)
        if (entry->title() == title || entry->menuAction()->property(kSourceText).toString() == title) return entry;
    return nullptr;
}

}  // namespace kestrovin
