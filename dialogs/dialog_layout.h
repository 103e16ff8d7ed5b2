#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kb {

class Module1;

// Dialog layouts are designed in twips; this places them at the screen's twips per pixel.
class Twips {
public:
    explicit Twips(const Module1& app);
    int x(int twips) const;
    int y(int twips) const;
    QRect rect(int left, int top, int width, int height) const;
    QSize size(int width, int height) const;
    void place(QWidget* widget, int left, int top, int width, int height) const;

private:
    int perPixelX_;
    int perPixelY_;
};

// The dialogs' proportional face, 9 point, falling back to the IPA faces where the Windows
// Japanese faces are not installed.
QFont dialogFont();
// The fixed-pitch face of the hotkey box, 9 point.
QFont fixedPitchFont();

// A caption label: plain text (an ampersand marks the access key only when a buddy is set),
// top-aligned like the original layout.
QLabel* captionLabel(QWidget* parent, const QString& name, const QString& text,
                     Qt::Alignment horizontal = Qt::AlignLeft);

} // namespace kb
