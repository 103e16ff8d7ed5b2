#include "dialogs/colour_picker.h"

#include "app/module1.h"
#include "base/colours.h"
#include "dialogs/settings_dialog.h"
#include "platform/common_dialogs.h"
#include "platform/window_system.h"
#include "ui/accessible_button.h"
#include "ui/dialog_layout.h"
#include "ui/system_colours.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace kb {

namespace {

// What a screen reader says for a palette colour: its family and its level in tenths.
QString spokenColour(int index) {
    static const char* const kFamilies[7] = {"赤", "緑", "青", "黄", "水色", "紫", "灰色"};
    // Index 23 gives family 2 and 10 * (3 + 1), so 青 at 40%.
    return QString::fromUtf8(kFamilies[index / 10]) +
           QStringLiteral(" (明るさ %1%)").arg(10 * (index % 10 + 1));
}

} // namespace

Swatch::Swatch(std::uint32_t colour, QWidget* parent) : QFrame(parent), colour_(colour) {
    exposeAsPushButton(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(colour));
    setPalette(pal);
    // Without tracking, Qt reports moves only while a button is held, and hovering would show no
    // border.
    setMouseTracking(true);
    setBorder(false);
}

void Swatch::setBorder(bool on) {
    setFrameStyle(on ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    setLineWidth(on ? 2 : 0);
}

void Swatch::mouseMoveEvent(QMouseEvent* event) {
    emit hovered();
    event->accept();
}

void Swatch::mouseReleaseEvent(QMouseEvent* event) {
    // The pressed widget still gets the release after the pointer has left it, so dragging off a
    // swatch before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

std::uint32_t Form4::paletteColour(int index) {
    const int column = index / 10;
    // Levels run from 25 to 250 and fit one byte, so the channels never overlap. Index 23 is
    // column 2 at level 100, which gives 0x640000.
    const std::uint32_t level = 25u * static_cast<std::uint32_t>(index % 10 + 1);
    // Which of red, green and blue (low to high byte) each family lights.
    static constexpr bool kChannels[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                                             {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    std::uint32_t colour = 0;
    for (int channel = 0; channel < 3; ++channel)
        if (kChannels[column][channel]) colour |= level << (8 * channel);
    return colour;
}

Form4::Form4(Module1& app) : TrackedDialog(nullptr, kDialogFrame), app_(app) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("色選択"));
    setFont(dialogFont());
    const Twips tw(app.TwipsPerPixelX(), app.TwipsPerPixelY());
    setFixedSize(tw.size(7530, 4590));
    setMouseTracking(true);

    for (int i = 0; i < kSwatches; ++i) {
        auto* s = new Swatch(paletteColour(i), this);
        s->setObjectName(QStringLiteral("Pic_clr%1").arg(i));
        // A column is one family, shades running downwards: swatch 23 sits at 60 + 1080 * 2 = 2220
        // and 60 + 420 * 3 = 1320 twips.
        tw.place(s, 60 + 1080 * (i / 10), 60 + 420 * (i % 10), 915, 315);
        s->setAccessibleName(spokenColour(i));
        s->setAccessibleDescription(toQColor(s->colour()).name());
        connect(s, &Swatch::hovered, this, [s] { s->setBorder(true); });
        connect(s, &Swatch::clicked, this, [this, i] { Pic_clr_Click(i); });
        Pic_clr[i] = s;
    }
    Command1 = tw.add<QPushButton>(this, QStringLiteral("Command1"), {60, 4260, 5295, 315},
                                   QStringLiteral("その他の色(&O)..."));
    Command2 = tw.add<QPushButton>(this, QStringLiteral("Command2"), {5400, 4260, 2115, 315},
                                   QStringLiteral("キャンセル(&C)"));
    // Push buttons in a dialog are auto-default, which would let Enter press one of these.
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });

    app.platform().windows->setIdentity(this, QStringLiteral("Form4"), true);
    // Centred in the area that panels leave free; without a screen the position is not set.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
}

void Form4::mouseMoveEvent(QMouseEvent* event) {
    // Only the picker's own background reports here: the swatches take their own moves.
    if (!childAt(event->position().toPoint()))
        for (Swatch* s : Pic_clr)
            s->setBorder(false);
    event->accept();
}

void Form4::takeColour(std::uint32_t colour) {
    // With no settings dialog in existence the colour is dropped.
    if (Form3* editor = app_.existingForm3()) editor->setPicture1BackColor(colour);
}

void Form4::Pic_clr_Click(int index) {
    takeColour(Pic_clr[index]->colour());
    accept();
}

void Form4::Command1_Click() {
    // The colour dialog starts from black at every opening; a cancel keeps the sample as it was
    // rather than turning the button black.
    if (auto colour = app_.platform().dialogs->chooseColour(this, 0)) takeColour(*colour);
    // Reached after a cancel as well, so the picker closes with an accepted result either way.
    accept();
}

} // namespace kb
