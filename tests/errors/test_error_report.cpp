/*
 * Checks how a Failure is turned into a report and what a command does afterwards.
 * errorReportMessage builds the text from the description, the location from commandLocation and a
 * label, and ErrorReport shows it as a warning box. LabelledCommand runs each labelled statement,
 * shows a report for a Failure and lets the command go on; run, branch and guard each give their
 * own answer after a failure. ScriptedDialogs records every box shown, and VERIFY_DIALOGS checks
 * that exactly the scripted boxes appeared.
 */
#include <QtTest>

#include "errors/error_report.h"
#include "errors/failure.h"
#include "errors/labelled_command.h"
#include "scripted_dialogs.h"

using Kind = ScriptedDialogs::Kind;

namespace {

// Throws from a called function, so the tests see a Failure that unwinds out of a nested call and
// not only out of the lambda.
void failWith(const QString& description) {
    throw Failure(description);
}

// A called procedure that fails half-way: what ran before the failure stays done.
void appendThenFail(QStringList& trace) {
    trace << QStringLiteral("called");
    failWith(QStringLiteral("Path not found"));
    // Never reached; the trace check shows that work done before the throw is kept and work after
    // it is skipped.
    trace << QStringLiteral("never");
}

}  // namespace

class ErrorReportTest : public QObject {
    Q_OBJECT

private slots:
    // The location ends in a space so that "at line N" can follow it directly. The two bare
    // carriage returns after the label produce an empty third line. Splitting on CRLF first and
    // then on each lone CR gives four lines: description, location with label, empty, support
    // request.
    void messageHasFourLinesWithTheLabel() {
        const QString location = commandLocation(QStringLiteral("PushButton6_Click"));
        QCOMPARE(location, QStringLiteral("in Tarvic11/7/2013.Form1.PushButton6_Click "));
        const QString message = errorReportMessage(QStringLiteral("Permission denied"), location,
                                                   104, QStringLiteral("help@example.org"));
        QCOMPARE(message, QStringLiteral("Permission denied\r\n"
                                         "in Tarvic11/7/2013.Form1.PushButton6_Click at line 104"
                                         "\r\r"
                                         "Please email screenshot of this message to "
                                         "help@example.org"));
        // As the box shows it: carriage returns break lines.
        const QStringList lines = QString(message)
                                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                      .split(u'\r')
                                      .join(u'\n')
                                      .split(u'\n');
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(2).isEmpty());
    }

    // Constructing ErrorReport shows the box at once; the text must end with the address compiled
    // in through the support address macro.
    void reportIsAWarningNamingTheSupportAddress() {
        ScriptedDialogs dialogs;
        dialogs.expectWarning();
        ErrorReport(dialogs, QStringLiteral("Disk full"), commandLocation(QStringLiteral("X")),
                    120);
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("Application Error"));
        QVERIFY(dialogs.shown.first().text.endsWith(QStringLiteral(CORVANE_SUPPORT_EMAIL)));
    }

    void failingStatementsReportAndTheCommandGoesOn() {
        ScriptedDialogs dialogs;
        // Two warnings are scripted because two of the four statements fail.
        dialogs.expectWarning().expectWarning();
        LabelledCommand command(dialogs, QStringLiteral("PushButton1_Click"));
        QStringList trace;
        int value = 1;
        // run returns false when its statement threw and true when it completed.
        QVERIFY(!command.run(100, [&] {
            value = [] {
                failWith(QStringLiteral("first"));
                return 5;
            }();
        }));
        QCOMPARE(value, 1);  // a value being computed is not stored
        QVERIFY(command.run(102, [&] { trace << QStringLiteral("102"); }));
        QVERIFY(!command.run(104, [&] { appendThenFail(trace); }));
        QVERIFY(command.run(106, [&] { trace << QStringLiteral("106"); }));
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(trace, (QStringList{"102", "called", "106"}));
        const QStringList texts = dialogs.texts(Kind::Warning);
        // Each report carries the label of the statement that failed, in the order the failures
        // happened.
        QVERIFY(texts.at(0).startsWith(
            QStringLiteral("first\r\nin Tarvic11/7/2013.Form1.PushButton1_Click at line 100\r\r")));
        QVERIFY(texts.at(1).startsWith(QStringLiteral(
            "Path not found\r\nin Tarvic11/7/2013.Form1.PushButton1_Click at line 104\r\r")));
    }

    // When its test throws, branch answers true, so a block if runs its then-side, while guard
    // answers false, so a one-line if skips its action.
    void testsThatFailResumeByTheirKind_data() {
        QTest::addColumn<bool>("blockBranch");
        QTest::addColumn<bool>("held");
        QTest::newRow("block if: the then-side runs") << true << true;
        QTest::newRow("one-line if: the action is not taken") << false << false;
    }

    void testsThatFailResumeByTheirKind() {
        QFETCH(bool, blockBranch);
        QFETCH(bool, held);
        ScriptedDialogs dialogs;
        dialogs.expectWarning();
        LabelledCommand command(dialogs, QStringLiteral("PushButton4_Click"));
        const auto failingTest = []() -> bool { throw Failure(QStringLiteral("no test")); };
        // Each row calls only one of the two, so a single warning is scripted.
        QCOMPARE(blockBranch ? command.branch(124, failingTest) : command.guard(102, failingTest),
                 held);
        VERIFY_DIALOGS(dialogs);
        // Tests that do not fail give their own answer.
        QVERIFY(command.branch(1, [] { return false; }) == false);
        QVERIFY(command.guard(1, [] { return true; }) == true);
    }

    // The warning box itself throws, so the Failure escapes run instead of being reported a second
    // time.
    void failureInsideTheReportLeavesTheCommand() {
        ScriptedDialogs dialogs;
        dialogs.expectFailure(Kind::Warning, QStringLiteral("no box"));
        LabelledCommand command(dialogs, QStringLiteral("PushButton2_Click"));
        QVERIFY_THROWS_EXCEPTION(Failure,
                                 command.run(100, [] { throw Failure(QStringLiteral("x")); }));
        VERIFY_DIALOGS(dialogs);
    }

    // No dialog is scripted, so any box shown for CommandAbandoned would fail VERIFY_DIALOGS; run
    // lets it propagate to the caller.
    void abandonedCommandsAreNotReported() {
        ScriptedDialogs dialogs;
        LabelledCommand command(dialogs, QStringLiteral("PushButton2_Click"));
        bool unwound = false;
        try {
            command.run(192, [] { throw CommandAbandoned{}; });
        } catch (const CommandAbandoned&) {
            unwound = true;
        }
        QVERIFY(unwound);
        VERIFY_DIALOGS(dialogs);
    }
};

QTEST_GUILESS_MAIN(ErrorReportTest)
#include "test_error_report.moc"
