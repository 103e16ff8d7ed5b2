#include "launcher_bar.h"

#include "../core/module1.h"

#include <QMenu>

namespace kb {

void Form1::buildMenu() {
    Mn_ppmenu = new QMenu(QStringLiteral("Menu"), this);
    Mn_ppmenu->setObjectName(QStringLiteral("Mn_ppmenu"));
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

void Form1::popupMenu(const QPoint& globalPos, bool rightButton) {
    Q_UNUSED(rightButton);
    Mn_ppmenu->exec(globalPos);
}

void Form1::Mn_show_Click() { app_.BringToFront(this); }
void Form1::Mn_setting_Click() { app_.ShowSettingsModal(); }
void Form1::Mn_about_Click() { app_.ShowAboutModal(); }
void Form1::mn_help_Click() {}
void Form1::Mn_exit_Click() {}

} // namespace kb
