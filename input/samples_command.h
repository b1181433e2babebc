#pragma once

class FormControls;

// "Load Sample/Example Files": appends the program's sample clips and selects 5 seconds.
void loadSampleFilesCommand(FormControls& form);
