#include "split/batch_run.h"

#include "app/form_controls.h"

void batchSplitCommand(FormControls&) {}
