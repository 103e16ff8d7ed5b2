/*
 * Builds the options half of Form3, fills it from the store and writes it back on OK. The
 * constructor runs buildOptions, then loadFolder, then loadOptions, since loading needs the
 * controls and their connections in place. The skin folder in force for the dialog is heldFolder_,
 * set through setDir1Path; Text7 just displays a path. Command4_Click checks the hotkey first,
 * then saves a changed button if the user agrees, applies the skin and writes the six options
 * inside one StoreAction.
 */
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/settings_store.h"
#include "base/store_schema.h"
#include "base/value_conv.h"
#include "dialogs/settings_dialog.h"
#include "hotkey/desktop_shortcut.h"
#include "platform/message_boxes.h"
#include "resources/resources.h"
#include "ui/dialog_layout.h"
#include "ui/scroll_bar_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace kb {

namespace {

// The held form of a folder path: no separator at its end, except at a root.
QString heldForm(QString path) {
    auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    // Strips trailing separators one at a time: "C:\Skins\\" ends as "C:\Skins". A lone "/"
    // survives through the size test, and "C:\" through the drive test below, because "C:" without
    // its separator would mean the current directory of that drive.
    while (path.size() > 1 && isSeparator(path.back())) {
        const bool driveRoot = path.size() == 3 && path.at(1) == QLatin1Char(':');
        if (driveRoot) break;
        path.chop(1);
    }
    return path;
}

} // namespace

// Must run before the constructor's loop over the push buttons, which clears autoDefault on those
// that exist by then. With no explicit tab order set here, Qt moves Tab through the controls in
// the order they are created, so moving a block changes keyboard navigation.
void Form3::buildOptions() {
    const Twips tw(app_.TwipsPerPixelX(), app_.TwipsPerPixelY());

    Frame3 = tw.add<QGroupBox>(this, QStringLiteral("Frame3"), {3960, 60, 3075, 5055},
                               QStringLiteral("各種設定"));
    Check1 = tw.add<QCheckBox>(Frame3, QStringLiteral("Check1"), {120, 240, 2835, 195},
                               QStringLiteral("カスタムスキンを使用する(&U)"));
    Label8 = captionLabel(tw, Frame3, QStringLiteral("Label8"), {120, 480, 1755, 195},
                          QStringLiteral("フォルダ(&F):"));
    Text7 = tw.add<QLineEdit>(Frame3, QStringLiteral("Text7"), {120, 720, 2115, 270});
    Command9 = tw.add<QPushButton>(Frame3, QStringLiteral("Command9"), {2280, 720, 615, 255},
                                   QStringLiteral("参照"));
    Label15 = captionLabel(tw, Frame3, QStringLiteral("Label15"), {120, 1020, 1095, 195},
                           QStringLiteral("プレビュー(&P):"));
    Label9 = captionLabel(tw, Frame3, QStringLiteral("Label9"), {120, 2280, 2835, 195}, QString());
    Label14 =
        captionLabel(tw, Frame3, QStringLiteral("Label14"), {120, 2520, 2835, 195}, QString());
    Command8 = tw.add<QPushButton>(Frame3, QStringLiteral("Command8"), {120, 2760, 2835, 315},
                                   QStringLiteral("スキン情報(&I)"));
    Label10 = captionLabel(tw, Frame3, QStringLiteral("Label10"), {120, 3240, 2835, 195},
                           QStringLiteral("ランチャー表示ホットキー(&H):"));
    Check2 = tw.add<QCheckBox>(Frame3, QStringLiteral("Check2"), {120, 3480, 735, 195},
                               QStringLiteral("Ctrl"));
    Text6 = tw.add<QLineEdit>(Frame3, QStringLiteral("Text6"), {900, 3450, 435, 270},
                              QStringLiteral("M"));
    Text6->setAlignment(Qt::AlignCenter);
    // The limit also cuts text set by the program: a longer stored key is shown by loadOptions as
    // its first character, and OK writes that one character back.
    Text6->setMaxLength(1);
    Text6->setFont(fixedPitchFont());
    Combo1 = tw.add<QComboBox>(Frame3, QStringLiteral("Combo1"), {1440, 3435, 1095, 300});
    Combo1->setEditable(false);
    Label11 = captionLabel(tw, Frame3, QStringLiteral("Label11"), {120, 3840, 2835, 195},
                           QStringLiteral("ホットキー監視間隔(&S):"));
    HScroll2 = tw.add<QScrollBar>(Frame3, QStringLiteral("HScroll2"), {120, 4080, 2415, 195},
                                  Qt::Horizontal);
    // loadOptions clamps the stored interval to these same bounds; keep the two in step.
    HScroll2->setRange(0, 1000);
    HScroll2->setSingleStep(1);
    HScroll2->setPageStep(30);
    arrowsFollowThumb(HScroll2);
    Label12 = captionLabel(tw, Frame3, QStringLiteral("Label12"), {2580, 4080, 375, 195},
                           QStringLiteral("0"), Qt::AlignRight);
    Label13 = captionLabel(
        tw, Frame3, QStringLiteral("Label13"), {120, 4320, 2835, 375},
        QStringLiteral("※ホットキーを無効にするには、スクロールバーを0に設定してください"));
    Label13->setWordWrap(true);
    Check3 = tw.add<QCheckBox>(Frame3, QStringLiteral("Check3"), {120, 4740, 2835, 195},
                               QStringLiteral("常に手前で表示(&W)"));

    Label8->setBuddy(Text7);
    Label10->setBuddy(Check2);
    Label11->setBuddy(HScroll2);
    Label15->setBuddy(Command8);
    // The key box and the function-key list share the hotkey caption with the Ctrl box.
    Text6->setAccessibleName(QStringLiteral("ランチャー表示ホットキー: キー"));
    Combo1->setAccessibleName(QStringLiteral("ランチャー表示ホットキー: ファンクションキー"));

    Command7 = tw.add<QPushButton>(this, QStringLiteral("Command7"), {60, 5160, 375, 315});
    Command7->setIcon(QIcon(questionMark()));
    Command7->setIconSize(QSize(16, 16));
    // The button has an icon and no text, so this name is what assistive tools can read out.
    Command7->setAccessibleName(QStringLiteral("ヘルプ"));
    Command5 = tw.add<QPushButton>(this, QStringLiteral("Command5"), {480, 5160, 1575, 315},
                                   QStringLiteral("&About..."));
    Command4 = tw.add<QPushButton>(this, QStringLiteral("Command4"), {3840, 5160, 1575, 315},
                                   QStringLiteral("OK"));
    Command3 = tw.add<QPushButton>(this, QStringLiteral("Command3"), {5460, 5160, 1575, 315},
                                   QStringLiteral("キャンセル(&C)"));

    connect(Check1, &QCheckBox::toggled, this, [this] { enableRule(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    // heldFolder_ is read at the click, so the information is for the folder chosen in the dialog,
    // even before OK applies it.
    connect(Command8, &QPushButton::clicked, this,
            [this] { ShowSkinInfo(app_, heldFolder_, *this); });
    // The interval label follows completed changes only, not every step of a thumb drag.
    connect(HScroll2, &QScrollBar::valueChanged, this, [this] {
        if (!HScroll2->isSliderDown()) showInterval();
    });
    // The value changes of a drag are skipped above while the slider is down, so the final one
    // needs this signal. Dragging from 50 to 300 leaves the label at 50 until the release.
    connect(HScroll2, &QScrollBar::sliderReleased, this, [this] { showInterval(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { reject(); });
    connect(Command5, &QPushButton::clicked, this, [this] { app_.ShowAboutModal(); });
}

void Form3::showInterval() {
    Label12->setText(QString::number(HScroll2->value()));
}

// Greys out the folder controls while no custom skin is wanted. Their contents and heldFolder_
// stay, so ticking the box again brings back the same choice.
void Form3::enableRule() {
    const bool on = Check1->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Label8), static_cast<QWidget*>(Text7),
                       static_cast<QWidget*>(Label9), static_cast<QWidget*>(Command9)})
        w->setEnabled(on);
}

void Form3::setDir1Path(const QString& path) {
    const QString held = heldForm(path);
    // Comparing the held forms makes "C:\Skins\" and "C:\Skins" one folder, which is not checked
    // twice. Differences in letter case or in the kind of separator still count as another folder.
    if (held == heldFolder_) return;
    heldFolder_ = held;
    CheckSkinFolder(app_, heldFolder_, *this);
}

void Form3::setLabel9(const QString& text) {
    Label9->setText(text);
}
QString Form3::label9() const {
    return Label9->text();
}
void Form3::setLabel14(const QString& text) {
    Label14->setText(text);
}

void Form3::loadFolder() {
    const QString folder = app_.ReadSetting(schema::kSettings, schema::kFolder);
    // The stored folder doubles as the state of Check1: Command4_Click writes an empty one when
    // the box is clear, so empty means the built-in skin.
    if (folder.isEmpty()) return;
    Check1->setChecked(true);
    // A stored folder that has gone is still held, so that OK keeps the user's choice rather
    // than putting the current directory in its place; the check reports its images missing.
    setDir1Path(folder);
    Text7->setText(folder);
}

void Form3::loadOptions() {
    // Item 0 is no function key and item n is Fn, so an index is itself the stored number. The
    // list has to be filled before the stored index is set.
    Combo1->addItem(QStringLiteral("(なし)"));
    for (int n = 1; n <= 16; ++n)
        Combo1->addItem(QStringLiteral("F") + QString::number(n));
    Combo1->setCurrentIndex(0);

    // Stored values come from a hand-editable store: each control shows what the rest of the
    // program makes of the text, within what the control can take.
    Text6->setText(app_.ReadSetting(schema::kSettings, schema::kKey, schema::kDefaultKey));

    // The watcher needs Ctrl only for exactly 1.
    auto ctrl = strictInt16(
        app_.ReadSetting(schema::kSettings, schema::kUseCtrlKey, schema::kDefaultUseCtrlKey));
    // A stored 2 or unreadable text leaves the box clear, and OK then writes 0.
    Check2->setChecked(ctrl && *ctrl == 1);

    auto fkey = strictInt16(
        app_.ReadSetting(schema::kSettings, schema::kFunctionKey, schema::kDefaultFunctionKey));
    // Unreadable text counts as 0, no function key. Numbers outside the list go to its nearest
    // end: 20 selects F16, -3 selects item 0.
    Combo1->setCurrentIndex(qBound(0, int(fkey.value_or(0)), Combo1->count() - 1));

    auto interval = strictInt32(
        app_.ReadSetting(schema::kSettings, schema::kCheckInterval, schema::kDefaultCheckInterval));
    // Text that is no number gives 50, while a number out of range is clamped: 5000 becomes 1000.
    HScroll2->setValue(qBound(0, interval.value_or(50), 1000));
    // setValue emits nothing when the bar already holds that value, so the label is written here
    // in either case.
    showInterval();

    // Bringing the bar to the front keeps it on top for any number other than 0.
    auto topMost = strictNumber(
        app_.ReadSetting(schema::kSettings, schema::kFormTopMost, schema::kDefaultFormTopMost));
    // A stored -1 or 2 ticks the box as well; OK normalises it to 1.
    Check3->setChecked(topMost && *topMost != 0);

    // loadFolder triggers this through the toggled signal only when it ticks the box. With no
    // stored folder there is no signal, and the controls are disabled here.
    enableRule();
}

void Form3::Command9_Click() {
    const QString path =
        app_.PickFolder(this, QStringLiteral("スキンのあるフォルダを選んでください"));
    // An empty path changes nothing, so the folder chosen before stays both shown and held.
    if (path.isEmpty()) return;
    Text7->setText(path);
    setDir1Path(path);
}

void Form3::Command4_Click() {
    // Ctrl alone is no hotkey: a character or a function key is required, even with an interval of
    // 0. The test comes before the StoreAction and all writes, so a refusal leaves the store
    // untouched and the dialog open.
    if (Text6->text().isEmpty() && Combo1->currentIndex() == 0) {
        app_.platform().boxes->show(this, QStringLiteral("ホットキーが割り当てられていません"),
                                    mb::kOk | mb::kIconWarning);
        return;
    }
    // The button saved on the way and the six options land together, before the dialog goes.
    StoreAction ok(app_.store());
    // False means either that nothing was edited or that the user answered No; in both cases OK
    // carries on, and after a No the button's edits are dropped.
    if (askToSave()) {
        Sav();
        Changed = 0;
    }
    if (Check1->isChecked()) {
        // Taken from heldFolder_ rather than Text7, and the same string is applied and stored.
        // loadFolder trims any trailing separator again through heldForm.
        const QString folder = Addyenmark(heldFolder_);
        ApplySkin(app_, folder);
        app_.WriteSetting(schema::kSettings, schema::kFolder, folder);
    } else {
        ApplyBuiltInSkin(app_);
        app_.WriteSetting(schema::kSettings, schema::kFolder, QString());
    }
    app_.WriteSetting(schema::kSettings, schema::kKey, Text6->text());
    app_.WriteSetting(schema::kSettings, schema::kUseCtrlKey,
                      integerText(Check2->isChecked() ? 1 : 0));
    // The index needs no conversion, as F5 sits at index 5.
    app_.WriteSetting(schema::kSettings, schema::kFunctionKey, integerText(Combo1->currentIndex()));
    app_.WriteSetting(schema::kSettings, schema::kCheckInterval, integerText(HScroll2->value()));
    app_.WriteSetting(schema::kSettings, schema::kFormTopMost,
                      integerText(Check3->isChecked() ? 1 : 0));
    app_.SetHotkeyInterval(HScroll2->value());
    BindDesktopShortcut(app_);
    if (Check3->isChecked()) app_.SetTopMost(app_.form1(), 1);
    ok.finish();
    app_.form1()->Retag();
    accept();
}

} // namespace kb
