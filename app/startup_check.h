#pragma once

class Form1;

// Set in the environment, this variable makes the program report what its start-up found
// beside it and end instead of showing the window: a check that an installed copy is whole.
inline constexpr const char* kStartupCheckVariable = "CORVANE_STARTUP_CHECK";

bool StartupCheckRequested();

// Prints the program folder, the splash picture shown, whether the hand cursor loaded and how
// many sample files lie beside the program; returns the program's exit code.
int ReportStartup(const Form1& form);
