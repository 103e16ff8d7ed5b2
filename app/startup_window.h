#pragma once

#include "ui/tracked_window.h"

#include <QByteArray>
#include <memory>

class QLabel;
class QTimer;

namespace kb {

class HotkeyWatcher;
class IdleWarmUp;
class Module1;
class PictureBox;

// The start-up window: splash, notification-area icon owner and host of the hotkey timer.
// Creating it runs its load steps (the skin on the bar); showSplash() shows it centred.
class Form2 : public TrackedWidget {
    Q_OBJECT
public:
    explicit Form2(Module1& app);
    ~Form2() override;

    QTimer* Timer1 = nullptr; // 200 ms once: the icon, then the bar
    QTimer* Timer2 = nullptr; // the hotkey watcher

    PictureBox* Picture1 = nullptr; // the program icon
    QLabel* Label1 = nullptr;       // name
    QLabel* Label2 = nullptr;       // version
    QLabel* Label3 = nullptr;       // copyright
    QLabel* Label4 = nullptr;       // "Now Processing..."

    // The icon's record, kept so that the same record deletes the icon.
    QByteArray TrayData;

    void showSplash();
    void TrayAdd();
    // Deletes the icon and ends the program at once, saving nothing.
    void TrayRemove();
    // Deletes the icon, if there is one, without ending the program.
    void removeIcon();

    // The mouse-move handler, position in twips. The icon's events arrive here too, their
    // message number as the X coordinate in pixels.
    void Form_MouseMove(int button, int shift, double x, double y);
    void Timer1_Timer();
    void Timer2_Timer();
    // The settings dialog's new polling interval: 0 switches the hotkey off.
    void setHotkeyInterval(int milliseconds);

    // The window handle the icon record names as its owner.
    quint32 handle();

    // Prepares, while the program is idle after the bar's first painting, what the first tip
    // and the first settings dialog would otherwise make the user wait for.
    const IdleWarmUp& warmUp() const { return *warmUp_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    QRect twips(int left, int top, int width, int height) const;

    Module1& app_;
    std::unique_ptr<HotkeyWatcher> hotkey_;
    IdleWarmUp* warmUp_ = nullptr;
    bool iconAdded_ = false;
};

} // namespace kb
