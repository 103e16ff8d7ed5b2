// Presses keys on a KWin session through its fake-input protocol, as a keyboard would: each
// evdev key code given goes down in order, then all come up in reverse. KWin offers the
// protocol only with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 (or to trusted programs).
//
//   kb_fake_keys 29 50     # Left Ctrl + M on $WAYLAND_DISPLAY
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

org_kde_kwin_fake_input* fakeInput = nullptr;

void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void globalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {global, globalRemove};

} // namespace

int main(int argc, char** argv) {
    std::vector<uint32_t> keys;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long code = std::strtol(argv[i], &end, 10);
        if (!*argv[i] || *end || code <= 0 || code > 767) {
            std::fprintf(stderr, "usage: kb_fake_keys EVDEV_CODE...\n");
            return 2;
        }
        keys.push_back(static_cast<uint32_t>(code));
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kb_fake_keys: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!fakeInput) {
        std::fprintf(stderr, "kb_fake_keys: the compositor offers no fake input\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "kb_fake_keys", "end-to-end tests");
    for (uint32_t key : keys)
        org_kde_kwin_fake_input_keyboard_key(fakeInput, key, WL_KEYBOARD_KEY_STATE_PRESSED);
    wl_display_roundtrip(display);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        org_kde_kwin_fake_input_keyboard_key(fakeInput, *it, WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_roundtrip(display);
    org_kde_kwin_fake_input_destroy(fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
