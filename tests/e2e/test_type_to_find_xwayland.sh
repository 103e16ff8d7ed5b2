#!/usr/bin/env bash
# Type to find as on X11, with the bar an X11 client of Xwayland on a GNOME Wayland session.
# e2e window managers: icewm
KB_E2E_XWAYLAND=1 exec bash "$(dirname "$0")/test_type_to_find.sh"
