#pragma once

#include <QPointer>

namespace kb {

class Module1;

// A window that exists from its first use until it is closed: reaching it creates it hidden
// (its constructor runs its load steps), closing destroys it, and the next use creates it
// afresh in its designed state.
template <typename W> class LazyWindow {
public:
    W* get(Module1& app) {
        if (!window_ || window_->isClosing()) {
            window_ = new W(app);
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        return window_;
    }
    // The window when it exists, without creating it.
    W* existing() const { return (window_ && !window_->isClosing()) ? window_.data() : nullptr; }

private:
    QPointer<W> window_;
};

} // namespace kb
