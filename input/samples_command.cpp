#include "input/samples_command.h"

#include "app/form_controls.h"

void loadSampleFilesCommand(FormControls&) {}
