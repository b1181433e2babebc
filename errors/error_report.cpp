/*
 * Builds the text of a command's error report from a description, the command's location and a
 * statement label, and shows it in a warning box through Dialogs; commandLocation gives the
 * location part.
 */
#include "errors/error_report.h"

#include "app/dialogs.h"

QString commandLocation(const QString& procedure) {
    return QStringLiteral("in Tarvic11/7/2013.Form1.") + procedure + u' ';
}

QString errorReportMessage(const QString& description, const QString& location, int label,
                           const QString& supportAddress) {
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") +
           QString::number(label) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") + supportAddress;
}

void ErrorReport(Dialogs& dialogs, const QString& description, const QString& location, int label) {
    dialogs.warningBox(errorReportMessage(description, location, label),
                       QString::fromUtf16(kErrorReportTitle));
}
