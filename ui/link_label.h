#pragma once

#include <QLabel>

namespace kb {

// A label that acts as a link: cyan, blue while a mouse button is held on it, and a click
// with the primary button (pressed and released over it) reports `clicked`.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, QWidget* parent);
    static QColor idleColour() { return QColor(0, 255, 255); }
    static QColor heldColour() { return QColor(0, 0, 255); }
    QColor colour() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setColour(const QColor& colour);
    Qt::MouseButtons held_;
};

} // namespace kb
