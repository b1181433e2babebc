/*
 * Writes to standard output what start-up found around a loaded Form1, for the check run chosen by
 * the environment variable. The splash picture reads as none when there is no splash or none was
 * shown.
 */
#include "app/startup_check.h"

#include <QTextStream>

#include "app/form1.h"
#include "app/program_files.h"
#include "app/splash.h"

bool StartupCheckRequested() {
    return qEnvironmentVariableIsSet(kStartupCheckVariable);
}

int ReportStartup(const Form1& form) {
    const QString directory = form.programDirectory();
    const QString splash = form.splash() ? form.splash()->picturePath() : QString();
    const qsizetype samples =
        OrdinaryFiles(programFile(directory, QStringLiteral("Samples")), QStringLiteral("*.*"))
            .size();
    QTextStream out(stdout);
    out << "program directory: " << directory << '\n'
        << "splash picture: " << (splash.isEmpty() ? QStringLiteral("none") : splash) << '\n'
        << "hand cursor: "
        << (form.customPointerImage() ? QStringLiteral("loaded") : QStringLiteral("none")) << '\n'
        << "samples: " << samples << '\n';
    // Flushed so the whole report is out before the program ends.
    out.flush();
    return 0;
}
