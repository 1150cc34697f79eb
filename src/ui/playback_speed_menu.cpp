// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback_speed_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

#include "platform/translation.h"
#include "ui/text.h"

namespace kestrovin {
namespace {

// One checkable entry per speed, in the table's order, into `owner`; only one is checked at a time.
QActionGroup* AddEntries(QWidget& owner, const PlaybackSpeedChosen& chosen) {
    // The group is parented to `owner`, so it and its actions are destroyed with the menu or
    // button. Being exclusive, checking one entry by a click unchecks the one checked before.
    auto* group = new QActionGroup(&owner);
    group->setExclusive(true);
    for (const PlaybackSpeedEntry& entry : kPlaybackSpeeds) {
        auto* action = new QAction(Q(Tr("PlaybackSpeed", entry.caption)), group);
        action->setCheckable(true);
        // The stored number is what ShowPlaybackSpeed matches to find an entry, so it has to
        // differ from row to row of kPlaybackSpeeds.
        action->setData(entry.stored);
        action->setProperty(kSourceText, QString::fromUtf8(entry.caption));
        const PlaybackSpeed speed = entry.speed;
        // Each lambda holds its own copy of the speed. Because `owner` is the context, the
        // connection ends when `owner` is destroyed.
        QObject::connect(action, &QAction::triggered, &owner, [chosen, speed] { chosen(speed); });
        owner.addAction(action);
    }
    return group;
}

}  // namespace

QActionGroup* AddPlaybackSpeedSubmenu(QMenu& menu, PlaybackSpeedChosen chosen) {
    menu.addSeparator();
    // The caption shown is the translation; the property set below keeps the untranslated title,
    // by which the program finds this submenu whatever language is shown.
    QMenu* speeds = menu.addMenu(Q(Tr("PlaybackSpeedMenu", kPlaybackSpeedTitle)));
    speeds->menuAction()->setProperty(kSourceText, QString::fromUtf8(kPlaybackSpeedTitle));
    return AddEntries(*speeds, chosen);
}

QActionGroup* AddPlaybackSpeedContextMenu(QWidget& button, PlaybackSpeedChosen chosen) {
    // With this policy a right click on the button lists the widget's own actions, which
    // AddEntries adds with addAction.
    button.setContextMenuPolicy(Qt::ActionsContextMenu);
    return AddEntries(button, chosen);
}

void ShowPlaybackSpeed(QActionGroup& entries, PlaybackSpeed speed) {
    const int stored = PlaybackSpeedOf(speed).stored;
    // Each entry is set checked exactly when its data equals the stored number of `speed`, so with
    // distinct stored numbers one entry ends up checked.
    for (QAction* action : entries.actions()) action->setChecked(action->data().toInt() == stored);
}

}  // namespace kestrovin
