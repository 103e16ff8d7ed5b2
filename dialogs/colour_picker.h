#pragma once

#include "ui/tracked_window.h"

#include <QFrame>
#include <array>
#include <cstdint>

class QPushButton;

namespace kb {

class Module1;

// One swatch of the palette: a colour and a border that shows where the pointer is.
class Swatch : public QFrame {
    Q_OBJECT
public:
    Swatch(std::uint32_t colour, QWidget* parent);
    std::uint32_t colour() const { return colour_; }
    bool border() const { return frameShape() != QFrame::NoFrame; }
    void setBorder(bool on);

signals:
    void hovered();
    void clicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::uint32_t colour_;
};

// The colour picker: 70 swatches in seven families of ten shades, and the full colour dialog.
// The chosen colour goes straight into the settings dialog's colour sample.
class Form4 : public TrackedDialog {
    Q_OBJECT
public:
    static constexpr int kSwatches = 70;
    explicit Form4(Module1& app);

    // The palette colour (0xBBGGRR) of swatch i: column i / 10 picks the family, row i % 10
    // the level 25 (r + 1).
    static std::uint32_t paletteColour(int index);

    void Pic_clr_Click(int index);
    void Command1_Click(); // other colours

    std::array<Swatch*, kSwatches> Pic_clr{}; // the palette, family by family
    QPushButton* Command1 = nullptr;          // "その他の色": the full colour dialog
    QPushButton* Command2 = nullptr;          // "キャンセル"

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void takeColour(std::uint32_t colour);
    Module1& app_;
};

} // namespace kb
