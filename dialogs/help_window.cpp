/*
 * Shows a local HTML help page in a top-level window with a back and a close button. showDocument
 * sets the browser's source and brings the window forward. A clicked link arrives in followLink,
 * which either sets a new source or hands the address to Module1::ShellOpen.
 */
#include "dialogs/help_window.h"

#include "app/module1.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kb {

HelpWindow::HelpWindow(Module1& app) : TrackedWidget(nullptr, Qt::Window), app_(app) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Kestrelbar ヘルプ"));

    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    // Pages of the help are followed here; any other link is the shell's.
    Browser->setOpenLinks(false);
    connect(Browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);

    BackButton = new QPushButton(QStringLiteral("戻る(&B)"), this);
    BackButton->setObjectName(QStringLiteral("BackButton"));
    // A new browser has no history to go back to; backwardAvailable switches the button from here
    // on.
    BackButton->setEnabled(false);
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QPushButton::setEnabled);
    connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    CloseButton = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BackButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Browser);
    layout->addLayout(buttons);
    resize(860, 640);
}

void HelpWindow::showDocument(const QString& path) {
    Browser->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}

void HelpWindow::followLink(const QUrl& link) {
    const QUrl target = Browser->source().resolved(link);
    const QString file = target.toLocalFile();
    if (file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
        file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) {
        Browser->setSource(target);
        return;
    }
    app_.ShellOpen(target.toString(), this);
}

} // namespace kb
