#include "bar/launcher_bar.h"

#include "app/module1.h"
#include "bar/search_line.h"
#include "bar/tip_window.h"
#include "base/button_record.h"
#include "base/colours.h"
#include "base/store_schema.h"
#include "base/value_conv.h"
#include "platform/window_system.h"
#include "resources/resources.h"
#include "ui/colour_button.h"
#include "ui/picture_box.h"
#include "ui/system_colours.h"

#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>

namespace kb {

namespace {

constexpr int kTop = 4;
constexpr int kButtonWidth = 9;
constexpr int kButtonHeight = 13;

} // namespace

Form1::Form1(Module1& app)
    : TrackedWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), app_(app) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrelbar"));
    setWindowIcon(programIcon());
    setFixedSize(6000 / app.TwipsPerPixelX(), 300 / app.TwipsPerPixelY());
    setAutoFillBackground(false);
    setMouseTracking(true);

    buildControls();
    buildMenu();
    buildSearch();
    app.platform().windows->setIdentity(this, QStringLiteral("Form1"), true);
    Form_Load();
}

Form1::~Form1() = default;

void Form1::buildControls() {
    Picture2 = new PictureBox(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(4, kTop, 14, 14);
    Picture2->setAutoSize(true);
    Picture2->setToolTip(QStringLiteral("終了"));
    // A button whose skin gave it no picture is a plain button, not a hole in the bar.
    Picture2->setEmptyColor(toQColor(kButtonFace));

    for (int i = 0; i < kButtons; ++i) {
        auto* b = new ColourButton(this);
        b->setObjectName(QStringLiteral("Mainbtn%1").arg(i));
        b->setGeometry(24 + 8 * i, kTop, kButtonWidth, kButtonHeight);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        connect(b, &QAbstractButton::clicked, this, [this, i] { Mainbtn_Click(i); });
        Mainbtn[i] = b;
    }
    // Each button shares its right column with the next one's left column; the one on the
    // right is on top there, so the column belongs to the button the pointer is entering.
    for (int i = 0; i < kButtons; ++i)
        Mainbtn[i]->raise();

    Pgchbtn = new ColourButton(this);
    Pgchbtn->setObjectName(QStringLiteral("Pgchbtn"));
    Pgchbtn->setGeometry(348, kTop, kButtonWidth, kButtonHeight);
    Pgchbtn->setBackColor(0x000000FF);
    Pgchbtn->setToolTip(QStringLiteral("ページの切り替え"));
    connect(Pgchbtn, &QAbstractButton::clicked, this, [this] { Pgchbtn_Click(); });

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(360, kTop, 32, 14);
    Picture1->setAutoSize(true);
    Picture1->setToolTip(QStringLiteral("設定メニューを開きます"));
    Picture1->setEmptyColor(toQColor(kButtonFace));

    connect(Picture1, &PictureBox::mouseDown, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton) Picture1->setPicture(Image2);
    });
    connect(Picture1, &PictureBox::mouseUp, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton) Picture1->setPicture(Image1);
    });
    connect(Picture1, &PictureBox::clicked, this, [this] { Picture1_Click(); });
    connect(Picture2, &PictureBox::mouseDown, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton) Picture2->setPicture(Image4);
    });
    connect(Picture2, &PictureBox::mouseUp, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton) Picture2->setPicture(Image3);
    });
    connect(Picture2, &PictureBox::clicked, this, [this] { Picture2_Click(); });

    Picture2->setAccessibleName(Picture2->toolTip());
    Picture1->setAccessibleName(Picture1->toolTip());
    // The keyboard reaches every control (Tab and the arrow keys, see bar_keyboard.cpp), but a
    // click leaves the focus where it was.
    for (QWidget* w : keyboardOrder())
        w->setFocusPolicy(Qt::TabFocus);
    for (QWidget* w : {static_cast<QWidget*>(Pgchbtn), static_cast<QWidget*>(Picture1),
                       static_cast<QWidget*>(Picture2)})
        w->installEventFilter(this);
    setAcceptDrops(true);
}

// The creation steps: the page, the position, the colours.
void Form1::Form_Load() {
    auto page = roundTo16(leadingNumber(app_.ReadSetting(schema::kSettings, schema::kDefPage)));
    // A leading number too large for a page number counts like one that is no number.
    app_.CurPage = page.value_or(0);
    if (app_.CurPage == 0) app_.CurPage = 1;
    double x = leadingNumber(app_.ReadSetting(schema::kSettings, schema::kWindowX));
    double y = leadingNumber(app_.ReadSetting(schema::kSettings, schema::kWindowY));
    // Nothing checks that the position lies on a screen; only values no screen coordinate can
    // hold are kept within the range a window position can take.
    auto toPixels = [](double twips, int tpp) {
        double px = twips / tpp;
        return static_cast<int>(std::lround(qBound(-1.0e6, std::isfinite(px) ? px : 0.0, 1.0e6)));
    };
    const QPoint place(toPixels(x, app_.TwipsPerPixelX()), toPixels(y, app_.TwipsPerPixelY()));
    move(place);
    // Where the native window exists already (on X11 setting its identity made it) it stands at
    // 0, 0, where move() to 0, 0 changes nothing: Qt would then ask for no position at all and
    // the window manager would place the bar itself. Asking the native window makes the place a
    // request whatever its value; a window made later is made where move() put it.
    if (QWindow* handle = windowHandle()) handle->setPosition(place);
    Retag();
}

void Form1::Retag() {
    const QString section = app_.CurPageSection();
    for (int i = 0; i < kButtons; ++i) {
        const QString number = QString::number(i + 1);
        Mainbtn[i]->setBackColor(readButtonColour(app_.store(), section, number));
        const QString name = app_.ReadSetting(section, schema::appNameKey(number));
        const QString path = app_.ReadSetting(section, schema::appPathKey(number));
        Mainbtn[i]->setAccessibleName(launchButtonSpokenName(i + 1, name, path));
        Mainbtn[i]->setAccessibleDescription(path);
    }
    Pgchbtn->setAccessibleName(Pgchbtn->toolTip() +
                               QStringLiteral(" (%1 ページ目)").arg(app_.CurPage));
}

void Form1::refreshSpokenName(int index) {
    const ButtonRecord r =
        readButtonRecord(app_.store(), app_.CurPageSection(), QString::number(index + 1));
    Mainbtn[index]->setAccessibleName(launchButtonSpokenName(index + 1, r.name, r.path));
    Mainbtn[index]->setAccessibleDescription(r.path);
}

void Form1::setBackgroundPicture(const QPixmap& picture) {
    background_ = picture;
    update();
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!background_.isNull())
        p.drawPixmap(0, 0, scaledBackground_.get(background_, devicePixelRatioF()));
}

void Form1::mousePressEvent(QMouseEvent* event) {
    setFocusMarks(false);
    endSearch();
    // Only the background gets here: the buttons take their own presses.
    if (event->button() == Qt::LeftButton) app_.platform().windows->startSystemMove(this);
    event->accept();
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    if (!childAt(event->position().toPoint())) Background_MouseMove();
    event->accept();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // The tip and the search's line are windows of the bar's; the rest are its controls. (The
    // tip is told apart only when it matters: while it is being destroyed it is no frmTTP.)
    const bool control = !static_cast<QWidget*>(watched)->isWindow();
    if (event->type() == QEvent::WindowActivate &&
        ((keyboardTip_ && watched == app_.existingTip()) ||
         (searchLine_ && watched == searchLine_))) {
        // The keyboard's tip and the search's line are read from the bar; the bar keeps the
        // keyboard.
        QMetaObject::invokeMethod(
            this, [this] { activateWindow(); }, Qt::QueuedConnection);
        return false;
    }
    // A closed tip gives its letters back to the input method, asked once the tip is gone: a
    // tip hides while it is being destroyed.
    if (!control && event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(
            this, [this] { inputMethodMayChange(); }, Qt::QueuedConnection);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (controlKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::InputMethod:
        if (control &&
            searchInput(static_cast<QWidget*>(watched), static_cast<QInputMethodEvent*>(event)))
            return true;
        break;
    case QEvent::InputMethodQuery: {
        if (!control) break;
        // The control answers every query; whether an input method serves it is the bar's.
        watched->event(event);
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (query->queries() & Qt::ImEnabled) query->setValue(Qt::ImEnabled, inputMethodWanted());
        return true;
    }
    case QEvent::KeyRelease:
        // Space clicks on its press here; the button's own click on the release would repeat it.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) return true;
        break;
    case QEvent::MouseButtonPress:
        setFocusMarks(false);
        endSearch();
        break;
    case QEvent::FocusIn:
        for (int i = 0; i < kButtons; ++i)
            if (watched == Mainbtn[i]) refreshSpokenName(i);
        break;
    default:
        break;
    }
    if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < kButtons; ++i) {
            if (watched == Mainbtn[i]) {
                Mainbtn_MouseMove(i);
                break;
            }
        }
    }
    return TrackedWidget::eventFilter(watched, event);
}

void Form1::Mainbtn_Click(int index) {
    QString path = app_.ReadSetting(app_.CurPageSection(), schema::appPathKey(index + 1));
    if (path.isEmpty()) return;
    app_.ShellOpen(path, app_.tip());
}

QPoint Form1::menuPoint() const {
    // Below the menu button's bottom edge, which moves with the size of the skin's picture.
    return {Picture2->x(), Picture2->y() + Picture2->height()};
}

void Form1::Picture2_Click() {
    popupMenu(mapToGlobal(menuPoint()), false);
}

void Form1::Picture1_Click() {
    app_.ShowSettingsModal();
}
void Form1::Pgchbtn_Click() {
    app_.ShowPageSwitcher();
}

void Form1::closeEvent(QCloseEvent* event) {
    // The bar stays for the whole run: a close request from the window manager (Alt+F4) would
    // otherwise destroy it with its skin and its page. The program ends through Exit.
    event->ignore();
}

} // namespace kb
