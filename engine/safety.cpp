/*
 * Keeps a fixed table of temporary file paths that SIGTERM, SIGINT or SIGHUP deletes before the
 * process exits. Callers add and remove paths with those signals blocked, so the handler never
 * sees a half-written slot. The same blocking lets a caller make a rename and its deregistration a
 * single step.
 */
#include "engine/safety.h"

#include <unistd.h>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace corvane::engine {

namespace {

constexpr int kSlots = 4;
char g_temporary[kSlots][4096];
volatile sig_atomic_t g_used[kSlots] = {};

extern "C" void onInterrupt(int signal) {
    for (int i = 0; i < kSlots; ++i) {
        if (g_used[i])
            ::unlink(g_temporary[i]);
    }
    ::_exit(128 + signal);
}

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void installInterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // Blocking all three signals while the handler runs keeps a second signal from starting it
    // again partway through its loop.
    action.sa_mask = interruptSet();
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

void holdSignals() {
    const sigset_t set = interruptSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void releaseSignals() {
    const sigset_t set = interruptSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

int registerTemporary(const char* path) {
    if (!path || std::strlen(path) >= sizeof g_temporary[0])
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (!g_used[i]) {
            // The path is copied before the flag is set, so any slot marked used holds a whole
            // path.
            std::strcpy(g_temporary[i], path);
            g_used[i] = 1;
            return i;
        }
    }
    return -1;
}

void forgetTemporary(int slot) {
    if (slot >= 0 && slot < kSlots)
        g_used[slot] = 0;
}

}  // namespace corvane::engine
