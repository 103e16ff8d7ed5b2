#pragma once

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace kb {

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

} // namespace kb
