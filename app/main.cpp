#include <QApplication>

#include "app/form1.h"
#include "app/qt_dialogs.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QtDialogs dialogs;
    Form1 form(dialogs, QCoreApplication::applicationDirPath());
    dialogs.setOwner(&form);
    form.load();
    form.show();
    return application.exec();
}
