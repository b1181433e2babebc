/*
 * Tests which mouse pointer Form1 shows as the mouse moves over its controls. spot gives each
 * named place a point in window coordinates, and moveOver moves the mouse through a list of them.
 * The tests check the pointer state and the cursor the window really shows: the hand cursor from
 * HAND-M.CUR over buttons, the arrow elsewhere, and the hourglass while a command runs.
 * initTestCase copies the hand cursor into the program folder that most tests pass to Form1.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/form1.h"
#include "input/input_list_view.h"
#include "scripted_dialogs.h"
#include "test_environment.h"

// Registering Pointer lets it be used as a test data column.
Q_DECLARE_METATYPE(Pointer)

namespace {

const QString kHandCursor = QStringLiteral(CORVANE_SOURCE_DIR "/resources/program/HAND-M.CUR");

// A place on the window the mouse can move to: a control's middle, or a spot of a container
// that no control covers.
QPoint spot(Form1& form, const QString& name) {
    const auto middle = [&form](QWidget* widget) {
        return widget->mapTo(&form, widget->rect().center());
    };
    const auto bottomLeft = [&form](QWidget* frame) {
        // The point sits four pixels in from the frame's lower left corner, below the controls in
        // the frame.
        return frame->mapTo(&form, QPoint(4, frame->height() - 4));
    };
    if (name == "Form1")
        return QPoint(3, 3);
    if (name == "Frame1")
        return bottomLeft(form.Frame1);
    if (name == "Frame2")
        return bottomLeft(form.Frame2);
    if (name == "ListView1")
        return middle(form.ListView1->viewport());
    if (name == "header")
        return middle(form.ListView1->header());
    if (name == "Combo1")
        return middle(form.Combo1);
    if (name == "Text2")
        return middle(form.Text2);
    if (name == "ProgressBar1")
        return middle(form.ProgressBar1);
    // Buttons are found by their caption, so the test data names them by caption.
    for (QPushButton* button : {form.PushButton1, form.PushButton2, form.PushButton3,
                                form.PushButton4, form.PushButton5, form.PushButton6}) {
        if (button->text() == name)
            return middle(button);
    }
    // qFatal ends the run, so a misspelled name cannot pass without notice.
    qFatal("no spot named %s", qPrintable(name));
}

}  // namespace

class PointerTest : public QObject {
    Q_OBJECT

    QTemporaryDir programDir_;

    void moveOver(Form1& form, const QStringList& path) {
        for (const QString& name : path) {
            // Two moves within the control: a move to where the mouse already is is dropped.
            QTest::mouseMove(form.windowHandle(), spot(form, name) + QPoint(1, 1));
            QTest::mouseMove(form.windowHandle(), spot(form, name));
        }
    }

private slots:
    void initTestCase() { QVERIFY(QFile::copy(kHandCursor, programDir_.filePath("HAND-M.CUR"))); }

    void mouseMovesSetThePointer_data() {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<Pointer>("expected");
        QTest::newRow("a button") << QStringList{"Add MP4 File(s)"} << Pointer::Custom;
        QTest::newRow("the button in a frame") << QStringList{"..."} << Pointer::Custom;
        // Leaving a button for the window's own area restores the arrow.
        QTest::newRow("button, then the window's own area")
            << QStringList{"Add All MP4 File(s) In Folder", "Form1"} << Pointer::Default;
        // The text box, the drop-down and the progress bar keep the hand that a button set.
        QTest::newRow("button, then the text box")
            << QStringList{"Start Splitting", "Text2"} << Pointer::Custom;
        QTest::newRow("button, then the drop-down")
            << QStringList{"Clear List", "Combo1"} << Pointer::Custom;
        QTest::newRow("button, then the progress bar")
            << QStringList{"Start Splitting", "ProgressBar1"} << Pointer::Custom;
        // Moving on to the drop-down's frame then clears the hand.
        QTest::newRow("button, drop-down, then its frame")
            << QStringList{"Load Sample/Example Files", "Combo1", "Frame1"} << Pointer::Default;
        QTest::newRow("frame button, then its frame")
            << QStringList{"...", "Frame2"} << Pointer::Default;
        // The list and its header reset the pointer to default.
        QTest::newRow("button, then the list")
            << QStringList{"Add MP4 File(s)", "ListView1"} << Pointer::Default;
        QTest::newRow("button, then the list's header")
            << QStringList{"Add MP4 File(s)", "header"} << Pointer::Default;
    }

    void mouseMovesSetThePointer() {
        QFETCH(QStringList, path);
        QFETCH(Pointer, expected);
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        moveOver(form, path);
        QCOMPARE(form.pointer(), expected);
        // What the window shows: the hand with its hot spot, or the arrow.
        if (expected == Pointer::Custom) {
            // The hand is a bitmap cursor, and its hot spot must match the one stored in the
            // cursor file.
            QCOMPARE(form.cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(form.cursor().hotSpot(), QPoint(6, 0));
        } else {
            QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
        }
        VERIFY_DIALOGS(dialogs);
    }

    void movesNeverReplaceTheHourglass() {
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        form.setPointer(Pointer::Hourglass);
        // While the hourglass is set, no move changes it, whether over a button or over a place
        // that would reset it.
        moveOver(form, {"Start Splitting", "Form1", "Frame1", "ListView1", "...", "Frame2"});
        QCOMPARE(form.pointer(), Pointer::Hourglass);
        QCOMPARE(form.cursor().shape(), Qt::WaitCursor);

        // A command ending sets default; the hand returns only with the next move over a button.
        form.setPointer(Pointer::Default);
        // The text box keeps the current pointer, so it stays default.
        moveOver(form, {"Text2"});
        QCOMPARE(form.pointer(), Pointer::Default);
        moveOver(form, {"Start Splitting"});
        QCOMPARE(form.pointer(), Pointer::Custom);
    }

    void hourglassStaysWhileACommandWorks() {
        // The folder scan shows the hourglass while it walks the folders and pumps events;
        // moves over the buttons then leave it, and it ends as default.
        QTemporaryDir tree;
        writeFile(tree.filePath("a/b/clip.mp4"));
        writeFile(tree.filePath("a/c/other.mp4"));
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The input answers with the extension to look for, and the folder pick returns the
        // temporary tree.
        dialogs.expectInput("mp4").expectPickFolder(tree.path());

        std::optional<Pointer> seenDuringCommand;
        QTimer duringCommand;
        duringCommand.setSingleShot(true);
        // A zero-interval single-shot timer can only fire once the click handler pumps events,
        // which happens during the folder scan.
        connect(&duringCommand, &QTimer::timeout, this, [&] {
            moveOver(form, {"Add MP4 File(s)", "Load Sample/Example Files"});
            seenDuringCommand = form.pointer();
        });
        duringCommand.start(0);
        form.PushButton4->click();

        // The pointer read inside the scan must be the hourglass, even after moves over two
        // buttons.
        QCOMPARE(seenDuringCommand, std::optional(Pointer::Hourglass));
        // Both files are found, each in a different nested folder.
        QCOMPARE(form.inputList().count(), 2);
        QCOMPARE(form.pointer(), Pointer::Default);
        VERIFY_DIALOGS(dialogs);
    }

    void withoutACursorFileTheButtonsShowTheArrow_data() {
        QTest::addColumn<QByteArray>("cursorFile");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("not a cursor") << QByteArray("not a cursor at all");
    }

    void withoutACursorFileTheButtonsShowTheArrow() {
        QFETCH(QByteArray, cursorFile);
        QTemporaryDir plainDir;
        // A null array means no file is written at all; the second row writes text that is not a
        // cursor.
        if (!cursorFile.isNull()) {
            writeFile(plainDir.filePath("HAND-M.CUR"), cursorFile);
        }
        TempConfigHome home;
        ScriptedDialogs dialogs;
        Form1 form(dialogs, plainDir.path());
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // With no readable cursor file, no hand image is loaded.
        QVERIFY(!form.customPointerImage());

        moveOver(form, {"Add MP4 File(s)"});
        // The pointer state still becomes Custom, but the window shows the arrow because there is
        // no image.
        QCOMPARE(form.pointer(), Pointer::Custom);
        QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(PointerTest)
#include "test_pointer.moc"
