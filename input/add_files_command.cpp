/*
 * Implements the Add and Clear List commands of the main window, each through a LabelledCommand,
 * so a failing statement is reported with its label and the command goes on. The file dialog's
 * answer is reshaped into a folder followed by names, then joined back into full paths that are
 * appended to the input list one by one.
 */
#include "input/add_files_command.h"

#include <QDir>
#include <QFileInfo>

#include "app/dialogs.h"
#include "app/form_controls.h"
#include "errors/labelled_command.h"
#include "input/input_list.h"
#include "input/paths.h"

namespace {

// The dialog's answer as one path, or as a folder followed by the names chosen in it.
QStringList selectionParts(const QStringList& chosen) {
    // A single choice stays a full path. Several become the folder of the first choice followed by
    // every chosen name: {"/m/x.mp4","/m/y.mp4"} gives {"/m","x.mp4","y.mp4"}.
    if (chosen.size() == 1) {
        return chosen;
    }
    const QString folder = QDir::toNativeSeparators(QFileInfo(chosen.first()).path());
    QStringList parts{folder};
    for (const QString& path : chosen) {
        parts.append(QFileInfo(path).fileName());
    }
    return parts;
}

}  // namespace

void addMp4FilesCommand(FormControls& form) {
    Dialogs& dialogs = form.dialogs();
    LabelledCommand command(dialogs, QStringLiteral("PushButton1_Click"));
    QStringList chosen;
    command.run(108, [&] {
        chosen = dialogs.openFiles(
            QStringLiteral("Add File(s) - Use Ctrl & Shift to select multiple files"),
            QStringLiteral("MP4 Files (*.mp4)"));
    });
    // Cancelling the dialog leaves the list empty and ends the command.
    if (command.guard(110, [&] { return chosen.isEmpty(); })) {
        return;
    }
    QStringList parts;
    command.run(112, [&] { parts = selectionParts(chosen); });
    // The last index of parts: 0 means one full path, and above 0 means a folder followed by
    // names.
    const auto highest = [&] { return parts.size() - 1; };
    if (command.branch(114, [&] { return highest() == 0; })) {
        QString path;
        command.run(116, [&] { path = parts.at(0); });
        command.run(118, [&] { form.inputList().append(path); });
        return;
    }
    if (command.branch(120, [&] { return highest() > 0; })) {
        // Index 0 is the folder, so names run from 1 through highest() inclusive. A root folder
        // keeps its separator, so "C:\" joined with "x.mp4" gives "C:\\x.mp4", which the repair
        // turns into "C:\x.mp4".
        for (qsizetype i = 1; i <= highest(); ++i) {
            QString path;
            command.run(128, [&] { path = joinFolderAndName(parts.at(0), parts.at(i)); });
            command.run(130, [&] { path = repairRootSeparator(path); });
            command.run(132, [&] { form.inputList().append(path); });
        }
    }
}

// A failure while clearing is reported with label 100.
void clearListCommand(FormControls& form) {
    LabelledCommand command(form.dialogs(), QStringLiteral("PushButton3_Click"));
    command.run(100, [&] { form.inputList().clear(); });
}
