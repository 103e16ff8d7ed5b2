#pragma once

// Scriptable stand-ins for the platform services, for tests: each records what it was asked
// and answers what the test scripted.

#include "platform/close_requests.h"
#include "platform/common_dialogs.h"
#include "platform/cursor.h"
#include "platform/file_facts.h"
#include "platform/focus_owner.h"
#include "platform/global_shortcut.h"
#include "platform/help.h"
#include "platform/key_state.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "platform/qt/profile_strings_qt.h"
#include "platform/running_copy.h"
#include "platform/shell.h"
#include "platform/tray.h"
#include "platform/window_system.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QWidget>
#include <functional>
#include <map>

namespace kb {

class FakeWindowSystem : public WindowSystem {
public:
    struct Call {
        QString op; // "setWindowPos", "showNoActivate", "startSystemMove"
        QPointer<QWidget> window;
        Layer layer = Layer::NoTopMost;
        QRect rect;
    };
    QRect windowRect(QWidget* window) override;
    bool setWindowPos(QWidget* window, Layer layer, const QRect& rect) override;
    void showNoActivate(QWidget* window) override;
    void startSystemMove(QWidget* window) override;
    void setIdentity(QWidget* window, const QString& role, bool skipTaskbar) override;
    void setBorderOnly(QWidget* window) override { borderOnly.insert(window); }

    bool isTopMost(QWidget* w) const { return topMost_.value(w, false); }
    // Windows in stacking order, bottom to top, as the fake window manager keeps them.
    QList<QWidget*> stacking() const { return stacking_; }
    QList<Call> calls;
    QHash<QWidget*, QString> roles;
    QSet<QWidget*> borderOnly;

private:
    QHash<QWidget*, bool> topMost_;
    QList<QWidget*> stacking_;
};

class FakeShell : public Shell {
public:
    struct Call {
        QPointer<QWidget> owner;
        QString verb, file, directory;
    };
    bool execute(QWidget* owner, const QString& verb, const QString& file,
                 const QString& directory) override;
    QList<Call> calls;
};

class FakeKeyState : public KeyState {
public:
    std::int16_t asyncKeyState(int virtualKey) override;
    // With `hears`, the fake announces presses as a source with key events does; mayBeDown
    // answers from `held` and the next scripted answer.
    bool onKeyDown(std::function<void()> pressed) override;
    bool mayBeDown(int virtualKey) override;
    // Holds the key and announces it as the event loop would.
    void press(int virtualKey);
    bool hears = false;
    // The answer for a key: scripted answers are used in turn, then `held` decides.
    void script(int virtualKey, QList<std::int16_t> answers) { scripted_[virtualKey] = answers; }
    void hold(int virtualKey, bool down = true) { held_[virtualKey] = down; }
    void releaseAll() {
        held_.clear();
        scripted_.clear();
    }
    QList<int> queries;

private:
    std::map<int, QList<std::int16_t>> scripted_;
    std::map<int, bool> held_;
    std::function<void()> pressed_;
};

class FakeTray : public Tray {
public:
    struct Call {
        unsigned message;
        QByteArray record;
    };
    bool notifyIcon(unsigned message, const QByteArray& record) override;
    void setReceiver(quint32 hwnd, Notify receiver) override;
    quint32 iconHandle(const QIcon& icon) override;
    void setIconMenu(quint32, quint32, QMenu* menu) override { iconMenu = menu; }
    // Delivers a mouse event on the icon to its owner, as the notification area would.
    void deliver(int code);
    QList<Call> calls;
    bool accept = true;
    bool iconPresent = false;
    quint32 lastOwner = 0;
    QMenu* iconMenu = nullptr;

private:
    QHash<quint32, Notify> receivers_;
    QList<qint64> icons_;
};

// Answers message boxes from a queue; a box the test did not expect fails the test.
class FakeMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QString text;
        unsigned flags;
        QString caption;
    };
    int show(QWidget* owner, const QString& text, unsigned flags, const QString& caption) override;
    void expect(int answer) { answers.enqueue(answer); }
    QQueue<int> answers;
    QList<Shown> shown;
    // Run while a box is "open", before it answers: a test can let events run meanwhile, as
    // they do under a real modal box.
    std::function<void()> whileOpen;
};

class FakeCommonDialogs : public CommonDialogs {
public:
    std::optional<QString> openFile(QWidget* owner, const QString& filter) override;
    QString browseFolder(QWidget* owner, const QString& title) override;
    std::optional<std::uint32_t> chooseColour(QWidget* owner, std::uint32_t initial) override;
    // Answers in turn; a dialog the test did not expect fails the test.
    QQueue<std::optional<QString>> files;
    QQueue<QString> folders;
    QQueue<std::optional<std::uint32_t>> colours;
    QStringList filters, titles;
    QList<std::uint32_t> initialColours;
};

class FakeHelp : public Help {
public:
    struct Call {
        QString file;
        unsigned command, data;
    };
    Result show(QWidget* owner, const QString& file, unsigned command, unsigned data,
                ViewerFailed viewerFailed) override;
    QString document(const QString& file) override;
    QList<Call> calls;
    Result result = Result::Opened;
    // What document() answers, and the viewer's report of the last show(), to call as the
    // viewer would.
    QString documentPath;
    ViewerFailed viewerFailed;
};

// The real file system, with answers the test can put in front of it.
class FakeFileFacts : public FileFacts {
public:
    bool isPlainFile(const QString& path, bool visibleOnly) override;
    std::optional<QDateTime> lastModified(const QString& path) override;
    QImage extractIcon(const QString& path) override;
    QHash<QString, QDateTime> times;
    QHash<QString, QImage> icons;
    // Paths that count as hidden or system files, whatever their names.
    QSet<QString> hidden;
};

class FakeCursor : public Cursor {
public:
    QPoint position() override { return pos; }
    QPoint pos;
};

class FakeCloseRequests : public CloseRequests {
public:
    // A close request from outside, as the session manager or a signal would make it.
    using CloseRequests::request;
};

class FakeRunningCopy : public RunningCopy {
public:
    Claim claim() override { return answer; }
    void setBringToFrontHandler(Handler handler) override { handler_ = std::move(handler); }
    // A later start of the program asking this copy to come forward.
    void startAgain() {
        if (handler_) handler_();
    }
    Claim answer = Claim::First;

private:
    Handler handler_;
};

// The desktop's shortcut service: records each binding; activate() is the desktop reporting
// the shortcut.
class FakeGlobalShortcut : public GlobalShortcut {
public:
    void bind(const QList<int>& virtualKeys, Activated activated) override {
        bindings.append(virtualKeys);
        activated_ = std::move(activated);
    }
    void activate() {
        if (activated_) activated_();
    }
    QList<QList<int>> bindings;

private:
    Activated activated_;
};

class FakeFocusOwner : public FocusOwner {
public:
    Handle activeWindow() override { return active; }
    void activate(Handle window) override {
        activated.append(window);
        active = window;
    }
    Handle active = 0;
    QList<Handle> activated;
};

struct FakePlatform {
    FakeWindowSystem windows;
    FakeShell shell;
    FakeKeyState keys;
    FakeTray tray;
    FakeMessageBoxes boxes;
    FakeCommonDialogs dialogs;
    FakeHelp help;
    FakeFileFacts files;
    FakeCursor cursor;
    FakeCloseRequests closeRequests;
    FakeRunningCopy runningCopy;
    FakeGlobalShortcut shortcut;
    FakeFocusOwner focus;
    // The program's own reader: the skin tests read real files.
    IniProfileStrings profiles;
    Platform services();
};

} // namespace kb
