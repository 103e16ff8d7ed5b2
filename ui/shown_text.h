#pragma once

#include <QString>

namespace kb {

// Bounds on what a window lays out of a stored text. Laying out a line costs time that grows
// with the square of its longest stretch without a break opportunity (a word, a path, a run of
// one character), and a stored value may be a megabyte of it: past these bounds a window shows
// a part of the text with an ellipsis where the rest was left out.
constexpr qsizetype kShownLineChars = 1024;      // a one-line label or list entry
constexpr qsizetype kShownRunChars = 4096;       // an unbroken stretch in a text box
constexpr qsizetype kShownTextChars = 65536;     // a text box that only shows
constexpr qsizetype kEditableTextChars = 262144; // a text box to edit, laid out whole
constexpr qsizetype kEditableLineChars = 8192;   // a one-line box to edit

// The longest stretch of `text` in which a line cannot be broken.
qsizetype longestUnbreakable(const QString& text);

// A one-line text cut to `limit` characters: its start kept, or with `middle` both its ends.
QString shownLine(const QString& text, bool middle = false, qsizetype limit = kShownLineChars);

// A text for a box that only shows it: each line longer than `runLimit` characters whose
// stretches cannot be broken is cut, and the whole to `totalLimit` characters.
QString shownText(const QString& text, qsizetype runLimit = kShownRunChars,
                  qsizetype totalLimit = kShownTextChars);

} // namespace kb
