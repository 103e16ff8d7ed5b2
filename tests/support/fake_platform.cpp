/*
 * Stands in for the desktop while tests run: requests are noted in public lists for the test to
 * inspect, and answers come from queues, flags or maps the test filled. A dialog or message box
 * whose queue is empty fails the running test and still returns a fallback. File questions without
 * a scripted answer go on to the Qt implementation. FakePlatform::services() hands all the fakes
 * to the program as one Platform.
 */
#include "tests/support/fake_platform.h"

#include "platform/qt/file_facts_qt.h"

#include <QIcon>
#include <QTest>
#include <QtEndian>

namespace kb {

namespace {

// qFail records the failure but does not leave the calling function, so callers must still return
// something. The reported place is this line, so the text has to say which dialog it was.
void unexpected(const char* what, const QString& detail) {
    QTest::qFail(qPrintable(QStringLiteral("unexpected %1: %2").arg(QLatin1String(what), detail)),
                 __FILE__, __LINE__);
}

} // namespace

QRect FakeWindowSystem::windowRect(QWidget* window) {
    return window->frameGeometry();
}

// The rectangle is only recorded; the widget is shown but not moved or resized.
bool FakeWindowSystem::setWindowPos(QWidget* window, Layer layer, const QRect& rect) {
    calls.append({QStringLiteral("setWindowPos"), window, layer, rect});
    topMost_[window] = layer == Layer::TopMost;
    window->show();
    // Removed before the position is worked out, so that a window raised again appears once and is
    // not counted in its own place.
    stacking_.removeAll(window);
    // The top of the chosen layer: above every ordinary window, and for an ordinary window
    // below the always-on-top ones.
    qsizetype at = stacking_.size();
    // With A, B and the always-on-top T from bottom to top, raising A as an ordinary window leaves
    // B, T; the position steps back from 2 to 1 and the result is B, A, T.
    if (layer == Layer::NoTopMost)
        while (at > 0 && topMost_.value(stacking_.at(at - 1)))
            --at;
    stacking_.insert(at, window);
    return true;
}

void FakeWindowSystem::showNoActivate(QWidget* window) {
    calls.append({QStringLiteral("showNoActivate"), window, Layer::NoTopMost, {}});
    // Set before show(), because Qt looks at the attribute when the window is shown.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
}

void FakeWindowSystem::startSystemMove(QWidget* window) {
    calls.append({QStringLiteral("startSystemMove"), window, Layer::NoTopMost, {}});
}

void FakeWindowSystem::setIdentity(QWidget* window, const QString& role, bool) {
    roles[window] = role;
    window->setWindowRole(role);
}

bool FakeShell::execute(QWidget* owner, const QString& verb, const QString& file,
                        const QString& directory) {
    calls.append({owner, verb, file, directory});
    return true;
}

// A scripted answer is used up by each call; once none is left, the held state decides. The value
// -32768 has only the top bit of the 16 set, which marks the key as down.
std::int16_t FakeKeyState::asyncKeyState(int virtualKey) {
    queries.append(virtualKey);
    auto it = scripted_.find(virtualKey);
    if (it != scripted_.end() && !it->second.isEmpty()) return it->second.takeFirst();
    auto held = held_.find(virtualKey);
    return (held != held_.end() && held->second) ? std::int16_t(-32768) : std::int16_t(0);
}

bool FakeKeyState::onKeyDown(std::function<void()> pressed) {
    // Without `hears` an earlier callback is dropped too, and the false result tells the caller
    // that no presses will be announced.
    pressed_ = hears ? std::move(pressed) : nullptr;
    return hears;
}

bool FakeKeyState::mayBeDown(int virtualKey) {
    // A source that hears no presses cannot rule the key out, so it has to say yes.
    if (!hears) return true;
    auto it = scripted_.find(virtualKey);
    // Only looks at the next answer and does not take it, so the following asyncKeyState() gets
    // the same one. Negative means the top bit is set.
    if (it != scripted_.end() && !it->second.isEmpty()) return it->second.first() < 0;
    auto held = held_.find(virtualKey);
    return held != held_.end() && held->second;
}

void FakeKeyState::press(int virtualKey) {
    // Held first, so that a callback which reads the key finds it down, unless a scripted answer
    // is still waiting.
    hold(virtualKey);
    if (pressed_) pressed_();
}

bool FakeTray::notifyIcon(unsigned message, const QByteArray& record) {
    calls.append({message, record});
    // The owner's handle is in bytes 4 to 7, low byte first. A shorter record leaves the last
    // owner as it was, and a refused call still updates it.
    if (record.size() >= 8) lastOwner = qFromLittleEndian<quint32>(record.constData() + 4);
    if (!accept) return false;
    iconPresent = message == kAdd;
    return true;
}

void FakeTray::setReceiver(quint32 hwnd, Notify receiver) {
    receivers_[hwnd] = receiver;
}

quint32 FakeTray::iconHandle(const QIcon& icon) {
    // Copies of an icon share a cache key and so get the same handle. The first icon gets 0x10001,
    // the next new one 0x10002, so a handle is not zero.
    qsizetype at = icons_.indexOf(icon.cacheKey());
    if (at < 0) {
        icons_.append(icon.cacheKey());
        at = icons_.size() - 1;
    }
    return 0x10001u + static_cast<quint32>(at);
}

void FakeTray::deliver(int code) {
    // Only an icon that is there reports events, and only to the owner its record names.
    if (!iconPresent) return;
    Notify r = receivers_.value(lastOwner);
    if (r) r(code);
}

int FakeMessageBoxes::show(QWidget*, const QString& text, unsigned flags, const QString& caption) {
    shown.append({text, flags, caption.isEmpty() ? QStringLiteral("Kestrel") : caption});
    // Runs before the queue is looked at, so the callback can still supply the answer.
    if (whileOpen) whileOpen();
    if (answers.isEmpty()) {
        unexpected("message box", text);
        // The low four bits of the flags choose the buttons: a yes/no box falls back to No, the
        // others to OK.
        return (flags & 0xF) == mb::kYesNo ? mb::kIdNo : mb::kIdOk;
    }
    return answers.dequeue();
}

std::optional<QString> FakeCommonDialogs::openFile(QWidget*, const QString& filter) {
    filters.append(filter);
    // A test scripts a cancelled dialog by queueing an empty optional; that returns the same value
    // as the fallback but does not fail the test.
    if (files.isEmpty()) {
        unexpected("file dialog", filter);
        return std::nullopt;
    }
    return files.dequeue();
}

QString FakeCommonDialogs::browseFolder(QWidget*, const QString& title) {
    titles.append(title);
    if (folders.isEmpty()) {
        unexpected("folder browser", title);
        return {};
    }
    return folders.dequeue();
}

std::optional<std::uint32_t> FakeCommonDialogs::chooseColour(QWidget*, std::uint32_t initial) {
    initialColours.append(initial);
    if (colours.isEmpty()) {
        unexpected("colour dialog", QString::number(initial));
        return std::nullopt;
    }
    return colours.dequeue();
}

Help::Result FakeHelp::show(QWidget*, const QString& file, unsigned command, unsigned data,
                            ViewerFailed failed) {
    calls.append({file, command, data});
    // Kept and not called here; the test calls it later to play a viewer that fails after show()
    // has returned.
    viewerFailed = std::move(failed);
    return result;
}
QString FakeHelp::document(const QString&) {
    return documentPath;
}

bool FakeFileFacts::isPlainFile(const QString& path, bool visibleOnly) {
    // The hidden set matters only when visible files are asked for; otherwise the path gets the
    // ordinary check.
    if (visibleOnly && hidden.contains(path)) return false;
    return QtFileFacts().isPlainFile(path, visibleOnly);
}

std::optional<QDateTime> FakeFileFacts::lastModified(const QString& path) {
    // Asks whether the path is listed, not whether its value is valid, so a test can also script
    // an invalid time.
    if (times.contains(path)) return times.value(path);
    return QtFileFacts().lastModified(path);
}

QImage FakeFileFacts::extractIcon(const QString& path) {
    if (icons.contains(path)) return icons.value(path);
    return QtFileFacts().extractIcon(path);
}

Platform FakePlatform::services() {
    // The pointers lead into this FakePlatform, so it must outlive whatever uses the result.
    Platform p;
    p.windows = &windows;
    p.shell = &shell;
    p.keys = &keys;
    p.tray = &tray;
    p.boxes = &boxes;
    p.dialogs = &dialogs;
    p.help = &help;
    p.files = &files;
    p.cursor = &cursor;
    p.closeRequests = &closeRequests;
    p.runningCopy = &runningCopy;
    p.shortcut = &shortcut;
    p.focus = &focus;
    p.profiles = &profiles;
    return p;
}

} // namespace kb
