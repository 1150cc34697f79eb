#pragma once
// The graph window: up to six parameters over a window of frames.
#include <QWidget>

#include "views/view_relay.h"

namespace kestrovin {

class TForm3 final : public QWidget, public GraphFollower {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // GraphFollower; the series and their following come with the graph itself.
    bool Showing() const override { return isVisible(); }
    void StartFollow() override {}
    void KeepOnFrame(int) override {}
    void FramesDeleted(int, int) override {}
};

}  // namespace kestrovin
