#pragma once

#include "ui/tracked_window.h"

#include <QImage>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kb {

class Module1;
class ElidedLabel;

// The tip shown below the pointer over a configured launch button: the item's name, path,
// date line with comment, and icon, with buttons to run it, change it or close the tip. It
// takes no focus when shown and stays off the taskbar.
class frmTTP : public TrackedWidget {
    Q_OBJECT
public:
    explicit frmTTP(Module1& app);

    QLabel* Picture1 = nullptr;      // the target's icon
    ElidedLabel* Label1 = nullptr;   // the name
    ElidedLabel* Label2 = nullptr;   // the path
    QLabel* Label3 = nullptr;        // "コメント:"
    QPlainTextEdit* Text1 = nullptr; // the date line and the comment
    QPushButton* Command3 = nullptr; // run
    QPushButton* Command2 = nullptr; // change
    QPushButton* Command1 = nullptr; // close

    // Fills the window for one item; `icon` may be null (no icon of its own).
    void fill(const QString& name, const QString& path, const QString& text, const QImage& icon);

    void Command3_Click();
    void Command2_Click();
    void Command1_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    Module1& app_;
};

} // namespace kb
