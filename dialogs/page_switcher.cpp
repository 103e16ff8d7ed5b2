#include "dialogs/page_switcher.h"

#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/button_record.h"
#include "base/store_schema.h"
#include "platform/window_system.h"
#include "ui/dialog_layout.h"
#include "ui/scroll_bar_keys.h"
#include "ui/shown_text.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace kb {

Form5::Form5(Module1& app) : TrackedDialog(nullptr, kDialogFrame), app_(app) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("ページ切り替え"));
    setFont(dialogFont());
    const Twips tw(app.TwipsPerPixelX(), app.TwipsPerPixelY());
    setFixedSize(tw.size(4800, 3675));

    FSB1 = tw.add<QScrollBar>(this, QStringLiteral("FSB1"), {60, 60, 4035, 255}, Qt::Horizontal);
    FSB1->setRange(1, kPages);
    FSB1->setSingleStep(1);
    FSB1->setPageStep(1);
    FSB1->setValue(1);
    Label1 = captionLabel(tw, this, QStringLiteral("Label1"), {4080, 120, 675, 195}, QString(),
                          Qt::AlignRight);
    Label2 = captionLabel(tw, this, QStringLiteral("Label2"), {60, 360, 4695, 195}, QString());
    List1 = tw.add<QListWidget>(this, QStringLiteral("List1"), {60, 600, 4695, 2400});
    List1->setSortingEnabled(false);
    List1->setUniformItemSizes(true);
    Check1 = tw.add<QCheckBox>(this, QStringLiteral("Check1"), {60, 3060, 4635, 195},
                               QStringLiteral("ページ内容のプレビュー(外すと速くめくれます)(&P)"));
    Check1->setChecked(true);
    Command2 = tw.add<QPushButton>(this, QStringLiteral("Command2"), {1680, 3300, 1515, 315},
                                   QStringLiteral("OK"));
    Command2->setDefault(true);
    Command1 = tw.add<QPushButton>(this, QStringLiteral("Command1"), {3240, 3300, 1515, 315},
                                   QStringLiteral("キャンセル(&C)"));
    Command1->setAutoDefault(false);

    // Every value the scroll bar takes refreshes, while the thumb is dragged as well: a
    // refresh is cheap enough to follow the thumb.
    FSB1->setAccessibleName(QStringLiteral("ページ"));
    // The scroll bar takes the keyboard first: the arrows turn the pages, Enter presses OK.
    FSB1->setFocusPolicy(Qt::StrongFocus);
    arrowsFollowThumb(FSB1);
    FSB1->setFocus(Qt::OtherFocusReason);

    connect(FSB1, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { reject(); });

    app.platform().windows->setIdentity(this, QStringLiteral("Form5"), true);
    Refresh();
}

void Form5::Refresh() {
    const QString t = QString::number(static_cast<std::int16_t>(FSB1->value()));
    Label1->setText(t + QStringLiteral(" Page"));
    Label2->setText(t + QStringLiteral(" ページ目のページ内容 :"));
    // A list reads no caption of its own: it is named after the one above it.
    List1->setAccessibleName(Label2->text());
    List1->clear();
    if (!Check1->isChecked()) return;
    const QString section = Module1::PageSection(FSB1->value());
    QStringList names;
    names.reserve(40);
    for (int n = 1; n <= Form1::kButtons; ++n)
        names << shownLine(app_.ReadSetting(section, schema::appNameKey(n)));
    List1->addItems(names);
    // An empty name reads as an empty button rather than as nothing.
    for (int n = 0; n < List1->count(); ++n)
        List1->item(n)->setData(Qt::AccessibleTextRole,
                                launchButtonSpokenName(n + 1, names[n], QString()));
}

void Form5::Command2_Click() {
    app_.CurPage = static_cast<std::int16_t>(FSB1->value());
    app_.form1()->Retag();
    accept();
}

} // namespace kb
