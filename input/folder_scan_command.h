#pragma once

class FormControls;

// "Add All MP4 File(s) In Folder": appends every file of a folder tree with a typed extension.
void addAllFilesInFolderCommand(FormControls& form);
