#pragma once

#include <QString>

class Dialogs;

inline constexpr char16_t kErrorReportTitle[] = u"Application Error";

// The fixed text that names a command of the main window in its error reports.
QString commandLocation(const QString& procedure);

// The report's text: description, location and label, then the request to mail a screenshot.
QString errorReportMessage(const QString& description, const QString& location, int label,
                           const QString& supportAddress = QStringLiteral(CORVANE_SUPPORT_EMAIL));

// Shows the "Application Error" warning box and returns when the user has closed it.
void ErrorReport(Dialogs& dialogs, const QString& description, const QString& location, int label);
