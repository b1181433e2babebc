#pragma once

#include <QString>

class Dialogs;
class FormControls;

// The folder picker: the chosen folder's native path (a root keeps its separator, any other
// folder has none at its end), or empty on cancel.
QString PickFolder(Dialogs& dialogs, const QString& prompt);

// The "..." button: picks the output folder and puts it into Text2 with a trailing separator.
void chooseOutputFolderCommand(FormControls& form);
