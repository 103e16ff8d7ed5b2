#pragma once

#include <QObject>

#include <cstddef>
#include <functional>
#include <vector>

namespace kb {

// Runs a list of short steps one at a time, each from a zero timer, so that whatever else
// the event loop has to do (a paint, a click, a key) comes between two steps. Nothing runs
// before start(); once the last step has run, no timer is left.
class IdleWarmUp : public QObject {
public:
    using Step = std::function<void()>;
    explicit IdleWarmUp(std::vector<Step> steps, QObject* parent = nullptr);

    // Later calls do nothing.
    void start();
    bool started() const { return started_; }
    bool finished() const { return next_ >= steps_.size(); }
    std::size_t stepsRun() const { return next_; }

private:
    void runNext();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool started_ = false;
};

// What the first tip and the first settings dialog of a run would otherwise pay for while the
// user waits: each face they use matched against the installed fonts, with its fallbacks for
// each script. (The one fixed-pitch box of the settings dialog is left to its first opening:
// its face holds 2 MB of the program's memory and costs that opening only a few
// milliseconds.)
std::vector<IdleWarmUp::Step> firstUseSteps();

} // namespace kb
