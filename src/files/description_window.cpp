// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/description_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "platform/translation.h"
#include "ui/text.h"
#include "ui/window_frame.h"

namespace kestrovin {
namespace {

// The list is editable. NoInsert keeps typed entries out of the list, while currentText still
// returns exactly what was typed.
QComboBox* Choice(QWidget* parent, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);  // typed text is kept as typed
    box->addItems(items);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QPlainTextEdit* TextArea(QWidget* parent) {
    auto* text = new QPlainTextEdit(parent);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus to the next field instead of typing a tab character.
    text->setTabChangesFocus(true);
    return text;
}

// One label column for the groups, so that their fields start on one line.
void AlignLabelColumns(std::initializer_list<std::pair<QFormLayout*, std::array<QWidget*, 3>>> forms) {
    // First finds the widest label over all nine fields, then gives every label that width.
    // labelForField is not null only for fields already added with addRow, so this runs after the
    // groups are built.
    int label_width = 0;
    for (const auto& [form, fields] : forms)
        for (QWidget* field : fields) label_width = std::max(label_width, form->labelForField(field)->sizeHint().width());
    for (const auto& [form, fields] : forms)
        for (QWidget* field : fields) form->labelForField(field)->setMinimumWidth(label_width);
}

// Each Build*Group makes its QFormLayout with the group as parent, which sets it as the group's
// layout.
QFormLayout* FormOf(QGroupBox* group) { return static_cast<QFormLayout*>(group->layout()); }

}  // namespace

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    SetUpWindowFrame(this, 6);

    // The builders create the nine field widgets that AlignLabelColumns needs. The text areas and
    // the button below must exist before LayOut and ConnectFields use them.
    QGroupBox* car = BuildCarGroup();
    QGroupBox* engine = BuildEngineGroup();
    QGroupBox* transmission = BuildTransmissionGroup();
    AlignLabelColumns({{FormOf(car), {car_model_, year_, mileage_}},
                       {FormOf(engine), {engine_model_, engine_type_, cylinders_}},
                       {FormOf(transmission), {transmission_model_, gearbox_, drive_}}});

    additional_ = TextArea(this);
    reasons_ = TextArea(this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    // Enter in a one-line field or on a list presses "OK"; in the two texts it starts a new line.
    ok_->setDefault(true);

    LayOut({car, engine, transmission});
    ConnectFields();
}

QGroupBox* TForm6::BuildCarGroup() {
    auto* car = new QGroupBox(Q(Tr("Description", "Автомобиль")), this);
    car_model_ = new QLineEdit(car);
    // Years outside this list can be typed in.
    year_ = Choice(car, {"2001", "2000", "1999", "1998", "1997", "1996", "1995", "1994", "1993", "1992", "1991", "1990"});
    mileage_ = new QLineEdit(car);
    auto* car_form = new QFormLayout(car);
    car_form->addRow(Q(Tr("Description", "Модель: ")), car_model_);
    car_form->addRow(Q(Tr("Description", "Год:")), year_);
    car_form->addRow(Q(Tr("Description", "Пробег:")), mileage_);
    return car;
}

QGroupBox* TForm6::BuildEngineGroup() {
    auto* engine = new QGroupBox(Q(Tr("Description", "Двигатель")), this);
    engine_model_ = new QLineEdit(engine);
    engine_type_ = Choice(engine, {Q(Tr("Description", "Рядный")), Q(Tr("Description", "V-образный"))});
    cylinders_ = Choice(engine, {"4", "6", "8", "12"});
    auto* engine_form = new QFormLayout(engine);
    engine_form->addRow(Q(Tr("Description", "Модель: ")), engine_model_);
    engine_form->addRow(Q(Tr("Description", "Тип двигателя:")), engine_type_);
    engine_form->addRow(Q(Tr("Description", "Число цилиндров:")), cylinders_);
    return engine;
}

QGroupBox* TForm6::BuildTransmissionGroup() {
    auto* transmission = new QGroupBox(Q(Tr("Description", "Трансмиссия")), this);
    transmission_model_ = new QLineEdit(transmission);
    gearbox_ = Choice(transmission, {Q(Tr("Description", "АКПП")), Q(Tr("Description", "МКПП"))});
    drive_ = Choice(transmission,
                    {Q(Tr("Description", "Передний")), Q(Tr("Description", "Задний")), Q(Tr("Description", "Полный"))});
    auto* transmission_form = new QFormLayout(transmission);
    transmission_form->addRow(Q(Tr("Description", "Модель:")), transmission_model_);
    transmission_form->addRow(Q(Tr("Description", "КПП:")), gearbox_);
    transmission_form->addRow(Q(Tr("Description", "Привод:")), drive_);
    return transmission;
}

// Both text areas have stretch 1, so they share extra height equally. The button keeps its size
// and stays centred.
void TForm6::LayOut(std::initializer_list<QGroupBox*> groups) {
    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* group : groups) layout->addWidget(group);
    layout->addWidget(new QLabel(Q(Tr("Description", "Дополнительное описание:")), this));
    layout->addWidget(additional_, 1);
    layout->addWidget(new QLabel(Q(Tr("Description", "Причины проведения диагностики:")), this));
    layout->addWidget(reasons_, 1);
    layout->addWidget(ok_, 0, Qt::AlignCenter);
}

void TForm6::ConnectFields() {
    // Every field reports its edits through Changed. currentTextChanged on the lists also fires
    // for typed text.
    for (QLineEdit* line : {car_model_, mileage_, engine_model_, transmission_model_})
        connect(line, &QLineEdit::textChanged, this, &TForm6::Changed);
    for (QComboBox* box : {year_, engine_type_, cylinders_, gearbox_, drive_})
        connect(box, &QComboBox::currentTextChanged, this, &TForm6::Changed);
    for (QPlainTextEdit* text : {additional_, reasons_}) connect(text, &QPlainTextEdit::textChanged, this, &TForm6::Changed);
    // In EditModally, accept ends exec with Accepted. Shown non-modally, hide closes the window
    // and reaches on_closed through hideEvent.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (modal_) {
            accept();
        } else {
            hide();
        }
    });
}

void TForm6::Changed() {
    // With no handler set, edits are ignored.
    if (on_changed) on_changed();
}

// currentText keeps a typed value even when it is not in the list.
Description TForm6::Fields() const {
    Description d;
    d.car_model = S(car_model_->text());
    d.year = S(year_->currentText());
    d.mileage = S(mileage_->text());
    d.engine_model = S(engine_model_->text());
    d.engine_type = S(engine_type_->currentText());
    d.cylinders = S(cylinders_->currentText());
    d.transmission_model = S(transmission_model_->text());
    d.gearbox = S(gearbox_->currentText());
    d.drive = S(drive_->currentText());
    d.additional = S(additional_->toPlainText());
    d.reasons = S(reasons_->toPlainText());
    return d;
}

// The setters emit the change signals, so on_changed may fire once for each field set here.
void TForm6::SetFields(const Description& d) {
    car_model_->setText(Q(d.car_model));
    year_->setCurrentText(Q(d.year));
    mileage_->setText(Q(d.mileage));
    engine_model_->setText(Q(d.engine_model));
    engine_type_->setCurrentText(Q(d.engine_type));
    cylinders_->setCurrentText(Q(d.cylinders));
    transmission_model_->setText(Q(d.transmission_model));
    gearbox_->setCurrentText(Q(d.gearbox));
    drive_->setCurrentText(Q(d.drive));
    additional_->setPlainText(Q(d.additional));
    reasons_->setPlainText(Q(d.reasons));
}

// Only the two free texts are emptied; the vehicle fields keep their values.
void TForm6::ClearTexts() {
    additional_->clear();
    reasons_->clear();
}

void TForm6::ClearAdditional() { additional_->clear(); }

bool TForm6::EditModally() {
    // Hiding first lets exec show the window again as a modal dialog; the hide also calls
    // on_closed.
    if (isVisible()) hide();  // open for editing already: bring it back as the modal step of the save
    modal_ = true;
    // True only when OK is pressed; closing the window rejects the dialog.
    const bool ok = exec() == QDialog::Accepted;
    modal_ = false;
    return ok;
}

void TForm6::ShowNonModal(bool focus_on_ok) {
    // modal_ is false, so OK hides the window instead of accepting it. raise and activateWindow
    // bring a window that is already open to the front.
    modal_ = false;
    show();
    raise();
    activateWindow();
    if (focus_on_ok) ok_->setFocus();
}

void TForm6::hideEvent(QHideEvent* event) {
    // Runs on every hide, whether after accept, after OK in non-modal use or after closing the
    // window, so on_closed is called in both modes.
    QDialog::hideEvent(event);
    if (on_closed) on_closed();
}

}  // namespace kestrovin
