// Leaves no temporary piece behind when the engine is stopped by a signal.
#pragma once

namespace corvane::engine {

// SIGTERM, SIGINT and SIGHUP remove the registered temporary files and end the process with
// 128 + the signal's number. SIGPIPE is ignored so a closed stdout cannot kill us mid-piece.
void installInterruptCleanup();

// Records a temporary file that a signal must remove and returns its slot, or -1 when all
// slots are taken (two pieces are open at most). Call with signals held.
int registerTemporary(const char* path);
// Forgets the file in `slot` (-1 is ignored). Call with signals held.
void forgetTemporary(int slot);

void holdSignals();
void releaseSignals();

// Runs `action` (say, renaming a registered file and forgetting it) so that no signal falls
// between its steps.
template <typename Action>
auto withSignalsHeld(Action&& action) -> decltype(action()) {
    holdSignals();
    struct Release {
        ~Release() { releaseSignals(); }
    } release;
    return action();
}

}  // namespace corvane::engine
