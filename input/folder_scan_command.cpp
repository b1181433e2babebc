/*
 * Runs the Add All Files In Folder command. It asks for an extension and stores it in the
 * settings, asks for a folder, then walks its subfolders while pumping events. Each folder's
 * matching files are appended to the input list. Every step is a labelled statement, so a failure
 * is reported and the command continues. The pointer shows an hourglass from the folder choice to
 * the end.
 */
#include "input/folder_scan_command.h"

#include <QDir>

#include "app/app_title.h"
#include "app/dialogs.h"
#include "app/event_pump.h"
#include "app/form_controls.h"
#include "errors/labelled_command.h"
#include "input/input_list.h"
#include "input/paths.h"
#include "input/walker.h"
#include "settings/folder_picker.h"
#include "settings/settings_store.h"

void addAllFilesInFolderCommand(FormControls& form) {
    Dialogs& dialogs = form.dialogs();
    LabelledCommand command(dialogs, QStringLiteral("PushButton4_Click"));
    QString extension;
    command.run(100, [&] {
        extension = dialogs.inputBox(
            QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt "
                           "files, doc for all doc files, etc.)"),
            applicationTitle(), QStringLiteral("mp4"));
    });
    // An empty answer from the input box ends the command before anything is stored.
    if (command.guard(102, [&] { return extension.isEmpty(); })) {
        return;
    }
    // The extension is saved before the folder is asked for, so it is kept even when the folder
    // dialog is cancelled.
    command.run(104, [&] { form.settings().write(Setting::Extension, extension); });
    QString picked;
    command.run(106,
                [&] { picked = PickFolder(dialogs, QStringLiteral("Please select folder:")); });
    if (command.guard(108, [&] { return picked.isEmpty(); })) {
        return;
    }
    command.run(110, [&] { form.setPointer(Pointer::Hourglass); });
    QStringList folders;
    command.run(112, [&] { folders.append(picked + QDir::separator()); });
    // The walk works on a copy that is assigned last. If the walk fails, the list still holds only
    // the picked folder, and just that folder is scanned.
    command.run(114, [&] {
        QStringList walked = folders;
        AddFolder::CollectSubfolders(walked, true, [&form] { PumpEvents(form); });
        folders = walked;
    });
    // Statements 118 to 126 build a folder's rows; a folder that cannot be listed (120) adds
    // nothing and the scan goes on with the next one.
    for (const QString& folder : std::as_const(folders)) {
        QStringList rows;
        if (!command.run(120, [&] {
                // The filter is "*." plus the typed text: "*" gives "*.*" and "mp4" gives "*.mp4".
                rows = AddFolder::FilesOfFolder(folder, QStringLiteral("*.") + extension);
            })) {
            continue;
        }
        // Rows are repaired first and then appended together, as one insertion into the model.
        command.run(128, [&] {
            for (QString& row : rows) {
                row = repairRootSeparator(row);
            }
            form.inputList().append(rows);
        });
    }
    // Failed statements are reported and passed over, so this reset is reached after the loop and
    // clears the hourglass.
    command.run(132, [&] { form.setPointer(Pointer::Default); });
}
