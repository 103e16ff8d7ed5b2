#include "app/startup_window.h"

#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/colours.h"
#include "base/program_texts.h"
#include "base/store_schema.h"
#include "hotkey/desktop_shortcut.h"
#include "hotkey/hotkey_watcher.h"
#include "platform/close_requests.h"
#include "platform/cursor.h"
#include "platform/notify_icon_record.h"
#include "platform/running_copy.h"
#include "platform/start_up_memory.h"
#include "platform/tray.h"
#include "platform/window_system.h"
#include "resources/resources.h"
#include "skin/skins.h"
#include "ui/idle_warm_up.h"
#include "ui/picture_box.h"
#include "ui/system_colours.h"
#include "ui/ui_fonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <utility>
#include <vector>

namespace kb {

namespace {

constexpr int kWidthTwips = 4290;
constexpr int kHeightTwips = 1545;
constexpr qint64 kSplashMilliseconds = 200;

} // namespace

Form2::Form2(Module1& app)
    : TrackedWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint), app_(app) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString());
    setMouseTracking(true);
    setFixedSize(kWidthTwips / app.TwipsPerPixelX(), kHeightTwips / app.TwipsPerPixelY());

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoSize(true);
    Picture1->move(twips(60, 240, 540, 540).topLeft());
    Picture1->setPicture(programIcon().pixmap(32, 32));

    auto label = [this](const char* name, const QString& text, QRect place, Qt::Alignment align) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        l->setAlignment(align | Qt::AlignTop);
        l->setGeometry(place);
        l->setAttribute(Qt::WA_TranslucentBackground);
        return l;
    };
    Label1 =
        label("Label1", QStringLiteral("Kestrelbar"), twips(600, 240, 3375, 255), Qt::AlignHCenter);
    Label1->setFont(proportionalGothic(14.25, true));
    Label2 = label("Label2", QLatin1String(kProgramVersionText), twips(2580, 540, 1335, 195),
                   Qt::AlignRight);
    Label2->setFont(proportionalGothic(9, true));
    Label3 = label("Label3", QLatin1String(kCopyrightLine), twips(420, 1020, 3495, 195),
                   Qt::AlignHCenter);
    Label3->setFont(proportionalGothic(9, true));
    Label4 = label("Label4", QStringLiteral("Now Processing..."), twips(60, 1320, 4155, 195),
                   Qt::AlignHCenter);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // To the millisecond: a coarse timer may fire 5 % late.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);
    Timer1->start(kSplashMilliseconds);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setTimerType(Qt::PreciseTimer);
    hotkey_ = std::make_unique<HotkeyWatcher>(app, Timer2);
    connect(Timer2, &QTimer::timeout, this, &Form2::Timer2_Timer);
    Timer2->start(1);
    std::vector<IdleWarmUp::Step> steps = firstUseSteps();
    // What the warm-up and the start-up used only once goes back last.
    steps.push_back(&releaseStartUpMemory);
    warmUp_ = new IdleWarmUp(std::move(steps), this);

    app.platform().windows->setIdentity(this, QStringLiteral("Form2"), true);
    // A fixed dialog-style border with no title bar around the splash.
    app.platform().windows->setBorderOnly(this);
    if (CloseRequests* requests = app.platform().closeRequests) {
        QPointer<Form2> self(this);
        requests->setHandler([self] {
            if (self) self->close();
        });
    }
    // A later start of the program asks this copy to come forward, as the icon and the hotkey do.
    if (RunningCopy* copy = app.platform().runningCopy) {
        QPointer<Form2> self(this);
        copy->setBringToFrontHandler([self] {
            if (self) self->app_.BringToFront(self->app_.form1());
        });
    }
    Form_Load();
    // Where the desktop watches the keys in place of the timer, it is asked once, now.
    BindDesktopShortcut(app);
}

Form2::~Form2() = default;

QRect Form2::twips(int left, int top, int width, int height) const {
    const int tx = app_.TwipsPerPixelX(), ty = app_.TwipsPerPixelY();
    return QRect(left / tx, top / ty, width / tx, height / ty);
}

quint32 Form2::handle() {
    return static_cast<quint32>(winId());
}

void Form2::Form_Load() {
    const QString folder = app_.ReadSetting(schema::kSettings, schema::kFolder);
    // The folder text is used as stored: the skin's file names are appended to it directly.
    if (!folder.isEmpty())
        ApplySkin(app_, folder);
    else
        ApplyBuiltInSkin(app_);
}

void Form2::showSplash() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // The splash's 200 ms count from here, a moment that is the program's own on every system:
    // the time before it (the loader, the toolkit's start, and under Wine all of Wine's own)
    // is not, and differs too much from one system to the next.
    if (Timer1->isActive()) Timer1->start(kSplashMilliseconds);
    // The bar's own window is made while the splash stands, from the event loop: not before
    // the splash is on the screen, and not in the moment the splash gives way to the bar.
    QTimer::singleShot(0, this, [this] {
        if (Form1* bar = app_.existingForm1()) bar->winId();
    });
}

void Form2::Timer1_Timer() {
    TrayAdd();
    Form1* bar = app_.form1();
    // The warm-up waits for the bar's first painting, which comes once it is on the screen.
    if (!warmUp_->started()) bar->installEventFilter(this);
    bar->show();
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == app_.existingForm1()) {
        watched->removeEventFilter(this);
        warmUp_->start();
    }
    return TrackedWidget::eventFilter(watched, event);
}

void Form2::Timer2_Timer() {
    hotkey_->timerTick();
}

void Form2::setHotkeyInterval(int milliseconds) {
    hotkey_->setInterval(milliseconds);
}

void Form2::TrayAdd() {
    NotifyIconRecord record;
    record.hWnd = handle();
    record.uID = 1;
    record.uFlags = NotifyIconRecord::kMessage | NotifyIconRecord::kIcon | NotifyIconRecord::kTip;
    record.uCallbackMessage =
        trayevent::kMouseMove; // WM_MOUSEMOVE: events come to the mouse-move handler
    record.hIcon = app_.platform().tray->iconHandle(app_.form1()->windowIcon());
    record.tip = QStringLiteral("Brindle Kestrelbar");
    TrayData = record.encode();

    QPointer<Form2> self(this);
    app_.platform().tray->setReceiver(record.hWnd, [self](int code) {
        if (self) self->Form_MouseMove(0, 0, double(code) * self->app_.TwipsPerPixelX(), 0);
    });
    app_.platform().tray->setIconMenu(record.hWnd, record.uID, app_.form1()->Mn_ppmenu);
    // Refused or not, the program goes on. Whether the hotkey reaches the bar here is told by
    // the session's and the desktop portal's own lines, so this one claims only the menu.
    if (!app_.platform().tray->notifyIcon(Tray::kAdd, TrayData))
        std::fprintf(stderr, "kestrelbar: the icon could not be shown (no notification area); "
                             "its menu is on the bar's menu button\n");
    iconAdded_ = true;
    hide();
    Timer1->stop();
}

void Form2::removeIcon() {
    if (!iconAdded_) return;
    iconAdded_ = false;
    app_.platform().tray->notifyIcon(Tray::kDelete, TrayData);
}

void Form2::TrayRemove() {
    removeIcon();
    app_.EndProgram();
}

void Form2::Form_MouseMove(int, int, double x, double) {
    const int code = qRound(x) / app_.TwipsPerPixelX();
    switch (code) {
    case trayevent::kLeftDoubleClick:
        app_.BringToFront(app_.form1());
        break;
    case trayevent::kRightDown:
        app_.form1()->popupMenu(app_.platform().cursor->position(), true);
        break;
    default:
        break;
    }
}

void Form2::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    Form_MouseMove(int(event->buttons()), int(event->modifiers()), p.x() * app_.TwipsPerPixelX(),
                   p.y() * app_.TwipsPerPixelY());
}

void Form2::closeEvent(QCloseEvent* event) {
    TrayRemove();
    TrackedWidget::closeEvent(event);
}

void Form2::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // A sunken frame around the status line: dark top and left, light bottom and right.
    const QRect frame = twips(60, 1320, 4200 - 60, 1500 - 1320);
    const int l = frame.left(), t = frame.top(), r = l + frame.width(), b = t + frame.height();
    p.setPen(systemColour(kColorBtnShadow));
    p.drawLine(l, t, r, t);
    p.drawLine(l, t, l, b);
    p.setPen(systemColour(kColorActiveBorder));
    p.drawLine(l, b, r, b);
    p.drawLine(r, t, r, b);
}

} // namespace kb
