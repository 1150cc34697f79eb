#pragma once
// The driving dashboard: the current frame as an instrument panel.
#include <QWidget>

#include "views/frame_sheet.h"
#include "views/view_relay.h"

namespace kestrovin {

class TForm10 final : public QWidget, public FrameView {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);

    // FrameView: the frame the relay hands to every showing view.
    bool Showing() const override { return isVisible(); }
    void ShowFrame(int, const FrameSheet& sheet) override { shown_ = sheet; }
    const FrameSheet& shown() const { return shown_; }

private:
    FrameSheet shown_{};
};

}  // namespace kestrovin
