#pragma once

#include "skin/skins.h"
#include "ui/tracked_window.h"

#include <QString>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace kb {

class Module1;
class PictureBox;
class UpDown;

// The settings dialog: the button editor of the current page and the general options.
class Form3 : public TrackedDialog, public SkinInfoView {
    Q_OBJECT
public:
    explicit Form3(Module1& app);

    // Loads the button whose number Text5 holds, on CurPage, and clears Changed.
    void Ctxt();
    // Saves the editor's four fields for the button whose number Text5 holds, on CurPage.
    void Sav();
    // 1 while the editor holds edits that have not been saved.
    int Changed = 0;
    // The button number box (read-only).
    QLineEdit* Text5 = nullptr;
    // The button selector's value, 1 to 40; setting a different value runs the button change.
    int upDown1Value() const;
    void setUpDown1Value(int value);

    // The colour sample's value: a stored colour (plain, or a system colour reference).
    std::uint32_t picture1BackColor() const { return sampleColour_; }
    void setPicture1BackColor(std::uint32_t value);

    // The held skin folder (the hidden folder list's path). Setting a different folder checks
    // it and shows the result in Label9 and Label14.
    QString dir1Path() const { return heldFolder_; }
    void setDir1Path(const QString& path);

    // The comment box's text with CR LF line breaks, as stored; and the way back.
    QString text3() const;
    void setText3(const QString& stored);

    // Handlers the controls run; public so that the tip window and tests reach the same steps.
    void Command1_Click(); // change page
    void Command2_Click(); // browse for a file
    void Picture1_Click(); // colour
    void Command4_Click(); // OK
    void Command9_Click(); // choose the skin folder
    void enableRule();

    // SkinInfoView
    void setLabel9(const QString& text) override;
    QString label9() const override;
    void setLabel14(const QString& text) override;
    QWidget* window() override { return this; }

    // Button editor (Frame2 and Frame1); Text5 is declared above.
    QGroupBox* Frame2 = nullptr;     // "ページ": the page and button selectors
    QLabel* Label5 = nullptr;        // "ページ:"
    QLineEdit* Text4 = nullptr;      // the current page (read-only)
    QPushButton* Command1 = nullptr; // "変更": opens the page switcher
    QLabel* Label7 = nullptr;        // "ボタン:"
    UpDown* UpDown1 = nullptr;       // the button selector, 1 to 40
    QGroupBox* Frame1 = nullptr;     // "ボタン設定": the button's fields
    QLabel* Label1 = nullptr;        // "アプリケーション名"
    QLineEdit* Text1 = nullptr;      // AppName
    QLabel* Label2 = nullptr;        // "ファイルパス"
    QLineEdit* Text2 = nullptr;      // AppPath
    QPushButton* Command2 = nullptr; // "参照": a file for the path
    QLabel* Label3 = nullptr;        // "コメント"
    QPlainTextEdit* Text3 = nullptr; // Comment, several lines
    QLabel* Label4 = nullptr;        // "色設定"
    PictureBox* Picture1 = nullptr;  // the colour sample: a click opens the colour picker
    QPushButton* Command6 = nullptr; // "設定適用": saves the button at once
    QLabel* Label6 = nullptr;        // the hint under the sample

    // Options (Frame3) and the bottom row.
    QGroupBox* Frame3 = nullptr;     // "各種設定"
    QCheckBox* Check1 = nullptr;     // "カスタムスキンを使用する"
    QLabel* Label8 = nullptr;        // "フォルダ"
    QLineEdit* Text7 = nullptr;      // the skin folder as shown; only Command9 sets it
    QPushButton* Command9 = nullptr; // "参照": the skin folder
    QLabel* Label15 = nullptr;       // "プレビュー"
    QLabel* Label9 = nullptr;        // the skin's name, or why the folder is no skin
    QLabel* Label14 = nullptr;       // the skin's author
    QPushButton* Command8 = nullptr; // "スキン情報": the skin's information
    QLabel* Label10 = nullptr;       // "ランチャー表示ホットキー"
    QCheckBox* Check2 = nullptr;     // UseCtrlKey
    QLineEdit* Text6 = nullptr;      // Key, one character
    QComboBox* Combo1 = nullptr;     // FunctionKey: none, F1 to F16
    QLabel* Label11 = nullptr;       // "ホットキー監視間隔"
    QScrollBar* HScroll2 = nullptr;  // CheckInterval, 0 to 1000
    QLabel* Label12 = nullptr;       // the interval's value
    QLabel* Label13 = nullptr;       // the hint under the interval
    QCheckBox* Check3 = nullptr;     // FormTopMost, "常に手前で表示"
    QPushButton* Command7 = nullptr; // help (the question mark)
    QPushButton* Command5 = nullptr; // "About...": the about box
    QPushButton* Command4 = nullptr; // OK
    QPushButton* Command3 = nullptr; // "キャンセル"

protected:
private:
    void buildEditor();
    void buildOptions();
    void loadFolder();
    void loadOptions();
    void buttonChange();
    bool askToSave();
    void showInterval();

    Module1& app_;
    std::uint32_t sampleColour_;
    // A comment too large to lay out in an editing box is shown in part, read-only, and kept
    // here whole, so that saving the item writes it back as it was.
    std::optional<QString> heldText3_;
    // The same for a name or path: the part shown, and the whole value behind it.
    struct HeldLine {
        QString shown, whole;
    };
    std::optional<HeldLine> heldText1_, heldText2_;
    static void setLine(QLineEdit* edit, std::optional<HeldLine>& held, const QString& value,
                        bool middle);
    static QString line(const QLineEdit* edit, const std::optional<HeldLine>& held);
    QString heldFolder_;
};

} // namespace kb
