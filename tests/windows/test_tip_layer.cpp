// The tip beside an always-on-top bar on Windows' own window manager (Wine's here): the bar
// and the windows it owns, a message box among them, are on top; the tip never is, so it
// never covers the box's buttons.
#include "bar/launcher_bar.h"
#include "bar/tip_window.h"
#include "base/store_schema.h"
#include "platform/win/window_system_win.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <windows.h>

using namespace kb;

namespace {

HWND handle(QWidget* w) {
    return reinterpret_cast<HWND>(w->winId());
}

bool topmost(QWidget* w) {
    return GetWindowLongPtrW(handle(w), GWL_EXSTYLE) & WS_EX_TOPMOST;
}

// Whether `upper` stands in front of `lower` in the desktop's z-order.
bool inFrontOf(QWidget* upper, QWidget* lower) {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == handle(upper)) return true;
        if (h == handle(lower)) return false;
    }
    return false;
}

} // namespace

class TestTipLayer : public QObject {
    Q_OBJECT
private slots:
    void tipStaysOffTheTopLayer() {
        WinWindowSystem windows;
        TestApp t;
        t.services.windows = &windows;
        t.set(schema::kSettings, schema::kFormTopMost, "1");
        t.app().form2(); // the start-up window is the program's first
        Form1* bar = t.app().form1();
        t.app().BringToFront(bar);
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(topmost(bar));

        t.app().ShowTip("tool", "C:\\windows", "");
        frmTTP* tip = t.app().existingTip();
        QVERIFY(tip);
        QTRY_VERIFY(IsWindowVisible(handle(tip)));
        QVERIFY(!topmost(tip));
        // Raised again with the tip open (the hotkey, the icon), the bar takes nothing along.
        t.app().BringToFront(bar);
        QVERIFY(topmost(bar));
        QVERIFY(!topmost(tip));

        // The exit question, owned by the bar, is on top with it, in front of the tip.
        QMessageBox box(QMessageBox::Question, "Kestrel", "?", QMessageBox::Yes | QMessageBox::No,
                        bar);
        box.show();
        QTRY_VERIFY(IsWindowVisible(handle(&box)));
        QVERIFY(topmost(&box));
        QVERIFY(!topmost(tip));
        QVERIFY(inFrontOf(&box, tip));
        box.close();

        // With the option off the bar leaves the top layer; the tip is still an ordinary window.
        t.set(schema::kSettings, schema::kFormTopMost, "0");
        t.app().BringToFront(bar);
        QVERIFY(!topmost(bar));
        QVERIFY(!topmost(tip));
    }
};

QTEST_MAIN(TestTipLayer)
#include "test_tip_layer.moc"
