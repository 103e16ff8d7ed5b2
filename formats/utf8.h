#pragma once

#include <QByteArrayView>

namespace kb {

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing past U+10FFFF, no sequence cut short at the end. Every text the program
// takes as UTF-8 from outside (the store, a skin's information, a dropped name, a desktop
// entry) is judged by this one rule, so that they never disagree about the same bytes.
bool isUtf8(QByteArrayView bytes);

} // namespace kb
