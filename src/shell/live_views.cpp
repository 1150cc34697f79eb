// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/live_views.h"

#include <QWidget>

#include "graph/graph_window.h"
#include "shell/help_window.h"
#include "shell/program.h"
#include "shell/window_places.h"
#include "views/big_display.h"
#include "views/dashboard.h"
#include "views/main_window.h"

namespace kestrovin {

void WireLiveViews(Program& program) {
    // Pointers, captured by value: every window lives as long as the program.
    Program* const p = &program;
    TForm1* const main = &program.main_window();
    TForm7* const big = &program.big_display();
    TForm10* const dashboard = &program.dashboard();

    // Showing either window: the main window and the other secondary views go, the
    // current frame is drawn again (while idle), and the window takes the other one's place.
    auto make_room = [p, main](QWidget& window, QWidget& other) {
        for (QWidget* view : {static_cast<QWidget*>(main), static_cast<QWidget*>(&p->graph_window()),
                              static_cast<QWidget*>(&p->help_window()), &other})
            if (view->isVisible()) view->hide();
        p->recording().MoveTo(p->store().current_frame());
        window.move(other.pos());
    };
    big->on_showing = [=] { make_room(*big, *dashboard); };
    dashboard->on_showing = [=] { make_room(*dashboard, *big); };
    auto back_to_main = [p, main] {
        main->show();
        p->relay().DrawFrame(p->store().current_frame());
    };
    big->on_closed = back_to_main;
    dashboard->on_closed = back_to_main;
    // The user went to another window, maybe of another program: the main window
    // comes back behind it, without taking the focus.
    dashboard->on_left = [main] {
        ShowWithoutActivating(*main);
        main->lower();
    };
    big->on_read = [main] { main->Button1Click(); };
}

}  // namespace kestrovin
