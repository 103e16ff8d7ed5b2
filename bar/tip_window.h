#pragma once

#include "../core/lazy_window.h"

namespace kb {

class Module1;

// The tip shown below the pointer over a configured launch button.
class frmTTP : public TrackedWidget {
    Q_OBJECT
public:
    explicit frmTTP(Module1& app);

private:
    Module1& app_;
};

} // namespace kb
