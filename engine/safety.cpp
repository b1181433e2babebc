#include "engine/safety.h"

#include <unistd.h>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace corvane::engine {

namespace {

char g_temporary[4096];
volatile sig_atomic_t g_hasTemporary = 0;

extern "C" void onInterrupt(int signal) {
    if (g_hasTemporary)
        ::unlink(g_temporary);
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

void registerTemporary(const char* path) {
    withSignalsHeld([&] {
        if (path && std::strlen(path) < sizeof g_temporary) {
            std::strcpy(g_temporary, path);
            g_hasTemporary = 1;
        } else {
            g_hasTemporary = 0;
        }
    });
}

}  // namespace corvane::engine
