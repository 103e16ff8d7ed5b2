#pragma once

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace kb {

class Module1;

// Every window of the program is one of these two, so that a window being closed (and deleted
// a moment later) is never handed out again. Subclasses that handle closeEvent or done call
// the base.
class TrackedWidget : public QWidget {
public:
    using QWidget::QWidget;
    bool isClosing() const { return closing_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        if (event->isAccepted()) closing_ = true;
    }

private:
    bool closing_ = false;
};

// None of the program's dialogs has a cancel button bound to Escape, so Escape closes none of
// them; Enter still presses a default button.
class TrackedDialog : public QDialog {
public:
    using QDialog::QDialog;
    bool isClosing() const { return closing_; }
    void done(int result) override {
        closing_ = true;
        QDialog::done(result);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        QDialog::closeEvent(event);
        if (event->isAccepted()) closing_ = true;
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    bool closing_ = false;
};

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
