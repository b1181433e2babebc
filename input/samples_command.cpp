/*
 * Runs the Load Sample Files command. It appends every file of the program's Samples folder to the
 * input list, offers to open that folder in the system's file browser, then selects interval 1.
 * Each step is a labelled statement, so a failing one is reported and the rest still run.
 */
#include "input/samples_command.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/app_title.h"
#include "app/dialogs.h"
#include "app/form_controls.h"
#include "app/program_files.h"
#include "errors/labelled_command.h"
#include "input/input_list.h"
#include "input/paths.h"
#include "input/walker.h"

void loadSampleFilesCommand(FormControls& form) {
    Dialogs& dialogs = form.dialogs();
    LabelledCommand command(dialogs, QStringLiteral("PushButton5_Click"));
    const QString samples = programFile(form.programDirectory(), QStringLiteral("Samples"));
    QStringList names;
    command.run(100, [&] {
        // A missing Samples folder is no failure: it just holds no file.
        if (QFileInfo::exists(samples)) {
            names = AddFolder::FindFiles(samples, QStringLiteral("*.*"));
        }
    });
    // Each name is joined to the Samples folder and appended as its own statement, so one failing
    // append does not stop the others.
    for (const QString& name : std::as_const(names)) {
        command.run(104, [&] { form.inputList().append(joinFolderAndName(samples, name)); });
    }
    // If asking itself fails, the test counts as held and the folder is opened.
    if (command.branch(106, [&] {
            return dialogs.askYesNo(
                QStringLiteral("Would you like this software to open the folder where these "
                               "sample files are stored (so that you can view them before "
                               "working with them)?"),
                applicationTitle());
        })) {
        command.run(108, [&] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(samples + QDir::separator()));
        });
    }
    // This shares label 108 with opening the folder, so a report from either statement names the
    // same line.
    command.run(108, [&] { form.selectInterval(1); });
}
