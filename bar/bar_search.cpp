// Type to find: while the bar has the keyboard, text typed without Ctrl or Alt (through the
// input method as well) finds a configured button of any page by its name. The bar turns to
// the button's page, the keyboard goes to the button and its tip opens as the menu key opens
// it; the text shows in a line of its own. Enter runs the item, Backspace takes back a
// character, F3 or Ctrl+G goes on to the next match (with Shift, back), Escape ends the search
// and hands the keyboard back, and a pause ends the text so that the next letters start anew.
#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "bar/search_line.h"
#include "bar/tip_window.h"
#include "base/store_schema.h"
#include "platform/window_system.h"
#include "ui/colour_button.h"
#include "ui/picture_box.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace kb {

namespace {

constexpr int kSearchPauseMs = 1500;

// What a key or the input method gives as text to search for: printable characters only (a
// commit may carry a line break).
QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : text.at(i).unicode();
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        if (QChar::isPrint(c)) out += text.mid(i, width);
        i += width - 1;
    }
    return out;
}

} // namespace

void Form1::buildSearch() {
    searchPause_ = new QTimer(this);
    searchPause_->setSingleShot(true);
    searchPause_->setInterval(kSearchPauseMs);
    connect(searchPause_, &QTimer::timeout, this, [this] { endSearch(); });
    // Kana and kanji come through the desktop's input method, which serves only a widget that
    // takes its text (see inputMethodWanted).
    for (QWidget* w : keyboardOrder())
        w->setAttribute(Qt::WA_InputMethodEnabled);
}

bool Form1::inputMethodWanted() const {
    // The tip the menu key opened reads plain letters as its access keys: a composing input
    // method would take them first.
    return !(keyboardTipOpen() && !tipFromSearch_ && searchText_.isEmpty());
}

void Form1::inputMethodMayChange() {
    if (QInputMethod* im = QGuiApplication::inputMethod()) im->update(Qt::ImEnabled);
}

std::optional<ButtonPlace> Form1::focusedPlace() const {
    QWidget* focused = focusWidget();
    for (int i = 0; i < kButtons; ++i)
        if (focused == Mainbtn[i]) return ButtonPlace{app_.CurPage, i};
    return std::nullopt;
}

bool Form1::searchKey(QWidget* control, QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers withoutShift = mods & ~Qt::ShiftModifier;
    const bool open = !searchText_.isEmpty();
    // A key pressed in the tip, once a click made it active, is the tip's.
    if (!keyboardOrder().contains(control)) return false;

    if ((key == Qt::Key_F3 && withoutShift == Qt::NoModifier) ||
        (key == Qt::Key_G && withoutShift == Qt::ControlModifier)) {
        // After the pause the last text is still there to step through.
        if (lastSearch_.isEmpty()) return true;
        searchText_ = lastSearch_;
        showSearch(mods & Qt::ShiftModifier ? -1 : 1);
        return true;
    }
    if (open && mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runFound();
            return true;
        case Qt::Key_Escape:
            // Ends the search with its tip; the key then goes on to hand the keyboard back.
            endSearch();
            closeKeyboardTip();
            return false;
        case Qt::Key_Backspace: {
            const qsizetype last = searchText_.size() - 1;
            searchText_.chop(last > 0 && searchText_.at(last).isLowSurrogate() ? 2 : 1);
            if (searchText_.isEmpty())
                endSearch();
            else
                showSearch(0);
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Walking on by hand leaves the text behind; the key keeps its meaning.
            endSearch();
            return false;
        default:
            break;
        }
    }
    if (withoutShift != Qt::NoModifier || key == Qt::Key_Space) return false;
    const QString typed = printable(event->text());
    if (typed.isEmpty()) return false;
    // Outside a search the tip that the menu key opened keeps its plain access keys.
    if (!open && keyboardTipOpen() && !tipFromSearch_ && tipAccessButton(key)) return false;
    typeToFind(control, typed);
    return true;
}

bool Form1::searchInput(QWidget* control, QInputMethodEvent* event) {
    composing_ = event->preeditString();
    const QString committed = printable(event->commitString());
    event->accept();
    setFocusMarks(true);
    if (!committed.isEmpty()) {
        typeToFind(control, committed);
        return true;
    }
    // The pause is the user's: one taken while choosing among an input method's candidates
    // does not end the text.
    if (composing_.isEmpty() && !searchText_.isEmpty())
        searchPause_->start();
    else
        searchPause_->stop();
    if (!composing_.isEmpty() || !searchText_.isEmpty())
        showSearchLine();
    else if (searchLine_)
        searchLine_->hide();
    return true;
}

void Form1::typeToFind(QWidget* control, const QString& typed) {
    if (searchText_.isEmpty()) {
        // From the button the keyboard is on; from the menu button, the page's first button;
        // from the page and settings buttons, which stand after the 40, the next page's.
        if (auto at = focusedPlace()) {
            searchOrigin_ = *at;
        } else {
            const bool after = control == Pgchbtn || control == Picture1;
            searchOrigin_ = {after ? app_.CurPage % schema::kPages + 1 : int(app_.CurPage), 0};
        }
    }
    searchText_ += typed;
    lastSearch_ = searchText_;
    showSearch(0);
}

void Form1::showSearch(int step) {
    const QList<ButtonPlace> found = findButtons(app_.store(), searchText_, searchOrigin_);
    searchFound_ = !found.isEmpty();
    if (searchFound_) {
        qsizetype at = 0;
        if (step != 0) {
            const auto here = focusedPlace();
            const qsizetype n = found.size();
            const qsizetype i = here ? found.indexOf(*here) : -1;
            at = i < 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
        }
        goToFound(found.at(at));
    }
    // No match moves nothing: the line alone says so.
    showSearchLine();
    if (composing_.isEmpty()) searchPause_->start();
}

void Form1::goToFound(ButtonPlace place) {
    // The page switcher's turn: the page shown is CurPage, which Exit stores.
    if (app_.CurPage != place.page) {
        app_.CurPage = static_cast<std::int16_t>(place.page);
        Retag();
    }
    ColourButton* b = Mainbtn[place.index];
    if (focusWidget() != b) b->setFocus(Qt::OtherFocusReason);
    setFocusMarks(true);
    if (keyboardTipOpen() && tipFromSearch_ && tipPlace_ == place) return;
    showKeyboardTip(place.index);
    tipFromSearch_ = true;
    tipPlace_ = place;
}

void Form1::showSearchLine() {
    if (!searchLine_) {
        searchLine_ = new SearchLine(app_, this);
        // A window manager that activates every new window: see eventFilter.
        searchLine_->installEventFilter(this);
    }
    searchLine_->setText(searchText_, composing_, searchFound_ || searchText_.isEmpty());
    // Above the bar, where the tip that opens below the button leaves it in view; under the tip
    // when the bar stands at the top of the screen.
    QPoint at = mapToGlobal(QPoint(0, 0)) - QPoint(0, searchLine_->height() + 1);
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s && at.y() < s->availableGeometry().top()) {
        const frmTTP* tip = app_.existingTip();
        const int tipHeight = tip && tip->isVisible() ? tip->height() : 0;
        at.setY(mapToGlobal(QPoint(0, Mainbtn[0]->geometry().bottom() + 2)).y() + tipHeight + 1);
    }
    if (searchLine_->pos() != at) searchLine_->move(at);
    if (!searchLine_->isVisible()) app_.platform().windows->showNoActivate(searchLine_);
}

void Form1::endSearch() {
    searchText_.clear();
    composing_.clear();
    if (searchPause_) searchPause_->stop();
    if (searchLine_) searchLine_->hide();
}

void Form1::runFound() {
    const auto at = focusedPlace();
    // A text that finds nothing has nothing to run; the button the keyboard is still on was
    // found by another text.
    if (!searchFound_ || !at) return;
    endSearch();
    Mainbtn_Click(at->index);
    closeKeyboardTip();
}

} // namespace kb
