#include "errors/labelled_command.h"

#include "errors/error_report.h"
#include "errors/failure.h"

LabelledCommand::LabelledCommand(Dialogs& dialogs, const QString& procedure)
    : dialogs_(dialogs), location_(commandLocation(procedure)) {}

void LabelledCommand::report(const std::exception& failure, int label) {
    const auto* ours = dynamic_cast<const Failure*>(&failure);
    const QString description = ours ? ours->description() : QString::fromUtf8(failure.what());
    // A failure inside the report itself is not caught here: it leaves the command.
    ErrorReport(dialogs_, description, location_, label);
}
