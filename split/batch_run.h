#pragma once

class FormControls;

// "Start Splitting": splits every listed file into pieces in the output folder.
void batchSplitCommand(FormControls& form);
