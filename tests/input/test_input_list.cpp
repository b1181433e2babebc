/*
 * Tests the input list and the commands that fill and empty it. PushButton1 opens a file dialog
 * filtered to MP4 files and appends the chosen paths in the dialog's order; a failing dialog is
 * reported with label 108. PushButton3 clears the list, and Delete with any modifier or a
 * double-click removes the selected row. Rows are plain paths, duplicates are allowed, and
 * InputList::text throws Failure for a row that does not exist.
 */
#include <QtTest>

#include <QPushButton>

#include "app/form1.h"
#include "errors/failure.h"
#include "input/input_list_view.h"
#include "scripted_dialogs.h"
#include "test_environment.h"

using Kind = ScriptedDialogs::Kind;

class InputListTest : public QObject {
    Q_OBJECT

    QTemporaryDir programDir_;
    TempConfigHome home_;

    // Setting the current index selects the row, so Delete has a row to act on.
    static void selectRow(Form1& form, int row) {
        form.ListView1->setCurrentIndex(form.ListView1->model()->index(row, 0));
    }

private slots:
    void addMp4FilesAppendsWhatTheDialogReturns_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("rows");
        // A cancelled dialog returns no paths and nothing is appended.
        QTest::newRow("cancel") << QStringList{} << QStringList{};
        QTest::newRow("one file") << QStringList{"/videos/a b.mp4"}
                                  << QStringList{"/videos/a b.mp4"};
        QTest::newRow("three files, in the dialog's order")
            << QStringList{"/v/c.mp4", "/v/a.mp4", "/v/b.MP4"}
            << QStringList{"/v/c.mp4", "/v/a.mp4", "/v/b.MP4"};
        QTest::newRow("files in the root")
            << QStringList{"/a.mp4", "/b.mp4"} << QStringList{"/a.mp4", "/b.mp4"};
        QTest::newRow("one file in the root") << QStringList{"/a.mp4"} << QStringList{"/a.mp4"};
        // Non-ASCII paths pass through unchanged.
        QTest::newRow("non-ASCII names") << QStringList{"/Видео/ä.mp4", "/Видео/日本.mp4"}
                                         << QStringList{"/Видео/ä.mp4", "/Видео/日本.mp4"};
    }

    void addMp4FilesAppendsWhatTheDialogReturns() {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, rows);
        ScriptedDialogs dialogs;
        dialogs.expectOpenFiles(chosen);
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.inputList().append(QStringLiteral("/earlier.mp4"));
        form.PushButton1->click();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown.first().title,
                 QStringLiteral("Add File(s) - Use Ctrl & Shift to select multiple files"));
        QCOMPARE(dialogs.shown.first().extra, QStringLiteral("MP4 Files (*.mp4)"));
        // The chosen paths follow the row added earlier; the list is appended to, never replaced.
        QCOMPARE(form.inputList().paths(), QStringList{"/earlier.mp4"} + rows);
    }

    void addingAListedFileGivesASecondRow() {
        ScriptedDialogs dialogs;
        // Two dialog uses with the same file give two equal rows, because rows are not checked for
        // duplicates.
        dialogs.expectOpenFiles({"/v/a.mp4"}).expectOpenFiles({"/v/a.mp4"});
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.PushButton1->click();
        form.PushButton1->click();
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(form.inputList().paths(), (QStringList{"/v/a.mp4", "/v/a.mp4"}));
    }

    // The dialog's Failure becomes a warning labelled 108, and no row is added.
    void aDialogThatFailsIsReportedAt108() {
        ScriptedDialogs dialogs;
        dialogs.expectFailure(Kind::OpenFiles, QStringLiteral("Too many files.")).expectWarning();
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.PushButton1->click();
        VERIFY_DIALOGS(dialogs);
        QVERIFY(dialogs.texts(Kind::Warning)
                    .first()
                    .contains(QStringLiteral("PushButton1_Click at line 108")));
        QCOMPARE(form.inputList().count(), 0);
    }

    void deleteRemovesTheSelectedRowWithAnyModifier_data() {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Delete") << int(Qt::NoModifier);
        QTest::newRow("Shift+Delete") << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Delete") << int(Qt::ControlModifier);
        QTest::newRow("Alt+Delete") << int(Qt::AltModifier);
    }

    // The view is not shown here; key clicks go to the widget directly.
    void deleteRemovesTheSelectedRowWithAnyModifier() {
        QFETCH(int, modifiers);
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.inputList().append(QStringList{"/a.mp4", "/b.mp4", "/c.mp4"});
        selectRow(form, 1);
        QTest::keyClick(form.ListView1, Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.inputList().paths(), (QStringList{"/a.mp4", "/c.mp4"}));
        VERIFY_DIALOGS(dialogs);
    }

    // With no row selected, Delete, a double-click near the bottom of the viewport and Backspace
    // all leave both rows in place.
    void removalWithoutASelectionDoesNothing() {
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.inputList().append(QStringList{"/a.mp4", "/b.mp4"});
        form.ListView1->clearSelection();
        QTest::keyClick(form.ListView1, Qt::Key_Delete);
        QTest::mouseDClick(form.ListView1->viewport(), Qt::LeftButton, {},
                           QPoint(5, form.ListView1->viewport()->height() - 3));
        QTest::keyClick(form.ListView1, Qt::Key_Backspace);
        QCOMPARE(form.inputList().count(), 2);
        VERIFY_DIALOGS(dialogs);
    }

    void doubleClickRemovesTheRow() {
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.inputList().append(QStringList{"/a.mp4", "/b.mp4", "/c.mp4"});
        // visualRect gives the second row's area, so both clicks land on that row.
        const QRect second = form.ListView1->visualRect(form.ListView1->model()->index(1, 0));
        // The first click of a double-click selects the row, the double-click removes it.
        QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(form.ListView1->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(form.inputList().paths(), (QStringList{"/a.mp4", "/c.mp4"}));
    }

    void clearListEmptiesTheList() {
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.PushButton3->click();  // already empty: nothing happens
        form.inputList().append(QStringList{"/a.mp4", "/a.mp4"});
        form.PushButton3->click();
        QCOMPARE(form.inputList().count(), 0);
        VERIFY_DIALOGS(dialogs);
    }

    // processEvents lets the view lay out all 100000 rows before it scrolls. Deleting the last
    // one, index 99999, must leave 99999 rows, with row 99998 still holding its own path.
    void aHundredThousandRowsStayInOrderAndRemovable() {
        ScriptedDialogs dialogs;
        Form1 form(dialogs, programDir_.path());
        form.load();
        form.show();
        for (int i = 0; i < 100000; ++i) {
            form.inputList().append(QStringLiteral("/clips/%1.mp4").arg(i));
        }
        QCoreApplication::processEvents();
        form.ListView1->scrollToBottom();
        QCOMPARE(form.ListView1->model()->rowCount(), 100000);
        selectRow(form, 99999);
        QTest::keyClick(form.ListView1, Qt::Key_Delete);
        QCOMPARE(form.inputList().count(), 99999);
        QCOMPARE(form.inputList().text(99998), QStringLiteral("/clips/99998.mp4"));
    }

    // Works on an InputList without a form: index 1, one past the end, and -1 both throw Failure.
    void readingARowThatIsGoneFails() {
        InputList list;
        list.append(QStringLiteral("/a.mp4"));
        QCOMPARE(list.text(0), QStringLiteral("/a.mp4"));
        QVERIFY_THROWS_EXCEPTION(Failure, list.text(1));
        QVERIFY_THROWS_EXCEPTION(Failure, list.text(-1));
    }
};

QTEST_MAIN(InputListTest)
#include "test_input_list.moc"
