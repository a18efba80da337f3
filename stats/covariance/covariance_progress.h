// The status line of a long step of the covariance engine: the step's
// text followed by "i of n" and the share still to come, as every long
// computation of the workstation reports it.
#pragma once

#include <chrono>
#include <string>

class CovarProgress {
public:
    // Nothing is shown when `shown` is false.
    CovarProgress(bool shown, const char* text, int count);
    // Clears the line it showed, so that no finished step stays on it.
    ~CovarProgress();
    CovarProgress(const CovarProgress&) = delete;
    CovarProgress& operator=(const CovarProgress&) = delete;

    // Step i (from 0) begins: shown at the first step, then at most every
    // half second.
    void Step(int i);

private:
    bool shown_;
    bool any_ = false;
    std::string text_;
    int count_;
    std::chrono::steady_clock::time_point last_{};
};
