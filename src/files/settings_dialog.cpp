// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settings_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/translation.h"
#include "ui/text.h"
#include "ui/window_frame.h"

namespace kestrovin {
namespace {

// `boxes` pairs each caption with the value that ChooseUnitBox receives for that panel.
struct PanelSpec {
    const char* title;
    UnitPanel panel;
    std::vector<std::pair<const char*, int>> boxes;
};

// The texts are marked here and translated where shown; the engine codes stay as they are.
const std::vector<PanelSpec>& Panels() {
    // Built once, on the first call, and shared by later calls.
    static const std::vector<PanelSpec> panels{
        {KV_TEXT("SettingsDialog", "Стандартные для двигателя"), UnitPanel::Preset,
         {{"(4,5,7)A-FE; (3,4,5)S-FE; 4A-GE", 1}, {"1G-GTE", 2}, {"1JZ-GTE", 3}, {KV_TEXT("SettingsDialog", "Свои настройки"), 0}}},
        {KV_TEXT("SettingsDialog", "Измеритель на впуске"), UnitPanel::Intake,
         {{KV_TEXT("SettingsDialog", "MAP, кПа"), 1},
          {KV_TEXT("SettingsDialog", "MAP, мм.рт.ст."), 2},
          {KV_TEXT("SettingsDialog", "MAP-Turbo, кПа"), 3},
          {KV_TEXT("SettingsDialog", "MAP-Turbo, мм.рт.ст."), 4},
          {KV_TEXT("SettingsDialog", "MAF, г/сек."), 5},
          {KV_TEXT("SettingsDialog", "VAF, В"), 6}}},
        {KV_TEXT("SettingsDialog", "Клапан холостого хода"), UnitPanel::IdleValve,
         {{KV_TEXT("SettingsDialog", "% от 255"), 1}, {KV_TEXT("SettingsDialog", "Шаг"), 2}}},
        {KV_TEXT("SettingsDialog", "Температурная зависимость"), UnitPanel::Temperature,
         {{KV_TEXT("SettingsDialog", "Прямая"), 1}, {KV_TEXT("SettingsDialog", "Обратная"), 2}}},
        {KV_TEXT("SettingsDialog", "Дроссельная заслонка"), UnitPanel::Throttle,
         {{KV_TEXT("SettingsDialog", "Градусы (Град.)"), 1}, {KV_TEXT("SettingsDialog", "Проценты (%)"), 2}}},
        {KV_TEXT("SettingsDialog", "Показатель коррекции"), UnitPanel::Trim,
         {{KV_TEXT("SettingsDialog", "Вольты (В)"), 1}, {KV_TEXT("SettingsDialog", "Проценты (%)"), 2}}},
    };
    return panels;
}

// `low`, `high` and `fallback` are passed on to CheckFuelField. `message` is shown when the field
// is invalid.
struct FuelSpec {
    const char* label;
    std::uint32_t low, high, fallback;
    const char* message;
};

constexpr std::array<FuelSpec, 3> kFuel{{
    {KV_TEXT("SettingsDialog", "Производительность форсунки      гр/15сек"), 1, 500, 55,
     KV_TEXT("SettingsDialog", "Неверная производительность форсунок")},
    {KV_TEXT("SettingsDialog", "Количество форсунок     шт"), 1, 12, 4, KV_TEXT("SettingsDialog", "Неверное количество форсунок")},
    {KV_TEXT("SettingsDialog", "Форсунки работают     раз за 2 об. коленвала"), 1, 4, 2,
     KV_TEXT("SettingsDialog", "Неверная частота работы форсунок")},
}};

}  // namespace

// `settings_` refers to the caller's Settings. Clicks write into it straight away, and the fuel
// fields and receiving flags do so on a valid close.
TForm9::TForm9(Settings& settings, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), settings_(settings), dialogs_(dialogs) {
    SetUpWindowFrame(this, 9);
    QFont compact(QStringLiteral("Liberation Sans"));
    compact.setPixelSize(12);
    setFont(compact);

    QGroupBox* units = BuildUnitPanels();
    QGroupBox* receiving = BuildReceivingGroup();
    QGroupBox* extra = BuildFuelGroup();
    QGroupBox* start = BuildStartGroup();

    ok_ = new QPushButton(Q(Tr("SettingsDialog", "ОK")), this);  // Cyrillic О, Latin K
    ok_->setDefault(true);  // Enter anywhere in the dialog presses it
    // OK only closes the dialog. The checking and taking of values happen in closeEvent.
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);

    auto* bottom = new QGridLayout;
    bottom->addWidget(receiving, 0, 0);
    // The fuel group spans both rows, beside the receiving group and the start group.
    bottom->addWidget(extra, 0, 1, 2, 1);
    bottom->addWidget(start, 1, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(units);
    layout->addLayout(bottom);
    layout->addWidget(ok_, 0, Qt::AlignCenter);
}

QGroupBox* TForm9::BuildUnitPanels() {
    auto* units = new QGroupBox(Q(Tr("SettingsDialog", "Настройка единиц измерений")), this);
    auto* unit_grid = new QGridLayout(units);
    int index = 0;
    for (const PanelSpec& group : Panels()) {
        auto* panel = new QGroupBox(Q(Tr("SettingsDialog", group.title)), units);
        auto* column = new QVBoxLayout(panel);
        column->setSpacing(2);
        for (const auto& [caption, value] : group.boxes) {
            auto* box = new QCheckBox(Q(Tr("SettingsDialog", caption)), panel);
            column->addWidget(box);
            // Kept for unit_box lookups and for ShowSettingsInDialog and EnableUnitBoxes.
            unit_boxes_.push_back({group.panel, value, box});
            // The box's own toggle does not decide its state. ChooseUnitBox changes the settings,
            // then ShowSettingsInDialog sets every box from them. A Preset choice also updates
            // which other boxes are enabled.
            connect(box, &QCheckBox::clicked, this, [this, panel_id = group.panel, value = value] {
                ChooseUnitBox(settings_.units, panel_id, value);
                if (panel_id == UnitPanel::Preset) EnableUnitBoxes();
                ShowSettingsInDialog();
                if (on_changed) on_changed();
            });
        }
        column->addStretch(1);
        // Three panels per row: index 4 goes to row 1, column 1.
        unit_grid->addWidget(panel, index / 3, index % 3);
        ++index;
    }
    return units;
}

QGroupBox* TForm9::BuildReceivingGroup() {
    auto* receiving = new QGroupBox(Q(Tr("SettingsDialog", "Настройка приёма")), this);
    adapter_ = new QCheckBox(Q(Tr("SettingsDialog", "Инверсный адаптер")), receiving);
    dtr_ = new QCheckBox(Q(Tr("SettingsDialog", "Напряжение лог.1 на DTR")), receiving);
    low_cpu_ = new QCheckBox(Q(Tr("SettingsDialog", "Пониженная загрузка ЦП")), receiving);
    // DTR and LowCP cannot be clicked. Their boxes only show the settings, and ValidateFuelFields
    // copies their state back.
    dtr_->setEnabled(false);
    low_cpu_->setEnabled(false);
    auto* receiving_column = new QVBoxLayout(receiving);
    for (QCheckBox* box : {adapter_, dtr_, low_cpu_}) receiving_column->addWidget(box);
    connect(adapter_, &QCheckBox::clicked, this, [this] {
        // The setting is flipped rather than read from the box, and the redisplay then makes the
        // box agree.
        settings_.Adapter = !settings_.Adapter;
        ShowSettingsInDialog();
        if (on_changed) on_changed();
    });
    return receiving;
}

QGroupBox* TForm9::BuildFuelGroup() {
    auto* extra = new QGroupBox(Q(Tr("SettingsDialog", "Дополнительные настройки")), this);
    auto* extra_grid = new QGridLayout(extra);
    // The language first: it takes effect at the next start, and says so.
    auto* language_row = new QHBoxLayout;
    language_row->addWidget(new QLabel(Q(Tr("SettingsDialog", "Язык интерфейса")), extra));
    language_ = new QComboBox(extra);
    language_->addItems({Q(Tr("SettingsDialog", "по системе")), QStringLiteral("Русский"), QStringLiteral("English")});
    language_row->addWidget(language_);
    auto* next_start = new QLabel(Q(Tr("SettingsDialog", "(со следующего запуска)")), extra);
    language_row->addWidget(next_start, 1);
    extra_grid->addLayout(language_row, 0, 0, 1, 2);
    // The combo's index is stored as the language (0 by the system, 1 Russian, 2 English).
    // `activated` fires only on a user's choice, so setCurrentIndex in ShowSettingsInDialog does
    // not write here. No on_changed is called.
    connect(language_, &QComboBox::activated, this, [this](int index) { settings_.language = index; });
    extra_grid->addWidget(new QLabel(Q(Tr("SettingsDialog", "Для расчёта ОРИЕНТИРОВОЧНОГО расхода")), extra), 1, 0, 1, 2);
    for (std::size_t i = 0; i < kFuel.size(); ++i) {
        fuel_[i] = new QLineEdit(extra);
        fuel_[i]->setFixedWidth(60);
        extra_grid->addWidget(new QLabel(Q(Tr("SettingsDialog", kFuel[i].label)), extra), static_cast<int>(i) + 2, 0);
        extra_grid->addWidget(fuel_[i], static_cast<int>(i) + 2, 1);
    }
    // ShowSettingsInDialog overwrites this value on each show.
    fuel_[2]->setText(QStringLiteral("2"));
    return extra;
}

QGroupBox* TForm9::BuildStartGroup() {
    auto* start = new QGroupBox(Q(Tr("SettingsDialog", "Запуск")), this);
    single_instance_ = new QCheckBox(Q(Tr("SettingsDialog", "Только один экземпляр программы при запуске")), start);
    (new QVBoxLayout(start))->addWidget(single_instance_);
    connect(single_instance_, &QCheckBox::clicked, this, [this] {
        settings_.only_one_copy = !settings_.only_one_copy;
        ShowSettingsInDialog();
    });
    return start;
}

// Returns null when no box has this panel and value.
QCheckBox* TForm9::unit_box(UnitPanel panel, int value) const {
    for (const UnitBox& unit : unit_boxes_)
        if (unit.panel == panel && unit.value == value) return unit.box;
    return nullptr;
}

int TForm9::check_box_count() const { return static_cast<int>(findChildren<QCheckBox*>().size()); }

void TForm9::ShowSettingsInDialog() {
    // Every check box is cleared first, and then set from the settings below.
    for (QCheckBox* box : findChildren<QCheckBox*>()) box->setChecked(false);
    for (const UnitBox& unit : unit_boxes_) unit.box->setChecked(CheckedUnitBox(settings_.units, unit.panel) == unit.value);
    adapter_->setChecked(settings_.Adapter);
    dtr_->setChecked(settings_.DTR);
    low_cpu_->setChecked(settings_.LowCP);
    single_instance_->setChecked(settings_.only_one_copy);
    // This relies on the item order matching the stored values 0..2.
    language_->setCurrentIndex(settings_.language);
    fuel_[0]->setText(QString::number(settings_.units.PrFors));
    fuel_[1]->setText(QString::number(settings_.units.KolFors));
    fuel_[2]->setText(QString::number(settings_.units.ChastFors));
}

void TForm9::EnableUnitBoxes() {
    // Preset boxes stay enabled, so a preset can always be chosen again.
    const bool enabled = UnitBoxesEnabled(settings_.units);
    for (const UnitBox& unit : unit_boxes_)
        if (unit.panel != UnitPanel::Preset) unit.box->setEnabled(enabled);
}

void TForm9::showEvent(QShowEvent* event) {
    // on_show runs first, so that anything it changes in settings_ is what gets shown.
    if (on_show) on_show();
    ShowSettingsInDialog();
    EnableUnitBoxes();
    QDialog::showEvent(event);
}

// Every field is checked, and each invalid one gets its own message. Each field's text is
// rewritten to the value checked. For example, "abc" in the count becomes 4, and "600" in the flow
// stays 600 but is invalid. The settings change only when all three fields are valid.
bool TForm9::ValidateFuelFields() {
    std::array<FuelField, 3> fields{};
    QLineEdit* first_invalid = nullptr;
    {
        // The owner lasts only for the messages, and it ends before the focus returns to the
        // dialog.
        const DialogOwner owner(dialogs_, this);  // the messages stand over the dialog, not the main window
        for (std::size_t i = 0; i < kFuel.size(); ++i) {
            fields[i] = CheckFuelField(fuel_[i]->text().toStdString(), kFuel[i].low, kFuel[i].high, kFuel[i].fallback);
            if (!fields[i].valid) {
                if (first_invalid == nullptr) first_invalid = fuel_[i];
                dialogs_.Message("Kestrovin", Tr("SettingsDialog", kFuel[i].message), DialogIcon::None, DialogButtons::Ok);
            }
            fuel_[i]->setText(QString::number(fields[i].value));
        }
    }
    const bool all_valid = first_invalid == nullptr;
    if (!all_valid) {  // back to the first number to correct
        // The dialog is raised and activated again, because the messages may have taken the focus
        // from it.
        raise();
        activateWindow();
        first_invalid->setFocus(Qt::OtherFocusReason);
        first_invalid->selectAll();
    }
    if (all_valid) {
        // Only on success are the receiving flags and the fuel numbers copied into the settings.
        settings_.Adapter = adapter_->isChecked();
        settings_.DTR = dtr_->isChecked();
        settings_.LowCP = low_cpu_->isChecked();
        settings_.units.PrFors = static_cast<int>(fields[0].value);
        settings_.units.KolFors = static_cast<int>(fields[1].value);
        settings_.units.ChastFors = static_cast<int>(fields[2].value);
    }
    return all_valid;
}

void TForm9::closeEvent(QCloseEvent* event) {
    // A dialog that is not shown is closed without checking its fields.
    if (!isVisible()) {  // closing a hidden dialog (program shut-down) checks nothing
        event->accept();
        return;
    }
    // A close that arrives while the messages are up, for example through changeEvent, is refused.
    // The dialog then stays open.
    if (validating_) {
        event->ignore();
        return;
    }
    validating_ = true;
    const bool valid = ValidateFuelFields();
    validating_ = false;
    // on_changed and on_applied run only after a valid check. on_closed runs either way, even when
    // the close is then refused.
    if (valid && on_changed) on_changed();
    if (valid && on_applied) on_applied();
    if (on_closed) on_closed();
    if (valid) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm9::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Losing the focus closes the dialog, but not while its own message is up.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !validating_)
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isActiveWindow() && !validating_) close();
        });
}

void TForm9::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), so it checks the fields just as OK does, instead of QDialog's
    // own Escape handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kestrovin
