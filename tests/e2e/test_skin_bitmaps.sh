#!/usr/bin/env bash
# A skin's background stored top-down (a negative height, as many editors write it) shows on
# the bar as the same picture stored bottom-up does.
source "$(dirname "$0")/lib.sh"
kb_e2e_start

# kb_back.bmp, 400 x 20 at 24 bits, navy; the height negative for rows from the top down.
write_back() { # write_back FILE HEIGHT-SIGN
    python3 - "$1" "$2" <<'PY'
import struct, sys
w, h = 400, 20
data = bytes([128, 0, 0]) * w * h  # blue, green, red
head = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, w, int(sys.argv[2]) * h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(sys.argv[1], 'wb').write(head + info + data)
PY
}

for layout in top-down bottom-up; do
    skin=$KB_E2E_DIR/skin-$layout
    mkdir -p "$skin"
    if [ "$layout" = top-down ]; then write_back "$skin/kb_back.bmp" -1; else write_back "$skin/kb_back.bmp" 1; fi
    kb_store_set Settings Folder "$skin/" Settings 窓X 1500 Settings 窓Y 1500
    kb_start_bar
    if bar=$(kb_wait_window Form1 15); then
        read -r bx by <<<"$(kb_window_pos "$bar")"
        # The background between the menu button and launch button 1.
        shows_navy() { [ "$(kb_pixel $((bx + 21)) $((by + 10)))" = 000080 ]; }
        kb_check "$layout background shows" kb_wait_for 5 shows_navy
    else
        kb_check "the bar maps ($layout)" false
    fi
    kb_stop_bar
done

kb_finish
