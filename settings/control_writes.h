#pragma once

#include <functional>

class Dialogs;

// Store writes that controls make by themselves (a pick in the drop-down, a keystroke, a tick)
// stand outside any command: a failing one is told in a box, once until a write succeeds again.
class ControlWrites {
public:
    explicit ControlWrites(Dialogs& dialogs) : dialogs_(dialogs) {}

    void run(const std::function<void()>& write);

private:
    Dialogs& dialogs_;
    bool failureTold_ = false;
};
