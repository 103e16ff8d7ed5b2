#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/settings_store.h"
#include "base/store_schema.h"
#include "base/value_conv.h"
#include "platform/help.h"
#include "platform/message_boxes.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace kb {

namespace {

const char* const kEitherButton = "kestrelbar-either-button";

// Opened from the bar, only the left button chooses; opened from the icon, either button does.
class MenuButtons : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true stops the release before the menu handles it, so the menu stays open with
    // nothing chosen. A menu on which the property was never set reads as false, which means left
    // button only.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
            !watched->property(kEitherButton).toBool())
            return true;
        return QObject::eventFilter(watched, event);
    }
};

void helpMissing(Module1& app, QWidget* owner) {
    app.platform().boxes->show(owner,
                               QStringLiteral("ヘルプ ファイルが見つかりません。\n"
                                              "Kestrelbar をインストールし直してください。"),
                               mb::kOk | mb::kIconWarning, QStringLiteral("Kestrel"));
}

} // namespace

void Form1::buildMenu() {
    Mn_ppmenu = new QMenu(QStringLiteral("Menu"), this);
    Mn_ppmenu->setObjectName(QStringLiteral("Mn_ppmenu"));
    // The menu is the filter's parent and deletes it along with itself.
    Mn_ppmenu->installEventFilter(new MenuButtons(Mn_ppmenu));
    auto add = [this](const char* name, const QString& caption, void (Form1::*command)()) {
        QAction* a = Mn_ppmenu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, command);
    };
    add("Mn_show", QStringLiteral("表示(&S)"), &Form1::Mn_show_Click);
    add("Mn_setting", QStringLiteral("設定(&E)"), &Form1::Mn_setting_Click);
    Mn_ppmenu->addSeparator()->setObjectName(QStringLiteral("VowNEWMEGAMIX"));
    add("Mn_about", QStringLiteral("バージョン情報(&A)"), &Form1::Mn_about_Click);
    add("mn_help", QStringLiteral("ヘルプ(&H)"), &Form1::mn_help_Click);
    Mn_ppmenu->addSeparator()->setObjectName(QStringLiteral("VowDagane"));
    add("Mn_exit", QStringLiteral("終了(&X)"), &Form1::Mn_exit_Click);
}

// The same menu serves both ways of opening, so the property is set anew each time; otherwise the
// previous opening's rule would still apply.
void Form1::popupMenu(const QPoint& globalPos, bool rightButton) {
    // The menu's own loop would hold up the timers' callers; the commands run when chosen.
    Mn_ppmenu->setProperty(kEitherButton, rightButton);
    Mn_ppmenu->popup(globalPos);
}

void Form1::Mn_show_Click() {
    app_.BringToFront(this);
}
void Form1::Mn_setting_Click() {
    app_.ShowSettingsModal();
}
void Form1::Mn_about_Click() {
    app_.ShowAboutModal();
}

void Form1::mn_help_Click() {
    // Where the desktop has no viewer for the document, or its viewer reports that it could
    // not show it, the program shows it itself: the command never ends in nothing.
    const QPointer<Form1> self(this);
    const auto viewerFailed = [self] {
        if (self) self->showOwnHelp();
    };
    switch (app_.platform().help->show(this, QString(), Help::kFinder, 0, viewerFailed)) {
    case Help::Result::Opened:
        return;
    case Help::Result::NoViewer:
        showOwnHelp();
        return;
    case Help::Result::Missing:
        break;
    }
    helpMissing(app_, this);
}

void Form1::showOwnHelp() {
    const QString document = app_.platform().help->document(QString());
    if (document.isEmpty())
        helpMissing(app_, this);
    else
        app_.ShowHelpWindow(document);
}

void Form1::Mn_exit_Click() {
    const int answer = app_.platform().boxes->show(
        this, QStringLiteral("Kestrelbar を終了しますか？"), mb::kYesNo | mb::kIconQuestion);
    // Only a real Yes ends the program; a box closed without an answer counts as No.
    if (answer != mb::kIdYes) return;
    // Pixels here, twips in the store: at 15 twips per pixel an x of 100 is written as 1500, and
    // Form_Load divides by the same factor to get 100 back.
    const QPoint edge = frameGeometry().topLeft();
    {
        // The inner block destroys this object before the icon is removed and EndProgram is
        // called, so its destructor does not depend on EndProgram returning.
        StoreAction exit(app_.store());
        app_.WriteSetting(schema::kSettings, schema::kWindowX,
                          singleText(static_cast<float>(edge.x() * app_.TwipsPerPixelX())));
        app_.WriteSetting(schema::kSettings, schema::kWindowY,
                          singleText(static_cast<float>(edge.y() * app_.TwipsPerPixelY())));
        app_.WriteSetting(schema::kSettings, schema::kDefPage, integerText(app_.CurPage));
    }
    // No window's closing steps run; only the icon goes first, so that none is left behind.
    app_.RemoveTrayIcon();
    app_.EndProgram();
}

} // namespace kb
