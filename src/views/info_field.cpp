// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/info_field.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kestrovin {
namespace {

// QLineEdit keeps this much space between its contents' edge and the text.
constexpr int kLineEditTextMargin = 2;

// Has the field as its QObject parent, so it is deleted with the field. It keeps the field showing
// the start of its text and sets the tooltip to the full text or to the stored hint.
class InfoTextKeeper final : public QObject {
public:
    // The hint is the tooltip the field has when the keeper is made; UpdateTip overwrites any
    // tooltip set later.
    explicit InfoTextKeeper(QLineEdit* field) : QObject(field), field_(field), hint_(field->toolTip()) {
        // Setting a text puts the cursor at its end, and the field scrolls to it.
        connect(field, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
            // A cursor moved away from position 0 is sent back, except while text is selected, so
            // selecting still works.
            if (now != 0 && !field_->hasSelectedText()) field_->setCursorPosition(0);
        });
        connect(field, &QLineEdit::textChanged, this, [this] { UpdateTip(); });
        field->installEventFilter(this);
        field->setCursorPosition(0);
        UpdateTip();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A resize or a font change alters the room or the text width, so whether the text is
        // clipped is checked again.
        if (watched == field_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) UpdateTip();
        return QObject::eventFilter(watched, event);
    }

private:
    void UpdateTip() { field_->setToolTip(InfoTextClipped(field_) ? field_->text() : hint_); }

    QLineEdit* field_;
    QString hint_;
};

}  // namespace

// The keeper is parented to the field, which owns and deletes it; the pointer is not kept here.
void KeepInfoTextStartInView(QLineEdit* field) { new InfoTextKeeper(field); }

bool InfoTextClipped(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    // For a contents rectangle 200 wide with no text margins the room is 200 - 4 - 1 = 195.
    const int room = contents.width() - margins.left() - margins.right() - 2 * kLineEditTextMargin - 1;  // 1: the cursor
    // Only a text strictly wider than the room counts as clipped.
    return field->fontMetrics().horizontalAdvance(field->text()) > room;
}

}  // namespace kestrovin
