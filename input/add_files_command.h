#pragma once

class FormControls;

// "Add MP4 File(s)": appends the files chosen in a multi-select file-open dialog.
void addMp4FilesCommand(FormControls& form);

// "Clear List": removes every row.
void clearListCommand(FormControls& form);
