#pragma once

#include "ui/enter_key.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace kb {

// Every window of the program is one of these two, so that a window being closed (and deleted
// a moment later) is never handed out again, and so that Enter means the same in all of them.
// Subclasses that handle closeEvent, done or keyPressEvent call the base.
class TrackedWidget : public QWidget {
public:
    using QWidget::QWidget;
    bool isClosing() const { return closing_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        if (event->isAccepted()) closing_ = true;
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (pressButtonForEnter(this, event)) return;
        QWidget::keyPressEvent(event);
    }

private:
    bool closing_ = false;
};

// None of the program's dialogs has a cancel button bound to Escape, so Escape closes none of
// them.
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
        if (pressButtonForEnter(this, event)) return;
        QDialog::keyPressEvent(event);
    }

private:
    bool closing_ = false;
};

} // namespace kb
