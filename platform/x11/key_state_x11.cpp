#include "platform/x11/key_state_x11.h"

#include "platform/x11/connection_x11.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>

namespace kb {

namespace {

// The keys of one tick are answered from one look at the keyboard: one read of the events,
// and at most one round trip for all.
constexpr qint64 kSameTickNs = 2'000'000;

bool fresh(const QElapsedTimer& age) {
    return age.isValid() && age.nsecsElapsed() <= kSameTickNs;
}

struct EventKinds {
    int xiOpcode, xkbEventBase;
};

Bool isKeyboardEvent(Display*, XEvent* ev, XPointer arg) {
    const auto* kinds = reinterpret_cast<const EventKinds*>(arg);
    if (ev->type == GenericEvent)
        return kinds->xiOpcode && ev->xcookie.extension == kinds->xiOpcode &&
               (ev->xcookie.evtype == XI_RawKeyPress || ev->xcookie.evtype == XI_RawKeyRelease);
    return ev->type == MappingNotify || (kinds->xkbEventBase && ev->type == kinds->xkbEventBase);
}

} // namespace

X11KeyState::X11KeyState() = default;

X11KeyState::~X11KeyState() {
    QObject::disconnect(beforeSleep_);
}

std::int16_t X11KeyState::asyncKeyState(int virtualKey) {
    return transitions_.answer(virtualKey, isDown(virtualKey));
}

Display* X11KeyState::display() {
    Display* d = x11Display();
    if (d && !started_) start(d);
    return d;
}

bool X11KeyState::onKeyDown(std::function<void()> pressed) {
    onPressed_ = std::move(pressed);
    // Without X11 no key ever goes down, so a watcher may sleep for good: there is never a
    // call to make.
    if (!display()) return true;
    return rawEvents_;
}

bool X11KeyState::mayBeDown(int vk) {
    Display* d = display();
    if (!d || vk <= 0 || vk > 0xFE) return false;
    if (!rawEvents_) return true;
    // Whatever came in since the last look, so that a key pressed just now answers true.
    drainEvents(d, false);
    const std::vector<unsigned char>& codes = keycodesFor(vk);
    return std::any_of(codes.begin(), codes.end(),
                       [&](unsigned char c) { return pressed_.isDown(c); });
}

void X11KeyState::start(Display* d) {
    started_ = true;
    // The first look at the keys comes while the splash is being mapped: what Qt has queued
    // (the map) goes out first, so that the window manager works on it during our round trips.
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        XFlush(x11->display());
    // With the keyboard extension in use, a new layout is announced by its own events rather
    // than the core MappingNotify.
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(d, &opcode, &xkbEventBase_, &error, &major, &minor)) {
        const unsigned long mask = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(d, XkbUseCoreKbd, mask, mask);
    } else {
        xkbEventBase_ = 0;
    }
    // Raw events reach every client that selects them, also while another client grabs the
    // keyboard, and selecting them takes nothing from the focused program (2.0 sent them to
    // the grabbing client only).
    major = 2;
    minor = 1;
    if (XQueryExtension(d, "XInputExtension", &xiOpcode_, &event, &error) &&
        XIQueryVersion(d, &major, &minor) == Success && (major > 2 || minor >= 1)) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(d, DefaultRootWindow(d), &mask, 1);
        rawEvents_ = true;
        // The keys already down when the events start to come.
        pressed_.reconcile(snapshot(d));
        // Events are also read while nobody asks, so that they never pile up in the server
        // while the watcher is stopped.
        notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(d), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            if (Display* display = x11Display()) drainEvents(display, true);
        });
        // Any reply read on this connection (a keymap, a server time) may bring key events
        // into Xlib's queue, where the socket no longer shows them: look there before the
        // loop sleeps.
        if (auto* loop = QCoreApplication::instance() ? QAbstractEventDispatcher::instance(
                                                            QCoreApplication::instance()->thread())
                                                      : nullptr)
            beforeSleep_ = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, [this] {
                Display* display = x11Display();
                if (display && XQLength(display) != leftInQueue_) drainEvents(display, true);
            });
    } else {
        xiOpcode_ = 0;
    }
}

bool X11KeyState::takeEvent(Display* d, XEvent& ev) {
    // Only the keyboard's events: the window services wait for their own on this connection.
    EventKinds kinds{xiOpcode_, xkbEventBase_};
    return XCheckIfEvent(d, &ev, isKeyboardEvent, reinterpret_cast<XPointer>(&kinds));
}

void X11KeyState::drainEvents(Display* d, bool fromLoop) {
    drainAge_.start();
    // One read of the connection, without waiting; the queue is searched only when it holds
    // something.
    if (XEventsQueued(d, QueuedAfterReading) == 0) {
        leftInQueue_ = 0;
        return;
    }
    bool mappingChanged = false, keyWentDown = false;
    XEvent ev;
    while (takeEvent(d, ev)) {
        if (ev.type == GenericEvent) {
            if (!XGetEventData(d, &ev.xcookie)) continue;
            const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
            if (ev.xcookie.evtype == XI_RawKeyPress) {
                pressed_.press(raw->detail, raw->sourceid);
                keyWentDown = true;
            } else {
                pressed_.release(raw->detail, raw->sourceid);
            }
            XFreeEventData(d, &ev.xcookie);
        } else if (ev.type == MappingNotify) {
            XRefreshKeyboardMapping(&ev.xmapping);
            if (ev.xmapping.request == MappingKeyboard) mappingChanged = true;
        } else {
            XkbRefreshKeyboardMapping(reinterpret_cast<XkbMapNotifyEvent*>(&ev));
            mappingChanged = true;
        }
    }
    if (mappingChanged) {
        keycodes_.clear();
        // A new keyboard or layout: who holds what starts afresh from the server's view.
        if (rawEvents_) {
            pressed_.clear();
            keymapAge_.invalidate();
            pressed_.reconcile(snapshot(d));
        }
    }
    // Last, as the watcher may query the keys at once. A press read inside a query or
    // mayBeDown is in the table the caller looks at next: no call for it.
    leftInQueue_ = XQLength(d); // the window services' events, waiting for them
    if (fromLoop && keyWentDown && onPressed_) onPressed_();
}

const X11KeyState::Keymap& X11KeyState::snapshot(Display* d) {
    if (!fresh(keymapAge_)) {
        XQueryKeymap(d, keymap_.data());
        keymapAge_.start();
    }
    return keymap_;
}

const std::vector<unsigned char>& X11KeyState::keycodesFor(int vk) {
    auto found = keycodes_.find(vk);
    if (found != keycodes_.end()) return found->second;
    std::vector<unsigned char>& codes = keycodes_[vk];
    const std::vector<std::uint32_t> wanted = keysymsForVirtualKey(vk);
    Display* d = x11Display();
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = wanted.empty() ? nullptr
                                 : XGetKeyboardMapping(d, static_cast<KeyCode>(minCode),
                                                       maxCode - minCode + 1, &perCode);
    // The first group's two levels name what a key is; the other columns only when those
    // find nothing (a layout whose first group lacks the symbol).
    for (int pass = 0; map && pass < 2 && codes.empty(); ++pass) {
        const int from = pass == 0 ? 0 : 2;
        const int to = pass == 0 ? qMin(2, perCode) : perCode;
        for (int code = minCode; code <= maxCode; ++code)
            for (int col = from; col < to; ++col) {
                KeySym sym = map[(code - minCode) * perCode + col];
                if (sym != NoSymbol &&
                    std::find(wanted.begin(), wanted.end(), sym) != wanted.end()) {
                    codes.push_back(static_cast<unsigned char>(code));
                    break;
                }
            }
    }
    if (map) XFree(map);
    if (codes.empty())
        if (int evdev = evdevFallbackForVirtualKey(vk); evdev && evdev + 8 <= maxCode)
            codes.push_back(static_cast<unsigned char>(evdev + 8));
    return codes;
}

bool X11KeyState::isDown(int vk) {
    Display* d = display();
    if (!d || vk <= 0 || vk > 0xFE) return false;
    if (!fresh(drainAge_)) drainEvents(d, false);
    const std::vector<unsigned char>& codes = keycodesFor(vk);
    if (codes.empty()) return false;
    if (rawEvents_) {
        // Nothing held by the events' account: no need to ask the server.
        if (std::none_of(codes.begin(), codes.end(),
                         [&](unsigned char c) { return pressed_.isDown(c); }))
            return false;
        if (!fresh(keymapAge_)) pressed_.reconcile(snapshot(d));
    }
    const Keymap& keys = snapshot(d);
    return std::any_of(codes.begin(), codes.end(),
                       [&](unsigned char c) { return keys[c >> 3] & (1 << (c & 7)); });
}

} // namespace kb
