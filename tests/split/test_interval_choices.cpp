/*
 * Checks the interval table, the reading of typed numbers in a given locale, 32-bit
 * multiplication, and ResolveInterval, which turns a chosen caption into seconds. ResolveInterval
 * asks through ScriptedDialogs when the caption needs a number and reports failures through a
 * LabelledCommand. The ResolveInterval tests pass one qint32 to every call, as a run does across
 * its files. Reports are checked by the number after "at line". The test uses QTEST_GUILESS_MAIN,
 * so it needs no display.
 */
#include <QtTest>

#include "errors/failure.h"
#include "errors/labelled_command.h"
#include "scripted_dialogs.h"
#include "split/interval_choices.h"

using Kind = ScriptedDialogs::Kind;

namespace {

// Returns the caption of row index; the table stores UTF-16 text.
QString caption(int index) {
    return QString::fromUtf16(IntervalChoices()[index].caption);
}

// The labels of the error reports shown, in order.
QList<int> reportedLabels(const ScriptedDialogs& dialogs) {
    QList<int> labels;
    // Only a number followed directly by \r counts; any other warning gives 0.
    static const QRegularExpression atLine(QStringLiteral("at line (\\d+)\r"));
    for (const QString& text : dialogs.texts(Kind::Warning)) {
        labels << atLine.match(text).captured(1).toInt();
    }
    return labels;
}

}  // namespace

class IntervalChoicesTest : public QObject {
    Q_OBJECT

private slots:
    // The table has fifteen rows with fixed first and last captions, and each caption must be
    // "Split " followed by its own search text.
    void tableHasEachSearchTextInItsOwnCaptionOnly() {
        const auto choices = IntervalChoices();
        QCOMPARE(choices.size(), std::size_t(15));
        QCOMPARE(caption(0), QStringLiteral("Split every 1 second"));
        QCOMPARE(caption(14), QStringLiteral("Split every x hours"));
        for (std::size_t row = 0; row < choices.size(); ++row) {
            const QString search = QString::fromUtf16(choices[row].searchText);
            QCOMPARE(QStringLiteral("Split ") + search, QString::fromUtf16(choices[row].caption));
            // The first match in table order decides, so no earlier row may match this caption.
            for (std::size_t earlier = 0; earlier < row; ++earlier) {
                QVERIFY2(!QString::fromUtf16(choices[row].caption)
                              .contains(QString::fromUtf16(choices[earlier].searchText)),
                         qPrintable(caption(int(row))));
            }
        }
    }

    // Rounding is half to even: 2.5 gives 2 and 3.5 gives 4. In de_DE, "1.234,6" reads as 1234.6
    // and gives 1235. Blanks and group separators are accepted, and 2147483647.4 rounds down into
    // range.
    void wholeNumbersInTheUsersLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "en_US"
                               << "30" << 30;
        QTest::newRow("blanks around") << "en_US"
                                       << "  12 " << 12;
        QTest::newRow("grouping") << "en_US"
                                  << "1,234" << 1234;
        QTest::newRow("half to even, down") << "en_US"
                                            << "2.5" << 2;
        QTest::newRow("half to even, up") << "en_US"
                                          << "3.5" << 4;
        QTest::newRow("fraction") << "en_US"
                                  << "2.6" << 3;
        QTest::newRow("negative") << "en_US"
                                  << "-5" << -5;
        QTest::newRow("zero") << "en_US"
                              << "0" << 0;
        QTest::newRow("largest") << "en_US"
                                 << "2147483647" << 2147483647;
        QTest::newRow("smallest") << "en_US"
                                  << "-2147483648" << int(-2147483648LL);
        QTest::newRow("rounds into range") << "en_US"
                                           << "2147483647.4" << 2147483647;
        QTest::newRow("German decimal comma") << "de_DE"
                                              << "2,5" << 2;
        QTest::newRow("German grouping") << "de_DE"
                                         << "1.234,6" << 1235;
    }

    void wholeNumbersInTheUsersLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(toWholeNumber(text, QLocale(locale)), expected);
    }

    // Empty or blank text, the cancel case, must say "No number"; text with letters must say "not
    // a number"; and anything that rounds outside 32 bits, such as 2147483647.5 or 1e12, must say
    // "Overflow".
    void textThatIsNoWholeNumberFails_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("says");
        QTest::newRow("empty (cancel)") << ""
                                        << "No number";
        QTest::newRow("blanks") << "   "
                                << "No number";
        QTest::newRow("letters") << "ten"
                                 << "not a number";
        QTest::newRow("number and text") << "10s"
                                         << "not a number";
        QTest::newRow("not a number") << "nan"
                                      << "not a number";
        QTest::newRow("too large") << "2147483648"
                                   << "Overflow";
        QTest::newRow("too small") << "-2147483649"
                                   << "Overflow";
        QTest::newRow("huge") << "1e12"
                              << "Overflow";
        QTest::newRow("rounds out of range") << "2147483647.5"
                                             << "Overflow";
    }

    void textThatIsNoWholeNumberFails() {
        QFETCH(QString, text);
        QFETCH(QString, says);
        // Failure is caught here so that its description can be checked; reaching QFAIL means
        // nothing was thrown.
        try {
            toWholeNumber(text, QLocale(QStringLiteral("en_US")));
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QVERIFY2(failure.description().contains(says), qPrintable(failure.description()));
        }
    }

    // 35791394 × 60 = 2147483640 fits under 2147483647, but 35791395 × 60 = 2147483700 does not.
    // Likewise 596523 × 3600 fits as a negative, and 596524 × 3600 = 2147486400 overflows.
    void multiplicationStaysIn32Bits() {
        QCOMPARE(multiplyWholeNumber(35791394, 60), 2147483640);
        QCOMPARE(multiplyWholeNumber(-596523, 3600), -2147482800);
        QVERIFY_THROWS_EXCEPTION(Failure, multiplyWholeNumber(35791395, 60));
        QVERIFY_THROWS_EXCEPTION(Failure, multiplyWholeNumber(596524, 3600));
    }

    // -1 marks rows 4, 11 and 14, which ask for a number, so they get no row here.
    void fixedEntriesGiveTheirSeconds_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("seconds");
        const int seconds[] = {1, 5, 10, 30, -1, 60, 300, 600, 900, 1200, 1800, -1, 3600, 7200, -1};
        for (int index = 0; index < 15; ++index) {
            if (seconds[index] > 0) {
                QTest::newRow(qPrintable(caption(index))) << index << seconds[index];
            }
        }
    }

    // interval starts at 77 so that a fixed entry is seen to overwrite it, and no dialog may
    // appear.
    void fixedEntriesGiveTheirSeconds() {
        QFETCH(int, index);
        QFETCH(int, seconds);
        ScriptedDialogs dialogs;
        LabelledCommand command(dialogs, QStringLiteral("PushButton2_Click"));
        qint32 interval = 77;
        ResolveInterval(command, dialogs, caption(index), interval);
        QCOMPARE(interval, seconds);
        VERIFY_DIALOGS(dialogs);
    }

    // Files of one run in turn: each answer applies to its file, failures keep what the
    // resume rules give, and the value carries over from the file before.
    void askingEntriesOverARun_data() {
        // Rows use entry 4 for seconds, 11 for minutes and 14 for hours.
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("answers");  // one per file
        QTest::addColumn<QList<int>>("seconds");   // one per file
        QTest::addColumn<QStringList>("labels");   // per file: the labels reported
        QTest::newRow("seconds answered")
            << 4 << QStringList{"7", "-5", "0"} << QList<int>{7, -5, 0} << QStringList{"", "", ""};
        QTest::newRow("seconds cancelled first")
            << 4 << QStringList{""} << QList<int>{0} << QStringList{"142"};
        QTest::newRow("seconds cancelled second")
            << 4 << QStringList{"7", ""} << QList<int>{7, 7} << QStringList{"", "142"};
        QTest::newRow("minutes") << 11 << QStringList{"3", "2.5"} << QList<int>{180, 120}
                                 << QStringList{"", ""};
        QTest::newRow("minutes, then letters")
            << 11 << QStringList{"2", "abc"} << QList<int>{120, 7200} << QStringList{"", "170"};
        QTest::newRow("minutes overflow")
            << 11 << QStringList{"35791395"} << QList<int>{35791395} << QStringList{"172"};
        QTest::newRow("minutes out of range, then too large to multiply")
            << 11 << QStringList{"35791394", "9999999999"} << QList<int>{2147483640, 2147483640}
            << QStringList{"", "170 172"};
        QTest::newRow("hours") << 14 << QStringList{"2", "596523"} << QList<int>{7200, 2147482800}
                               << QStringList{"", ""};
        QTest::newRow("hours overflow")
            << 14 << QStringList{"596524"} << QList<int>{596524} << QStringList{"184"};
        // A failed answer keeps the value, which is multiplied again.
        QTest::newRow("hours cancelled") << 14 << QStringList{"1", ""}
                                         << QList<int>{3600, 3600 * 3600} << QStringList{"", "184"};
    }

    // One interval passes through every call, so a failed answer keeps the previous value. For
    // minutes "2" then "abc": 120, then the report, and the kept 120 times 60 gives 7200. For
    // "35791394" then "9999999999": 2147483640, then 170 for the answer and 172 when the kept
    // value overflows, and the value stays 2147483640.
    void askingEntriesOverARun() {
        QFETCH(int, index);
        QFETCH(QStringList, answers);
        QFETCH(QList<int>, seconds);
        QFETCH(QStringList, labels);
        ScriptedDialogs dialogs;
        LabelledCommand command(dialogs, QStringLiteral("PushButton2_Click"));
        qint32 interval = 0;
        const QLocale english(QStringLiteral("en_US"));
        QList<int> expectedLabels;
        for (qsizetype file = 0; file < answers.size(); ++file) {
            dialogs.expectInput(answers.at(file));
            // A labels entry lists one file's reports, separated by spaces; an empty entry expects
            // none.
            for (const QString& label : labels.at(file).split(u' ', Qt::SkipEmptyParts)) {
                dialogs.expectWarning();
                expectedLabels << label.toInt();
            }
            ResolveInterval(command, dialogs, caption(index), interval, english);
            QCOMPARE(interval, seconds.at(file));
        }
        VERIFY_DIALOGS(dialogs);
        QCOMPARE(reportedLabels(dialogs), expectedLabels);
        const QStringList prompts = dialogs.texts(Kind::InputBox);
        QCOMPARE(prompts.size(), answers.size());
        // Every prompt must carry the program's title and no extra text.
        for (const ScriptedDialogs::Shown& shown : dialogs.shown) {
            if (shown.kind == Kind::InputBox) {
                QCOMPARE(shown.title, QStringLiteral("Corvane"));
                QVERIFY(shown.extra.isEmpty());
            }
        }
        const QString expectedPrompt = index == 4    ? QStringLiteral("Enter seconds: ")
                                       : index == 11 ? QStringLiteral("Enter minutes: ")
                                                     : QStringLiteral("Enter hours: ");
        QCOMPARE(prompts.first(), expectedPrompt);
    }

    // An empty caption, meaning no selection, must leave both 0 and 45 unchanged and show no
    // dialog.
    void noSelectionLeavesTheValue() {
        ScriptedDialogs dialogs;
        LabelledCommand command(dialogs, QStringLiteral("PushButton2_Click"));
        qint32 interval = 0;
        ResolveInterval(command, dialogs, QString(), interval);
        QCOMPARE(interval, 0);
        interval = 45;
        ResolveInterval(command, dialogs, QString(), interval);
        QCOMPARE(interval, 45);
        VERIFY_DIALOGS(dialogs);
    }
};

QTEST_GUILESS_MAIN(IntervalChoicesTest)
#include "test_interval_choices.moc"
