/*
 * Holds the program's windows behind one shared object and passes settings reads and writes on to
 * the store. A window is built when its accessor first needs it and receives this same object,
 * through which it reaches settings, platform services and the other windows. The platform and the
 * store are kept by reference, so both must outlive this object.
 */
#include "app/module1.h"

#include "app/lazy_window.h"
#include "app/startup_window.h"
#include "bar/launcher_bar.h"
#include "bar/tip_window.h"
#include "base/settings_store.h"
#include "base/store_schema.h"
#include "dialogs/about_box.h"
#include "dialogs/colour_picker.h"
#include "dialogs/help_window.h"
#include "dialogs/page_switcher.h"
#include "dialogs/settings_dialog.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace kb {

struct Module1::Windows {
    LazyWindow<Form1> form1;
    LazyWindow<Form2> form2;
    LazyWindow<Form3> form3;
    LazyWindow<Form4> form4;
    LazyWindow<Form5> form5;
    LazyWindow<Form6> form6;
    LazyWindow<frmTTP> tip;
    LazyWindow<HelpWindow> help;
};

Module1::Module1(const Platform& platform, SettingsStore& store)
    : EndProgram([] {
          // _Exit runs no destructors or exit handlers and need not flush stdio, so buffered
          // output is written out first.
          std::fflush(nullptr);
          std::_Exit(0);
      }),
      ProgramAge([] { return qint64(0); }), platform_(platform), store_(store),
      windows_(new Windows) {}

Module1::~Module1() {
    // Windows still open go with the context, so that none outlives the services it uses.
    for (QWidget* w : {static_cast<QWidget*>(windows_->help.existing()),
                       static_cast<QWidget*>(windows_->tip.existing()),
                       static_cast<QWidget*>(windows_->form3.existing()),
                       static_cast<QWidget*>(windows_->form1.existing()),
                       static_cast<QWidget*>(windows_->form2.existing())})
        delete w;
    // The holders are QPointers and own nothing: this frees the slots, not windows, and must
    // follow the loop that reads them.
    delete windows_;
}

QString Module1::ReadSetting(const QString& section, const QString& key) {
    return store_.read(section, key);
}
QString Module1::ReadSetting(const QString& section, const QString& key, const QString& fallback) {
    return store_.read(section, key, fallback);
}
// The result is text even with a number as fallback; the caller still converts it.
QString Module1::ReadSetting(const QString& section, const QString& key, int fallback) {
    return store_.read(section, key, fallback);
}
void Module1::WriteSetting(const QString& section, const QString& key, const QString& value) {
    store_.write(section, key, value);
}

QString Module1::PageSection(int page) {
    return schema::pageSection(page);
}

// An inch is 1440 twips: 96 dpi gives 15, 144 dpi gives 10. The floor of 1 keeps callers that
// divide by the result from dividing by zero.
static int twipsPerPixel(bool horizontal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 15;
    double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? qMax(1, qRound(1440.0 / dpi)) : 15;
}

int Module1::TwipsPerPixelX() const {
    return twipsPerPixel(true);
}
int Module1::TwipsPerPixelY() const {
    return twipsPerPixel(false);
}

Form1* Module1::form1() {
    return windows_->form1.get(*this);
}
// The slot is filled only after the constructor returns, so calling this from within Form2's
// constructor would start building a second one.
Form2* Module1::form2() {
    return windows_->form2.get(*this);
}
Form3* Module1::form3() {
    return windows_->form3.get(*this);
}
Form4* Module1::form4() {
    return windows_->form4.get(*this);
}
Form5* Module1::form5() {
    return windows_->form5.get(*this);
}
Form6* Module1::form6() {
    return windows_->form6.get(*this);
}
frmTTP* Module1::tip() {
    return windows_->tip.get(*this);
}
// Null also while the window is closing, so callers must test the result.
Form1* Module1::existingForm1() const {
    return windows_->form1.existing();
}
Form2* Module1::existingForm2() const {
    return windows_->form2.existing();
}
Form3* Module1::existingForm3() const {
    return windows_->form3.existing();
}
frmTTP* Module1::existingTip() const {
    return windows_->tip.existing();
}
HelpWindow* Module1::existingHelpWindow() const {
    return windows_->help.existing();
}
void Module1::ShowHelpWindow(const QString& document) {
    windows_->help.get(*this)->showDocument(document);
}

} // namespace kb
