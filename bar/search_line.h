#pragma once

#include "ui/tracked_window.h"

namespace kb {

class Module1;

// The text typed to find a button, in a small line of the bar's own: the text itself, what the
// input method is still composing after it, and in red with "見つかりません" when no name holds
// it. Like the tip, it never takes the focus and stays off the taskbar.
class SearchLine : public TrackedWidget {
    Q_OBJECT
public:
    SearchLine(Module1& app, QWidget* bar);

    void setText(const QString& typed, const QString& composing, bool found);
    const QString& typed() const { return typed_; }
    bool found() const { return found_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString typed_;
    QString composing_;
    bool found_ = true;
};

} // namespace kb
