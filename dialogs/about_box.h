#pragma once

#include "../core/lazy_window.h"

namespace kb {

class Module1;

class Form6 : public TrackedDialog {
    Q_OBJECT
public:
    explicit Form6(Module1& app);

private:
    Module1& app_;
};

} // namespace kb
