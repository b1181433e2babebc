/*
 * Builds the dialogs and the main window and runs load(). It then either answers a start-up check
 * or shows the window and enters the event loop.
 */
#include <QApplication>

#include "app/form1.h"
#include "app/qt_dialogs.h"
#include "app/startup_check.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QtDialogs dialogs;
    Form1 form(dialogs, QCoreApplication::applicationDirPath());
    // The owner is set before load() so that any box raised during start-up is parented to the
    // window.
    dialogs.setOwner(&form);
    form.load();
    if (StartupCheckRequested()) {
        return ReportStartup(form);
    }
    form.show();
    return application.exec();
}
