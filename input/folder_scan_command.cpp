#include "input/folder_scan_command.h"

#include "app/form_controls.h"

void addAllFilesInFolderCommand(FormControls&) {}
