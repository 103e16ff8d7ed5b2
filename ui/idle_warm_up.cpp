#include "ui/idle_warm_up.h"

#include "ui/ui_fonts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTimer>

namespace kb {

IdleWarmUp::IdleWarmUp(std::vector<Step> steps, QObject* parent)
    : QObject(parent), steps_(std::move(steps)) {}

void IdleWarmUp::start() {
    if (started_) return;
    started_ = true;
    if (!finished()) QTimer::singleShot(0, this, &IdleWarmUp::runNext);
}

void IdleWarmUp::runNext() {
    if (finished()) return;
    steps_[next_++]();
    if (!finished()) QTimer::singleShot(0, this, &IdleWarmUp::runNext);
}

namespace {

// One character of each script the windows' texts and a user's names mix (Latin, digits and
// signs, kana of both widths, kanji): the first use pays for matching each face once per
// script, whatever the text, and measuring it is enough for that.
const QString kSample = QStringLiteral("K0 (&:) アあ設ｱ？");

IdleWarmUp::Step measureText(const QFont& font) {
    return [font] { QFontMetricsF(font).horizontalAdvance(kSample); };
}

} // namespace

std::vector<IdleWarmUp::Step> firstUseSteps() {
    std::vector<IdleWarmUp::Step> steps;
    for (const QFont& font :
         {QApplication::font(), proportionalGothic(9), proportionalGothic(9, true),
          proportionalGothic(12, true), proportionalGothic(14.25)})
        steps.push_back(measureText(font));
    return steps;
}

} // namespace kb
