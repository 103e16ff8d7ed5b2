#include "ui/system_colours.h"

#include "base/colours.h"

#include <QApplication>
#include <QPalette>

namespace kb {

QColor systemColour(int index) {
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
    case 4:  // menu
    case 25: // 3D light
        return pal.color(QPalette::Button);
    case 1:  // desktop
    case 2:  // active caption
    case 13: // highlight
        return pal.color(QPalette::Highlight);
    case 14: // highlighted text
        return pal.color(QPalette::HighlightedText);
    case 5: // window
        return pal.color(QPalette::Base);
    case 6:  // window frame
    case 21: // 3D dark shadow
        return pal.color(QPalette::Shadow);
    case 7:  // menu text
    case 8:  // window text
    case 9:  // caption text
    case 18: // button text
        return pal.color(QPalette::WindowText);
    case 10: // active border
    case 11: // inactive border
    case 20: // button highlight
        return pal.color(QPalette::Light);
    case 12: // application workspace
        return pal.color(QPalette::Mid);
    case 16: // button shadow
        return pal.color(QPalette::Dark);
    case 17: // grey text
        return pal.color(QPalette::Disabled, QPalette::Text);
    case 23: // tooltip text
        return pal.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return pal.color(QPalette::ToolTipBase);
    default:
        return pal.color(QPalette::Window);
    }
}

QColor toQColor(std::uint32_t value) {
    if (value & kSystemColourFlag) return systemColour(static_cast<int>(value & 0xFF));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace kb
