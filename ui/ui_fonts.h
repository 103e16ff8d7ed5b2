#pragma once

#include <QFont>

namespace kb {

// The Japanese faces the windows are laid out for, falling back to faces of the same metrics
// where the Windows ones are not installed (the IPA fonts on Debian).
// "ＭＳ Ｐゴシック": proportional.
QFont proportionalGothic(double points, bool bold = false);
// "ＭＳ ゴシック": fixed pitch.
QFont fixedGothic(double points, bool bold = false);
// What windows and controls use when they name no face of their own ("MS UI Gothic" 9 point).
QFont defaultUiFont();

} // namespace kb
