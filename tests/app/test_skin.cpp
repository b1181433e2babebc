/*
 * Checks that a skin file decides the colour of the main window and its two frames. A Form1 loaded
 * from a program folder holding an x/o.cjs entry is compared with one loaded from an empty folder.
 * With a real, visible skin file the backgrounds take the palette's button colour, and otherwise
 * white. Either way the listed controls keep the same palette colours in both forms. A draw of 0.5
 * keeps the site visit out of both loads.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/form1.h"
#include "input/input_list_view.h"
#include "scripted_dialogs.h"
#include "test_environment.h"

namespace {

QColor buttonFace() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

QColor background(const QWidget* widget) {
    return widget->palette().color(QPalette::Active, QPalette::Window);
}

// The controls a skin leaves alone, and the colours they show.
QList<QWidget*> untouchedControls(Form1& form) {
    return {form.ListView1,   form.ListView1->viewport(), form.ProgressBar1, form.Combo1,
            form.Text2,       form.PushButton1,           form.PushButton2,  form.PushButton3,
            form.PushButton4, form.PushButton5,           form.PushButton6};
}

// Reads six roles from the Active group in a fixed order, so the lists of two widgets compare item
// by item.
QList<QColor> colours(const QWidget* widget) {
    QList<QColor> shown;
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::Text,
                      QPalette::ButtonText, QPalette::WindowText}) {
        shown.append(widget->palette().color(QPalette::Active, role));
    }
    return shown;
}

}  // namespace

class SkinTest : public QObject {
    Q_OBJECT

private slots:
    // An entry ending in '/' is made as a folder and one ending in '@' as a symbolic link without
    // the '@'. The rows expect the name to match regardless of case, and a leading dot hides the
    // file.
    void theSkinFileDecides_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("skinned");
        QTest::newRow("no skin folder") << QString() << false;
        QTest::newRow("skin file") << "x/o.cjs" << true;
        QTest::newRow("skin file in capitals") << "x/O.CJS" << true;
        QTest::newRow("hidden skin file") << "x/.o.cjs" << false;
        QTest::newRow("a folder of that name") << "x/o.cjs/" << false;
        QTest::newRow("a dangling link of that name") << "x/o.cjs@" << false;
    }

    void theSkinFileDecides() {
        QFETCH(QString, entry);
        QFETCH(bool, skinned);
        QTemporaryDir programDir;
        if (entry.endsWith('/')) {
            QVERIFY(QDir().mkpath(programDir.filePath(entry)));
        } else if (entry.endsWith('@')) {
            QVERIFY(QDir().mkpath(programDir.filePath("x")));
            // The link points at "gone", which is never created, so it dangles.
            QVERIFY(
                QFile::link(programDir.filePath("gone"), programDir.filePath(entry.chopped(1))));
        } else if (!entry.isEmpty()) {
            writeFile(programDir.filePath(entry), "whatever the skin holds");
        }
        QTemporaryDir plainDir;
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 plain(dialogs, plainDir.path());
        plain.setSiteVisitRandom([] { return 0.5; });
        plain.load();
        Form1 form(dialogs, programDir.path());
        form.setSiteVisitRandom([] { return 0.5; });
        form.load();
        // The button colour must differ from white, or the skinned and plain rows would expect the
        // same colour.
        QVERIFY(buttonFace() != QColor(Qt::white));

        const QColor expected = skinned ? buttonFace() : QColor(Qt::white);
        QCOMPARE(background(&form), expected);
        QCOMPARE(background(form.Frame1), expected);
        QCOMPARE(background(form.Frame2), expected);
        // Without autofill the palette's Window colour is not painted, so the shot below could not
        // show it.
        QVERIFY(form.autoFillBackground() && form.Frame1->autoFillBackground() &&
                form.Frame2->autoFillBackground());
        const QList<QWidget*> controls = untouchedControls(form);
        const QList<QWidget*> plainControls = untouchedControls(plain);
        // Both lists come from untouchedControls, so index i names the same control in each form.
        for (qsizetype i = 0; i < controls.size(); ++i) {
            QCOMPARE(colours(controls[i]), colours(plainControls[i]));
        }
        // The window as shown: the frame's empty corner takes the colour.
        form.show();
        // Waits until the window is on screen so that grab shows what was actually painted.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        QCOMPARE(shot.pixelColor(2, 2), expected);
        VERIFY_DIALOGS(dialogs);
    }
};

QTEST_MAIN(SkinTest)
#include "test_skin.moc"
