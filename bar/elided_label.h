#pragma once

#include <QLabel>

namespace kb {

// A plain-text label that cuts a text too long for it with an ellipsis (at its end, or in its
// middle for paths, whose both ends say most) and keeps the whole text for its callers.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(Qt::TextElideMode mode, QWidget* parent);
    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    Qt::TextElideMode mode_;
    QString full_;
};

} // namespace kb
