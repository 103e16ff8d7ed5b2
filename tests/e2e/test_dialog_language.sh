#!/usr/bin/env bash
# The standard dialogs speak Japanese, as the rest of the program does: the file dialog of
# 参照(B) and the colour dialog of その他の色 carry Qt's Japanese titles under a Japanese locale
# and under any other (C here).
# KB_SHOT_DIALOG=FILE keeps a screenshot of the file dialog.
source "$(dirname "$0")/lib.sh"
kb_e2e_start 1024x768

for locale in ja_JP.UTF-8 C.UTF-8; do
    rm -rf "$XDG_CONFIG_HOME/Kestrelbar"
    kb_store_set Settings 窓X 1500 Settings 窓Y 1500
    # Qt reads the locale from the environment; bash, which lacks it, would warn.
    { LC_ALL=$locale kb_start_bar; } 2>/dev/null
    if ! bar=$(kb_wait_window Form1 15); then
        kb_check "the bar maps ($locale)" false
        continue
    fi
    kb_click_in "$bar" 370 10 # the settings button
    if ! form3=$(kb_wait_window Form3 5); then
        kb_check "the settings dialog opens ($locale)" false
        kb_stop_bar
        continue
    fi
    kb_click_in "$form3" 226 148 # 参照(B)
    if opened=$(kb_wait_titled "開く" 5); then
        kb_check "$locale: the file dialog is titled 開く" true
        [ -n "${KB_SHOT_DIALOG:-}" ] && import -silent -window root "$KB_SHOT_DIALOG"
        xdotool key Escape
        kb_wait_gone "$opened" 5
    else
        kb_check "$locale: the file dialog is titled 開く (seen: $(xdotool getactivewindow getwindowname 2>/dev/null))" false
    fi
    kb_click_in "$form3" 110 306 # the colour sample
    if picker=$(kb_wait_window Form4 5); then
        kb_click_in "$picker" 180 294 # その他の色
        if colours=$(kb_wait_titled "色を選択" 5); then
            kb_check "$locale: the colour dialog is titled 色を選択" true
            xdotool key Escape
            kb_wait_gone "$colours" 5
        else
            kb_check "$locale: the colour dialog is titled 色を選択 (seen: $(xdotool getactivewindow getwindowname 2>/dev/null))" false
        fi
    else
        kb_check "$locale: the colour sample opens the picker" false
    fi
    kb_stop_bar
done

kb_finish
