// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list_escape.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

namespace kestrovin {
namespace {

class ListEscapeGuard final : public QObject {
public:
    explicit ListEscapeGuard(QComboBox* list) : QObject(list), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Cancel) || !list_->view()->isVisible()) return false;
        event->accept();  // no window shortcut for this key
        list_->hidePopup();
        return true;
    }

private:
    QComboBox* list_;
};

}  // namespace

void KeepEscapeInOpenList(QComboBox* list) {
    // Installed after the list's own filter, so it sees the key first.
    list->view()->installEventFilter(new ListEscapeGuard(list));
}

}  // namespace kestrovin
