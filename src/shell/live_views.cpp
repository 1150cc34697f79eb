#include "shell/live_views.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "graph/graph_window.h"
#include "shell/help_window.h"
#include "shell/program.h"
#include "views/big_display.h"
#include "views/dashboard.h"
#include "views/main_window.h"

namespace kestrovin {

void ConnectLiveViews(Program& program) {
    // Pointers, captured by value: every window lives as long as the program.
    Program* const p = &program;
    TForm1* const main = &program.main_window();
    TForm7* const big = &program.big_display();
    TForm10* const dashboard = &program.dashboard();

    // Showing either window: the other secondary views go, the current frame is drawn
    // again (while idle), and the window takes the other one's place.
    auto make_room = [p, main](QWidget* other) {
        for (QWidget* window : {static_cast<QWidget*>(&p->graph_window()), static_cast<QWidget*>(&p->help_window()), other})
            if (window->isVisible()) window->hide();
        p->recording().ScrollBar1Change(main->frame_scroll_bar()->value());
    };
    big->on_showing = [=] {
        make_room(dashboard);
        big->move(dashboard->pos());
    };
    dashboard->on_showing = [=] {
        make_room(big);
        dashboard->ShowPlaying(main->play_button()->text() == QStringLiteral("||"));
        dashboard->move(big->pos());
    };
    auto back_to_main = [main] {
        main->show();
        main->MemoDraw(main->frame_scroll_bar()->value());
    };
    big->on_closed = back_to_main;
    dashboard->on_closed = back_to_main;
    dashboard->on_left = [main] { main->show(); };

    big->on_read = [main] { main->Button1Click(); };
    big->on_play = [main] { main->playback().Button6Click(); };
    dashboard->on_play = big->on_play;
    big->on_scroll = [p](int frame) { p->recording().MoveToFrame(frame); };
    dashboard->on_scroll = big->on_scroll;
    QObject::connect(main->info_field(), &QLineEdit::textChanged, big, &TForm7::ShowInfo);
    big->ShowInfo(main->info_field()->text());

    QObject::connect(main->action(QStringLiteral("Большое табло")), &QAction::triggered, big, [=] {
        main->hide();
        p->ShowWindow(*big);
    });
    QObject::connect(main->action(QStringLiteral("Ездовые параметры")), &QAction::triggered, dashboard, [=] {
        p->ShowWindow(*dashboard);
        main->hide();
    });
}

}  // namespace kestrovin
