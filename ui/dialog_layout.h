#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

class QLabel;
class QWidget;

namespace kb {

// Dialog layouts are designed in twips; this places them at the screen's twips per pixel.
class Twips {
public:
    Twips(int twipsPerPixelX, int twipsPerPixelY);
    int x(int twips) const;
    int y(int twips) const;
    QRect rect(int left, int top, int width, int height) const;
    QSize size(int width, int height) const;
    void place(QWidget* widget, int left, int top, int width, int height) const;

    // A new control W(args..., parent) named `name` at a place given in twips.
    template <typename W, typename... Args>
    W* add(QWidget* parent, const QString& name, QRect twips, Args&&... args) const {
        auto* w = new W(std::forward<Args>(args)..., parent);
        w->setObjectName(name);
        place(w, twips.x(), twips.y(), twips.width(), twips.height());
        return w;
    }

private:
    int perPixelX_;
    int perPixelY_;
};

// A title bar with a close box and neither minimise nor maximise box.
constexpr Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

// The dialogs' proportional face, 9 point, falling back to the IPA faces where the Windows
// Japanese faces are not installed.
QFont dialogFont();
// The fixed-pitch face of the hotkey box, 9 point.
QFont fixedPitchFont();

// A caption label: plain text (an ampersand marks the access key only when a buddy is set),
// top-aligned like the original layout.
QLabel* captionLabel(const Twips& tw, QWidget* parent, const QString& name, QRect twips,
                     const QString& text, Qt::Alignment horizontal = Qt::AlignLeft);

} // namespace kb
