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

    // Button editor (Frame2 and Frame1).
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text4 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command6 = nullptr;
    UpDown* UpDown1 = nullptr;
    PictureBox* Picture1 = nullptr;

    // Options (Frame3) and the bottom row.
    QGroupBox* Frame3 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QLabel *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
           *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr;
    QLineEdit *Text6 = nullptr, *Text7 = nullptr;
    QPushButton *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr, *Command7 = nullptr,
                *Command8 = nullptr, *Command9 = nullptr;
    QComboBox* Combo1 = nullptr;
    QScrollBar* HScroll2 = nullptr;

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
