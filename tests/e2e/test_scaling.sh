#!/usr/bin/env bash
# The bar on scaled screens (QT_SCALE_FACTOR 1, 1.5 and 2), read pixel by pixel: the coloured
# buttons' frames end where the buttons end, with no sliver of their colour outside; at 2 the
# whole bar is the bar at 1 with every pixel doubled; at 1.5 the stripes of the menu button's
# picture keep one width. About 3 seconds.
source "$(dirname "$0")/lib.sh"

kb_e2e_start 1280x800
# Button 1 red, button 2 green; the page button is red of its own. The bar at 100, 100 pixels
# at scale 1 (1500 twips), so each scale puts it at 100 times the scale.
kb_store_set Settings 窓X 1500 Settings 窓Y 1500 Page1 BtnColor1 255 Page1 BtnColor2 65280

# px F N: N pixels of the bar at scale F, in device pixels (half up, as the painting rounds).
px() { awk -v f="$1" -v n="$2" 'BEGIN { printf "%d", int(f * n + 0.5) }'; }
# colour_at IMAGE X Y: the colour of one pixel of a saved picture.
colour_at() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | kb_txt_colour; }
# column IMAGE X TOP BOTTOM: the grey levels down one column, one a line.
column() {
    convert "$1" -crop "1x$(($4 - $3))+$2+$3" -colorspace gray -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*gray(\([0-9.]*\).*/\1/p'
}
# runs: the lengths of the runs of dark levels (below 100) in a column, one a line.
runs() { awk '{ if ($1 < 100) n++; else if (n) { print n; n = 0 } } END { if (n) print n }'; }

for f in 1 1.5 2; do
    QT_SCALE_FACTOR=$f kb_start_bar
    if ! bar=$(kb_wait_window Form1 15); then
        kb_check "the bar maps at scale $f" false
        continue
    fi
    sleep 0.3 # the first paint
    shot=$KB_E2E_DIR/bar-$f.png
    import -silent -window "$bar" "$shot"
    kb_check "at scale $f the bar is $(px $f 400) x $(px $f 20)" \
        [ "$(kb_window_size "$bar")" = "$(px $f 400) $(px $f 20)" ]
    # Button 1 covers 24..32 across and 4..16 down; the page button 348..356.
    for b in "button 1:24" "the page button:348"; do
        name=${b%%:*} left=${b##*:}
        mid=$(px $f $((left + 4)))
        below=$(px $f 17) right=$(px $f $((left + 9)))
        kb_check "at scale $f $name is red inside" [ "$(colour_at "$shot" "$mid" "$(px $f 10)")" = FF0000 ]
        kb_check "... its bottom edge is its frame" [ "$(colour_at "$shot" "$mid" $((below - 1)))" != FF0000 ]
        kb_check "... no red below it" [ "$(colour_at "$shot" "$mid" "$below")" != FF0000 ]
        if [ "$name" = "the page button" ]; then
            kb_check "... its right edge is its frame" [ "$(colour_at "$shot" $((right - 1)) "$(px $f 10)")" != FF0000 ]
            kb_check "... no red right of it" [ "$(colour_at "$shot" "$right" "$(px $f 10)")" != FF0000 ]
        fi
    done
    # The menu button's picture (4..17 across and down): its stripes, down its middle column.
    widths=$(column "$shot" "$(px $f 11)" "$(px $f 6)" "$(px $f 16)" | runs | sort -u | tr '\n' ' ')
    kb_check "at scale $f the menu picture's three stripes are one width ($widths)" \
        [ "$(column "$shot" "$(px $f 11)" "$(px $f 6)" "$(px $f 16)" | runs | wc -l)" = 3 -a "$(wc -w <<<"$widths")" = 1 ]
    kb_stop_bar
done
if [ -s "$KB_E2E_DIR/bar-1.png" ] && [ -s "$KB_E2E_DIR/bar-2.png" ]; then
    convert "$KB_E2E_DIR/bar-2.png" -sample 50% "$KB_E2E_DIR/bar-2-halved.png"
    kb_check "at scale 2 the bar is the bar at 1, every pixel doubled" \
        [ "$(compare -metric AE "$KB_E2E_DIR/bar-1.png" "$KB_E2E_DIR/bar-2-halved.png" null: 2>&1)" = 0 ]
fi
kb_finish
