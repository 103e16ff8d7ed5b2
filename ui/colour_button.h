#pragma once

#include <QAbstractButton>
#include <cstdint>

namespace kb {

// A push button without caption that shows a background colour (a stored colour value: plain
// or a system colour reference). Painted here rather than through a style sheet so that
// recolouring 40 of them stays cheap.
class ColourButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColourButton(QWidget* parent = nullptr);
    void setBackColor(std::uint32_t value);
    std::uint32_t backColor() const { return value_; }
    // Whether the focus mark shows while the button has the focus: only once the keyboard is
    // used, so that a mouse user sees the bar as it always was.
    void setFocusMarkShown(bool on);
    bool focusMarkShown() const { return markShown_; }
    QSize sizeHint() const override { return {9, 13}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t value_;
    bool markShown_ = false;
};

} // namespace kb
