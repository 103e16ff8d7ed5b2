#include "dialogs/settings_dialog.h"

#include "app/module1.h"
#include "base/button_record.h"
#include "base/colours.h"
#include "dialogs/colour_picker.h"
#include "platform/common_dialogs.h"
#include "platform/message_boxes.h"
#include "platform/window_system.h"
#include "resources/resources.h"
#include "ui/dialog_layout.h"
#include "ui/picture_box.h"
#include "ui/shown_text.h"
#include "ui/system_colours.h"
#include "ui/up_down.h"

#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>

namespace kb {

namespace {

const QString kSaveQuestion = QStringLiteral("変更された部分を保存しますか？");
const QString kProgramFilter =
    QStringLiteral("実行ファイル(*.exe)|*.exe|すべてのファイル(*.*)|*.*");

} // namespace

Form3::Form3(Module1& app)
    : TrackedDialog(nullptr, kDialogFrame), app_(app), sampleColour_(kButtonFace) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Kestrelbar の設定"));
    setWindowIcon(programIcon());
    setFont(dialogFont());
    setFixedSize(Twips(app.TwipsPerPixelX(), app.TwipsPerPixelY()).size(7155, 5535));
    heldFolder_ = QDir::toNativeSeparators(QDir::currentPath());

    buildEditor();
    buildOptions();
    // No button answers Enter or Escape of its own accord.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    app.platform().windows->setIdentity(this, QStringLiteral("Form3"), false);

    // Creation sequence: the stored skin folder, the editor, the other options.
    loadFolder();
    Text4->setText(QString::number(app_.CurPage));
    Ctxt();
    loadOptions();
}

void Form3::buildEditor() {
    const Twips tw(app_.TwipsPerPixelX(), app_.TwipsPerPixelY());

    Frame2 = tw.add<QGroupBox>(this, QStringLiteral("Frame2"), {60, 60, 3855, 675},
                               QStringLiteral("ページ"));
    Label5 = captionLabel(tw, Frame2, QStringLiteral("Label5"), {120, 270, 615, 195},
                          QStringLiteral("ページ:"), Qt::AlignRight);
    Text4 = tw.add<QLineEdit>(Frame2, QStringLiteral("Text4"), {780, 240, 375, 270});
    Text4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text4->setReadOnly(true);
    Command1 = tw.add<QPushButton>(Frame2, QStringLiteral("Command1"), {1200, 240, 1035, 270},
                                   QStringLiteral("変更(&C)"));
    Label7 = captionLabel(tw, Frame2, QStringLiteral("Label7"), {2040, 255, 975, 195},
                          QStringLiteral("ボタン:"), Qt::AlignRight);
    Text5 = tw.add<QLineEdit>(Frame2, QStringLiteral("Text5"), {3060, 240, 375, 270},
                              QStringLiteral("1"));
    Text5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text5->setReadOnly(true);
    UpDown1 = tw.add<UpDown>(Frame2, QStringLiteral("UpDown1"), {3420, 240, 240, 315}, 1, 40);

    Frame1 = tw.add<QGroupBox>(this, QStringLiteral("Frame1"), {60, 840, 3855, 4275},
                               QStringLiteral("ボタン設定"));
    Label1 = captionLabel(tw, Frame1, QStringLiteral("Label1"), {120, 300, 2775, 195},
                          QStringLiteral("アプリケーション名(&L) :"));
    Text1 = tw.add<QLineEdit>(Frame1, QStringLiteral("Text1"), {120, 600, 3615, 270});
    Label2 = captionLabel(tw, Frame1, QStringLiteral("Label2"), {120, 960, 2775, 195},
                          QStringLiteral("ファイルパス(&F) :"));
    Text2 = tw.add<QLineEdit>(Frame1, QStringLiteral("Text2"), {120, 1260, 2775, 270});
    Command2 = tw.add<QPushButton>(Frame1, QStringLiteral("Command2"), {2940, 1260, 795, 255},
                                   QStringLiteral("参照(&B)"));
    Label3 = captionLabel(tw, Frame1, QStringLiteral("Label3"), {120, 1680, 3615, 195},
                          QStringLiteral("コメント(&C) :"));
    Text3 = tw.add<QPlainTextEdit>(Frame1, QStringLiteral("Text3"), {120, 1980, 3615, 1530});
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setTabChangesFocus(true);
    Label4 = captionLabel(tw, Frame1, QStringLiteral("Label4"), {120, 3660, 975, 195},
                          QStringLiteral("色設定(&C) :"));
    Picture1 = tw.add<PictureBox>(Frame1, QStringLiteral("Picture1"), {1080, 3600, 1275, 315});
    Picture1->setBackColor(toQColor(sampleColour_));
    Picture1->setCursor(Qt::PointingHandCursor);
    Picture1->setSunkenBorder(true);
    // Tab reaches the sample between the comment and 設定適用; Space or Enter opens the picker.
    Picture1->setFocusPolicy(Qt::TabFocus);
    Picture1->setFocusMarkShown(true);
    Command6 = tw.add<QPushButton>(Frame1, QStringLiteral("Command6"), {2460, 3600, 1275, 315},
                                   QStringLiteral("設定適用(&P)"));
    Label6 = captionLabel(tw, Frame1, QStringLiteral("Label6"), {120, 3960, 3615, 195},
                          QStringLiteral("※色を設定するにはｻﾝﾌﾟﾙ色をｸﾘｯｸしてください"),
                          Qt::AlignHCenter);

    // An access key on a caption moves the focus to the control that follows it.
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    Label3->setBuddy(Text3);
    Label4->setBuddy(Command6);
    // Captions without an access key still name their box for assistive tools.
    Label5->setBuddy(Text4);
    Label7->setBuddy(Text5);
    UpDown1->setAccessibleName(QStringLiteral("ボタン番号"));
    UpDown1->setArrowNames(QStringLiteral("次のボタン"), QStringLiteral("前のボタン"));
    Text3->verticalScrollBar()->setAccessibleName(QStringLiteral("コメントのスクロールバー"));
    Picture1->setAccessibleName(QStringLiteral("色設定 (サンプル色)"));

    connect(Text5, &QLineEdit::textChanged, this, [this] { Ctxt(); });
    for (QLineEdit* edit : {Text1, Text2})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] {
            Changed = 1;
            // A value put in by the program replaces the one held.
            std::optional<HeldLine>& held = edit == Text1 ? heldText1_ : heldText2_;
            if (held && edit->text() != held->shown) {
                held.reset();
                edit->setReadOnly(false);
            }
        });
    connect(Text3, &QPlainTextEdit::textChanged, this, [this] { Changed = 1; });
    connect(UpDown1, &UpDown::valueChanged, this, [this] { buttonChange(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Sav(); });
    connect(Picture1, &PictureBox::clicked, this, [this] { Picture1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

int Form3::upDown1Value() const {
    return UpDown1->value();
}
void Form3::setUpDown1Value(int value) {
    UpDown1->setValue(value);
}

void Form3::setPicture1BackColor(std::uint32_t value) {
    sampleColour_ = value;
    Picture1->setBackColor(toQColor(value));
}

void Form3::setLine(QLineEdit* edit, std::optional<HeldLine>& held, const QString& value,
                    bool middle) {
    // A line edit lays out all of its text at every paint: a name or path of a megabyte would
    // freeze the dialog, and none that long is typed.
    if (value.size() <= kEditableLineChars) {
        held.reset();
        edit->setReadOnly(false);
        edit->setText(value);
        return;
    }
    const QString shown = shownLine(value, middle);
    held.reset();
    edit->setText(shown);
    held = HeldLine{shown, value};
    edit->setReadOnly(true);
    edit->setCursorPosition(0);
}

QString Form3::line(const QLineEdit* edit, const std::optional<HeldLine>& held) {
    return held ? held->whole : edit->text();
}

QString Form3::text3() const {
    if (heldText3_) return *heldText3_;
    // The raw text keeps no-break spaces, which toPlainText() would turn into blanks.
    QString text = Text3->document()->toRawText();
    // Shift+Enter makes a line break inside the paragraph; the store knows only CR LF.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

void Form3::setText3(const QString& stored) {
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The box reports every set as a change; a set to the text it holds is none.
    const QString saved = QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (text3() == saved) return;
    // Laying out a line costs time that grows with the square of its longest unbroken stretch,
    // and typing lays it out again: past these bounds the box would freeze the dialog.
    const bool tooLarge =
        text.size() > kEditableTextChars || longestUnbreakable(text) > kShownRunChars;
    heldText3_.reset();
    Text3->setReadOnly(tooLarge);
    Text3->setPlainText(tooLarge ? shownText(text) : text);
    if (tooLarge) heldText3_ = saved;
}

void Form3::Ctxt() {
    const ButtonRecord r = readButtonRecord(app_.store(), app_.CurPageSection(), Text5->text());
    setLine(Text1, heldText1_, r.name, false);
    setLine(Text2, heldText2_, r.path, true);
    setText3(r.comment);
    setPicture1BackColor(r.colour);
    Changed = 0;
}

void Form3::Sav() {
    writeButtonRecord(app_.store(), app_.CurPageSection(), Text5->text(),
                      {line(Text1, heldText1_), line(Text2, heldText2_), text3(), sampleColour_});
}

bool Form3::askToSave() {
    if (Changed != 1) return false;
    // A held arrow would go on stepping under the open question and pile up more of them.
    UpDown1->releaseArrows();
    int answer = app_.platform().boxes->show(this, kSaveQuestion, mb::kYesNo | mb::kIconQuestion);
    return answer == mb::kIdYes;
}

void Form3::buttonChange() {
    // Text5 still holds the number of the button being edited, so a Yes saves the edits there.
    if (askToSave()) {
        Sav();
        Changed = 0;
    }
    Text5->setText(QString::number(UpDown1->value()));
}

void Form3::Picture1_Click() {
    app_.form4()->exec();
    Changed = 1;
}

void Form3::Command2_Click() {
    // A cancelled dialog leaves the path the user had.
    if (auto file = app_.platform().dialogs->openFile(this, kProgramFilter)) Text2->setText(*file);
}

void Form3::Command1_Click() {
    app_.ShowPageSwitcher();
    Text4->setText(QString::number(app_.CurPage));
}

} // namespace kb
