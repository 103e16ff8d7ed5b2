#pragma once

#include "platform/platform.h"

#include <QString>
#include <cstdint>
#include <functional>

class QPoint;
class QWidget;

namespace kb {

class SettingsStore;
class Form1;
class Form2;
class Form3;
class Form4;
class Form5;
class Form6;
class frmTTP;
class HelpWindow;
template <typename W> class LazyWindow;

// The one application context: the state the windows share, the platform services, the
// settings store and the windows themselves, each created on first use.
class Module1 {
public:
    Module1(const Platform& platform, SettingsStore& store);
    ~Module1();
    Module1(const Module1&) = delete;
    Module1& operator=(const Module1&) = delete;

    // The page the bar shows; 0 until the bar is created.
    std::int16_t CurPage = 0;
    // The launch button (0 to 39) whose tip was shown last.
    std::int16_t TipIndex = 0;

    const Platform& platform() const { return platform_; }
    SettingsStore& store() { return store_; }

    QString ReadSetting(const QString& section, const QString& key);
    QString ReadSetting(const QString& section, const QString& key, const QString& fallback);
    QString ReadSetting(const QString& section, const QString& key, int fallback);
    void WriteSetting(const QString& section, const QString& key, const QString& value);
    static QString PageSection(int page);
    QString CurPageSection() const { return PageSection(CurPage); }

    // Shell and window services.
    void ShellOpen(const QString& path, QWidget* window);
    void SetTopMost(QWidget* window, std::int16_t mode);
    void BringToFront(QWidget* window);

    // Fills, places and shows the tip window; an empty name closes it.
    void ShowTip(const QString& name, const QString& path, const QString& comment);
    // The same, placed as if the pointer stood at `anchor` (screen pixels): the keyboard's tip.
    void ShowTipAt(const QString& name, const QString& path, const QString& comment,
                   const QPoint& anchor);
    // The dialogs the bar and its menu open. The settings dialog comes to the front when it is
    // already open without modality.
    void ShowSettingsModal();
    void ShowAboutModal();
    // The help document in the program's own window, brought to the front when it is open.
    void ShowHelpWindow(const QString& document);
    // Sets the page switcher to CurPage and shows it modally.
    void ShowPageSwitcher();
    // The folder the user picks, or the empty text.
    QString PickFolder(QWidget* owner, const QString& title);
    // One value of an INI file, or the empty text.
    QString GetProfileText(const QString& section, const QString& key, const QString& file);

    // What the menu and the options ask of the start-up window, which owns the icon and the
    // hotkey timer: both do nothing when it is gone.
    void RemoveTrayIcon();
    void SetHotkeyInterval(int milliseconds);

    // The screen's twips per pixel (15 at 96 dpi).
    int TwipsPerPixelX() const;
    int TwipsPerPixelY() const;

    // Ends the program at once: no window's closing steps run. Tests replace it.
    std::function<void()> EndProgram;
    // How long the program has been running, in milliseconds, counted from its start (what
    // the system spent loading it included), so that the splash shows until 200 ms after the
    // start; 0 unless main() says.
    std::function<qint64()> ProgramAge;

    // The windows. Reaching one creates it, hidden; existingX() never creates.
    Form1* form1();
    Form2* form2();
    Form3* form3();
    Form4* form4();
    Form5* form5();
    Form6* form6();
    frmTTP* tip();
    Form1* existingForm1() const;
    Form2* existingForm2() const;
    Form3* existingForm3() const;
    frmTTP* existingTip() const;
    HelpWindow* existingHelpWindow() const;

private:
    struct Windows;
    const Platform& platform_;
    SettingsStore& store_;
    Windows* windows_;
};

} // namespace kb
