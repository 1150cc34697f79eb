#pragma once
// The big display: the current frame in large type, for reading at a distance.
#include <QWidget>

#include "views/frame_sheet.h"
#include "views/view_relay.h"

namespace kestrovin {

class TForm7 final : public QWidget, public FrameView {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    // FrameView: the frame the relay hands to every showing view.
    bool Showing() const override { return isVisible(); }
    void ShowFrame(int, const FrameSheet& sheet) override { shown_ = sheet; }
    const FrameSheet& shown() const { return shown_; }

private:
    FrameSheet shown_{};
};

}  // namespace kestrovin
