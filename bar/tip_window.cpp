#include "bar/tip_window.h"

#include "app/module1.h"
#include "bar/elided_label.h"
#include "bar/launcher_bar.h"
#include "bar/tip_text.h"
#include "base/colours.h"
#include "dialogs/settings_dialog.h"
#include "platform/cursor.h"
#include "platform/file_facts.h"
#include "platform/window_system.h"
#include "ui/shown_text.h"
#include "ui/system_colours.h"
#include "ui/ui_fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace kb {

namespace {

// The thin frame around the client area, drawn by the window itself.
constexpr int kFrame = 2;

} // namespace

frmTTP::frmTTP(Module1& app)
    // A window of the bar's, so that window managers which focus every new window still leave
    // the focus alone; set before the native window exists, which is when it counts. Where an
    // owned window goes always on top with its owner, the tip is the hidden start-up window's,
    // which is never on top: so is the tip.
    : TrackedWidget(app.platform().windows->ownedWindowsShareTheLayer() ? app.hiddenOwner()
                                                                        : app.existingForm1(),
                    Qt::Tool | Qt::FramelessWindowHint),
      app_(app) {
    setObjectName(QStringLiteral("frmTTP"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString()); // no caption, so window lists have no name to show
    const int tx = app.TwipsPerPixelX(), ty = app.TwipsPerPixelY();
    // Twips of the client area to pixels of the window.
    auto place = [&](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(kFrame + left / tx, kFrame + top / ty, width / tx, height / ty);
    };
    setFixedSize(4290 / tx + 2 * kFrame, 2220 / ty + 2 * kFrame);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(kInfoBackground));
    setPalette(pal);
    setAutoFillBackground(true);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Picture1, 60, 60, 540, 540);

    Label1 = new ElidedLabel(Qt::ElideRight, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(proportionalGothic(12, true));
    place(Label1, 660, 60, 3555, 255);
    Label1->setFullText(QStringLiteral("プログラム名"));

    Label2 = new ElidedLabel(Qt::ElideMiddle, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    place(Label2, 660, 360, 3555, 195);
    Label2->setFullText(QStringLiteral("プログラムパス"));

    Label3 = new QLabel(QStringLiteral("コメント:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    place(Label3, 60, 660, 735, 195);
    // A fixed text: a face wider than the designed one widens the label rather than cut it.
    Label3->resize(qMax(Label3->width(), Label3->sizeHint().width()), Label3->height());

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    place(Text1, 60, 900, 4155, 915);

    Command3 = new QPushButton(QStringLiteral("実行(&R)"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setFont(proportionalGothic(9, true));
    Command3->setDefault(true);
    place(Command3, 720, 1860, 1335, 315);
    Command2 = new QPushButton(QStringLiteral("変更(&H)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    place(Command2, 2100, 1860, 1035, 315);
    Command1 = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 3180, 1860, 1035, 315);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Read in the order shown: icon, name, path, date and comment, then the three buttons.
    setAccessibleName(QStringLiteral("ボタンのヒント"));
    Picture1->setAccessibleName(QStringLiteral("アイコン"));
    Label3->setBuddy(Text1);
    Text1->verticalScrollBar()->setAccessibleName(QStringLiteral("コメントのスクロールバー"));

    app.platform().windows->setIdentity(this, QStringLiteral("frmTTP"), true);
}

void frmTTP::fill(const QString& name, const QString& path, const QString& text,
                  const QImage& icon) {
    Label1->setFullText(name);
    Label2->setFullText(path);
    // The box shows lines; a CR LF pair, or a lone CR from a hand-edited store, is one break.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The box only shows: an overlong comment is shown in part, so that laying it out stays
    // quick.
    Text1->setPlainText(shownText(shown));
    Picture1->clear();
    if (!icon.isNull()) Picture1->setPixmap(QPixmap::fromImage(icon));
}

bool frmTTP::event(QEvent* event) {
    // A question or a dialog that holds the program's windows goes before the tip: one left
    // standing from a hover that ended off the bar would cover its buttons (under Wine's X11
    // windows no layer keeps it below them). Closed from the event loop, not inside its event.
    if (event->type() == QEvent::WindowBlocked) QTimer::singleShot(0, this, [this] { close(); });
    return TrackedWidget::event(event);
}

void frmTTP::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Shadow));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r.adjusted(1, 1, -2, -2));
}

void frmTTP::Command3_Click() {
    app_.ShellOpen(Label2->fullText(), this);
    close();
}

void frmTTP::Command2_Click() {
    QPointer<frmTTP> self(this);
    Form3* settings = app_.form3();
    // A different number is a change of the selector: with edits pending the dialog asks
    // whether to save them first.
    settings->setUpDown1Value(app_.TipIndex + 1);
    settings->show();
    settings->raise();
    settings->activateWindow();
    settings->Text5->setText(QString::number(settings->upDown1Value()));
    settings->Ctxt();
    if (self) close();
}

void frmTTP::Command1_Click() {
    close();
}

} // namespace kb
