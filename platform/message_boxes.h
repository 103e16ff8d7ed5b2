#pragma once

#include <QString>

class QWidget;

namespace kb {

// Message box flags and answers, with the values the program's texts were written against.
namespace mb {
constexpr unsigned kOk = 0x0;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconInformation = 0x40;
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;
} // namespace mb

// A modal message box over `owner`: `text` shown as plain text, the buttons and icon named by
// `flags`, `caption` in the title bar (the program's title "Kestrel" when empty). The first
// button is the default. Returns the answer (kIdOk, kIdYes, kIdNo). A Yes/No box is left only
// through one of its two buttons: Escape and the close box do nothing there.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int show(QWidget* owner, const QString& text, unsigned flags,
                     const QString& caption = QString()) = 0;
};

} // namespace kb
