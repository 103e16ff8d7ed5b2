#include "dialogs/about_box.h"

#include "app/module1.h"
#include "base/program_texts.h"
#include "platform/window_system.h"
#include "resources/resources.h"
#include "ui/link_label.h"
#include "ui/ui_fonts.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace kb {

namespace {

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

} // namespace

Form6::Form6(Module1& app)
    : TrackedDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      app_(app) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("About"));
    const int tx = app.TwipsPerPixelX(), ty = app.TwipsPerPixelY();
    auto place = [&](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(left / tx, top / ty, width / tx, height / ty);
    };
    setFixedSize(4680 / tx, 2220 / ty);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    auto label = [&](const char* name, const QString& text, int left, int top, int width,
                     int height, Qt::Alignment align) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        l->setAlignment(align | Qt::AlignTop);
        place(l, left, top, width, height);
        setTextColour(l, Qt::white);
        return l;
    };

    // A picture box with the default sunken border around the 32-pixel icon: 36 x 36 in all.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(programIcon().pixmap(32, 32));
    place(Picture1, 300, 180, 540, 540);

    Label1 = label("Label1", QStringLiteral("Kestrelbar"), 840, 180, 3375, 255, Qt::AlignHCenter);
    Label1->setFont(proportionalGothic(14.25));
    Label2 =
        label("Label2", QLatin1String(kProgramVersionText), 2820, 480, 1335, 195, Qt::AlignRight);
    Label3 = label("Label3", QLatin1String(kCopyrightLine), 660, 960, 3495, 195, Qt::AlignHCenter);
    Label4 = label("Label4", QStringLiteral("Mail =>"), 540, 1200, 555, 180, Qt::AlignLeft);
    Label4->adjustSize();
    Label5 = label("Label5", QStringLiteral("HomePage => "), 540, 1440, 1110, 180, Qt::AlignLeft);
    Label5->adjustSize();

    Label6 = new LinkLabel(QStringLiteral(KB_CONTACT_MAIL), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    // A face wider than the one the box was laid out for must not run a caption into its link.
    Label6->move(qMax(1140 / tx, Label4->geometry().right() + 2), 1200 / ty);
    Label6->adjustSize();
    Label7 = new LinkLabel(QStringLiteral(KB_HOMEPAGE), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->move(qMax(1620 / tx, Label5->geometry().right() + 2), 1440 / ty);
    Label7->adjustSize();
    // The shell gets each link exactly as the box shows it.
    connect(Label6, &LinkLabel::clicked, this, [this] { app_.ShellOpen(Label6->text(), this); });
    connect(Label7, &LinkLabel::clicked, this, [this] { app_.ShellOpen(Label7->text(), this); });

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    place(Command1, 1260, 1740, 2235, 375);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // Assistive tools read the children in their order: each link after its own caption
    // ("Mail =>" and the address, then "HomePage =>" and the page), the OK button last. The
    // controls do not overlap, so restacking them changes nothing on the screen.
    Picture1->setAccessibleName(QStringLiteral("Kestrelbar のアイコン"));
    for (QWidget* w : std::initializer_list<QWidget*>{Picture1, Label1, Label2, Label3, Label4,
                                                      Label6, Label5, Label7, Command1})
        w->raise();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    app.platform().windows->setIdentity(this, QStringLiteral("Form6"), true);

    FadeLevel = 0;
    Timer1 = new QTimer(this);
    Timer1->setInterval(3);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
}

void Form6::Timer1_Timer() {
    const int level = qBound(0, FadeLevel, 255);
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5})
        setTextColour(l, QColor(level, level, level));
    FadeLevel += 5;
    if (FadeLevel > 255) Timer1->stop();
}

} // namespace kb
