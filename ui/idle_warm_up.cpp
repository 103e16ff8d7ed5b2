#include "ui/idle_warm_up.h"

#include "ui/ui_fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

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

// Latin, digits, kana of both widths and kanji, as the windows' own texts and a user's
// names mix them.
const QString kSample = QStringLiteral("Kestrelbar 0123/45 (&C) : アプリケーション名 ﾌｧｲﾙ "
                                       "設定 最終更新日 閉じる 変更された部分を保存しますか？");

// The window system's usual backing store format, so that the glyphs cached are the ones a
// window draws with.
QImage canvas(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

IdleWarmUp::Step drawText(const QFont& font) {
    return [font] {
        QImage image = canvas(QSize(600, 40));
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(QPointF(2, 30), kSample);
    };
}

template <typename W> IdleWarmUp::Step paintControl(std::function<void(W*)> setUp = {}) {
    return [setUp] {
        auto control = std::make_unique<W>();
        if (setUp) setUp(control.get());
        control->resize(control->sizeHint().expandedTo(QSize(120, 24)));
        QImage image = canvas(control->size());
        control->render(&image);
    };
}

} // namespace

std::vector<IdleWarmUp::Step> firstUseSteps() {
    std::vector<IdleWarmUp::Step> steps;
    for (const QFont& font :
         {QApplication::font(), proportionalGothic(9), proportionalGothic(9, true),
          proportionalGothic(12, true), proportionalGothic(14.25), fixedGothic(9)})
        steps.push_back(drawText(font));
    steps.push_back(paintControl<QPushButton>([](QPushButton* b) { b->setText(kSample); }));
    steps.push_back(paintControl<QLineEdit>([](QLineEdit* e) { e->setText(kSample); }));
    steps.push_back(paintControl<QPlainTextEdit>([](QPlainTextEdit* e) {
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setPlainText(kSample);
    }));
    steps.push_back(paintControl<QGroupBox>([](QGroupBox* g) { g->setTitle(kSample); }));
    steps.push_back(paintControl<QCheckBox>([](QCheckBox* c) { c->setText(kSample); }));
    steps.push_back(paintControl<QComboBox>([](QComboBox* c) { c->addItem(kSample); }));
    return steps;
}

} // namespace kb
