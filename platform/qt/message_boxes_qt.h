/*
 * Declares the Qt form of the message boxes, one modal box per call.
 */
#pragma once

#include "platform/message_boxes.h"

namespace kb {

class QtMessageBoxes : public MessageBoxes {
public:
    int show(QWidget* owner, const QString& text, unsigned flags, const QString& caption) override;
};

} // namespace kb
