#pragma once

#include <QString>

#include <cstdint>

namespace kb {

class Module1;

constexpr int kVkControl = 0x11;
// F1 is 112: the stored function key n is this plus n.
constexpr int kVkBeforeF1 = 111;

// The stored combination ("UseCtrlKey", "Key", "FunctionKey") as the watcher and the
// desktop's shortcut both take it, read afresh each time: a value that is no number reads as 0,
// a letter that is no character as key code 0.
struct HotkeySetting {
    std::int16_t useCtrl = 0;
    QString key;
    int keyCode = 0;
    std::int16_t functionKey = 0;
};
HotkeySetting ReadHotkeySetting(Module1& app);

} // namespace kb
