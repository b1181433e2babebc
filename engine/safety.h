// Leaves no temporary piece behind when the engine is stopped by a signal.
#pragma once

namespace corvane::engine {

// SIGTERM, SIGINT and SIGHUP remove the registered temporary file and end the process with
// 128 + the signal's number. SIGPIPE is ignored so a closed stdout cannot kill us mid-piece.
void installInterruptCleanup();

// Registers the temporary file that a signal must remove; nullptr clears it. Signals are
// held off while the record changes, so the handler never sees half a path.
void registerTemporary(const char* path);

void holdSignals();
void releaseSignals();

// Runs `action` (say, renaming the registered file and clearing the record) so that no
// signal falls between its steps.
template <typename Action>
auto withSignalsHeld(Action&& action) -> decltype(action()) {
    holdSignals();
    struct Release {
        ~Release() { releaseSignals(); }
    } release;
    return action();
}

}  // namespace corvane::engine
