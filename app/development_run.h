#pragma once

// The name of the environment variable that marks a development run: set to anything but
// empty or "0", the program shortens its start-up waits.
inline constexpr const char* kDevelopmentRunVariable = "CORVANE_DEVELOPMENT_RUN";

// True for a development run of the program, false for the installed program as users start
// it.
bool InDevelopmentEnvironment();
