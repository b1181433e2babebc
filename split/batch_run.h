#pragma once

class FormControls;

// "Start Splitting": splits every listed file into pieces in the output folder. A click while a
// run is going is ignored.
void batchSplitCommand(FormControls& form);
