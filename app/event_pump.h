#pragma once

#include "app/form_controls.h"

// Handles pending window events from inside a long command; unwinds the command with
// CommandAbandoned when the window was closed meanwhile.
void PumpEvents(const FormControls& form);
