#pragma once

#include "base/button_search.h"
#include "base/store_schema.h"
#include "platform/focus_owner.h"
#include "ui/device_pixels.h"
#include "ui/tracked_window.h"

#include <QPixmap>
#include <QUrl>
#include <array>
#include <cstdint>
#include <optional>

class QInputMethodEvent;
class QMenu;
class QPushButton;
class QTimer;

namespace kb {

class Module1;
class ColourButton;
class PictureBox;
class SearchLine;

// The bar: 40 launch buttons of the current page, the page button, the settings button and
// the menu button on a borderless 400 x 20 window. Its creation steps read the page and the
// position from the store and colour the buttons.
class Form1 : public TrackedWidget {
    Q_OBJECT
public:
    static constexpr int kButtons = schema::kButtonsPerPage;

    explicit Form1(Module1& app);
    ~Form1() override;

    // Recolours the 40 launch buttons from the current page, and renames them for assistive
    // tools.
    void Retag();

    // Keyboard use. When the bar is brought to the front the keyboard goes to launch button 1;
    // Escape hands it back to the window that had it before.
    void rememberFocusOwner();
    void takeKeyboard();
    // Whether the focus mark shows: from the first key pressed on the bar to the next mouse
    // press or Escape.
    bool focusMarksShown() const { return focusMarks_; }
    // The bar's controls from left to right: the menu button, the 40 launch buttons, the page
    // button, the settings button.
    QList<QWidget*> keyboardOrder() const;

    // Type to find (bar_search.cpp): text typed on the bar finds a button by its name on any
    // page. The text shown while a search is open, empty when none is; its line, once made;
    // the pause after which the next letters start a new search.
    const QString& searchText() const { return searchText_; }
    SearchLine* searchLine() const { return searchLine_; }
    QTimer* searchPause() const { return searchPause_; }

    // A dropped file, folder, desktop entry or address for launch button `index` of the current
    // page: asks before replacing a configured button, then stores it and recolours the bar.
    void assignDropped(int index, const QUrl& url);

    // The window's own picture, drawn unscaled from the top-left corner over white.
    void setBackgroundPicture(const QPixmap& picture);
    const QPixmap& backgroundPicture() const { return background_; }

    // Controls, named as the rest of the program knows them.
    std::array<ColourButton*, kButtons> Mainbtn{}; // launch buttons 1 to 40 of CurPage
    ColourButton* Pgchbtn = nullptr;               // the page button
    PictureBox* Picture1 = nullptr;                // settings button
    PictureBox* Picture2 = nullptr;                // menu button
    // Image holders: settings button up/down, menu button up/down.
    QPixmap Image1, Image2, Image3, Image4;
    QMenu* Mn_ppmenu = nullptr; // the menu of the menu button and the icon

    // 1 while the tip for TipIndex has been shown and the mouse stays on that button.
    std::int16_t TipShown = 0;

    // Hover logic of the tip window.
    void Mainbtn_MouseMove(int index);
    void Background_MouseMove();

    // Where the menu button pops the menu up, in the bar's pixels.
    QPoint menuPoint() const;
    // The pop-up menu at a point in screen pixels. `rightButton` lets either button choose.
    void popupMenu(const QPoint& globalPos, bool rightButton);

    // Menu commands.
    void Mn_show_Click();
    void Mn_setting_Click();
    void Mn_about_Click();
    void mn_help_Click();
    void Mn_exit_Click();

    Module1& app() { return app_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    // The help document in the program's own window, where the desktop cannot show it.
    void showOwnHelp();
    void Form_Load();
    void Mainbtn_Click(int index);
    void Picture1_Click();
    void Picture2_Click();
    void Pgchbtn_Click();
    void setFocusMarks(bool on);
    bool controlKey(QWidget* control, QKeyEvent* event);
    void activateControl(QWidget* control);
    void showKeyboardTip(int index);
    void buildSearch();
    bool inputMethodWanted() const;
    void inputMethodMayChange();
    bool searchKey(QWidget* control, QKeyEvent* event);
    bool searchInput(QWidget* control, QInputMethodEvent* event);
    void typeToFind(QWidget* control, const QString& typed);
    void showSearch(int step);
    void goToFound(ButtonPlace place);
    void showSearchLine();
    void endSearch();
    void runFound();
    std::optional<ButtonPlace> focusedPlace() const;
    bool keyboardTipOpen() const;
    // The tip's button whose access letter (R, H, C) the key is; null for any other key or no tip.
    QPushButton* tipAccessButton(int key) const;
    void closeKeyboardTip();
    void refreshSpokenName(int index);
    int launchButtonAt(const QPoint& pos) const;
    void judgeDrag(QDragMoveEvent* event);

    Module1& app_;
    QPixmap background_;
    ScaledPicture scaledBackground_;
    FocusOwner::Handle focusOwner_ = 0;
    bool focusMarks_ = false;
    // The open tip was asked for from the keyboard: its access keys work on the bar.
    bool keyboardTip_ = false;
    // The keyboard's tip was opened by a search, not by the menu key: plain letters type on.
    bool tipFromSearch_ = false;
    std::optional<ButtonPlace> tipPlace_;
    // The search: what was typed since it began, where it began, whether the text finds a name,
    // and what the input method is composing. The last text stays for F3 after the pause.
    QString searchText_;
    QString lastSearch_;
    QString composing_;
    ButtonPlace searchOrigin_;
    bool searchFound_ = false;
    QTimer* searchPause_ = nullptr;
    SearchLine* searchLine_ = nullptr;
    // The one address of the drag going on over the bar, if it carries exactly one.
    std::optional<QUrl> draggedUrl_;
};

} // namespace kb
