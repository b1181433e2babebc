/*
 * Turns the folder dialog's choice into a native path and puts it into the output folder box,
 * adding a separator only where the path lacks one.
 */
#include "settings/folder_picker.h"

#include <QDir>

#include "app/dialogs.h"
#include "app/form_controls.h"
#include "errors/labelled_command.h"

QString PickFolder(Dialogs& dialogs, const QString& prompt) {
    const QString folder = dialogs.pickFolder(prompt);
    return folder.isEmpty() ? folder : QDir::toNativeSeparators(folder);
}

void chooseOutputFolderCommand(FormControls& form) {
    LabelledCommand command(form.dialogs(), QStringLiteral("PushButton6_Click"));
    QString path;
    command.run(
        100, [&] { path = PickFolder(form.dialogs(), QStringLiteral("Please select folder:")); });
    if (command.guard(102, [&] { return path.isEmpty(); })) {
        return;
    }
    // A root such as "C:\" already ends with the separator and goes in unchanged.
    if (command.branch(104, [&] { return !path.endsWith(QDir::separator()); })) {
        command.run(106, [&] { form.setOutputFolderText(path + QDir::separator()); });
        return;
    }
    command.run(108, [&] { form.setOutputFolderText(path); });
}
