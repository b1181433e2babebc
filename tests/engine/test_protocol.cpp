// The pure parts: what the program reads from the engine, the seconds, the piece names.
#include <QTest>
#include <optional>
#include <string>

#include "engine/arguments.h"
#include "engine/progress_line.h"

using namespace corvane::engine;

// Table-driven tests of the engine's pure helpers: each *_data slot fills a table with addColumn
// and newRow, and QtTest then runs the slot of the same name once per row, reading the row through
// QFETCH.
class ProtocolTest : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the accepted form: the exact lowercase word "progress", one space, then a plain
    // decimal from 0 to 100, optionally followed by "\n" or "\r\n"; a leading blank, a suffix such
    // as "%", a sign, an out-of-range number or an int overflow all give no value.
    void progressLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("expected");  // -1: not a progress line
        QTest::newRow("plain") << "progress 37" << 37;
        QTest::newRow("zero") << "progress 0" << 0;
        QTest::newRow("hundred") << "progress 100" << 100;
        QTest::newRow("line end") << "progress 5\n" << 5;
        QTest::newRow("crlf") << "progress 5\r\n" << 5;
        QTest::newRow("over 100") << "progress 101" << -1;
        QTest::newRow("negative") << "progress -1" << -1;
        QTest::newRow("no number") << "progress " << -1;
        QTest::newRow("text after") << "progress 12%" << -1;
        QTest::newRow("other word") << "progres 12" << -1;
        QTest::newRow("leading blank") << " progress 12" << -1;
        QTest::newRow("huge") << "progress 99999999999" << -1;
        QTest::newRow("warning line") << "corvane-engine: warning: x" << -1;
    }
    void progressLine() {
        QFETCH(QString, line);
        QFETCH(int, expected);
        const std::string text = line.toStdString();
        const std::optional<int> got = parseProgressLine(text);
        // value_or(-1) turns a missing result into the table's sentinel, which works because -1
        // can never be an accepted percentage.
        QCOMPARE(got.value_or(-1), expected);
    }

    // lastMessageLine gives the last line holding anything besides blanks, without its line ending
    // or a trailing "\r"; blank lines at the end are passed over, and input with no such line
    // gives an empty result.
    void lastMessage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one line") << "corvane-engine: a.mp4: empty\n"
                                  << "corvane-engine: a.mp4: empty";
        // The later line wins even though the earlier one is a warning, so the choice is by
        // position, not by content.
        QTest::newRow("warning then failure") << "w: long piece\nfailure: disk full\n"
                                              << "failure: disk full";
        QTest::newRow("trailing blank lines") << "the reason\n\n  \r\n"
                                              << "the reason";
        QTest::newRow("crlf") << "first\r\nsecond\r\n"
                              << "second";
        QTest::newRow("no line end") << "first\nsecond"
                                     << "second";
        QTest::newRow("nothing") << ""
                                 << "";
        QTest::newRow("only blanks") << "\n \n"
                                     << "";
    }
    void lastMessage() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::string s = text.toStdString();
        QCOMPARE(QString::fromStdString(std::string(lastMessageLine(s))), expected);
    }

    // parseSeconds gives an exact fraction num/den instead of a double: den is 10 raised to the
    // number of fraction digits kept and the fraction is not reduced, so "2.5" gives 25/10 and
    // ".25" gives 25/100. Zero, negatives, commas, exponents, blanks, a lone dot and anything
    // above 2147483647 are refused.
    void seconds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("num");  // 0: refused
        QTest::addColumn<qint64>("den");
        QTest::newRow("whole") << "30" << qint64(30) << qint64(1);
        QTest::newRow("fraction") << "2.5" << qint64(25) << qint64(10);
        QTest::newRow("leading dot") << ".25" << qint64(25) << qint64(100);
        QTest::newRow("trailing dot") << "7." << qint64(7) << qint64(1);
        QTest::newRow("plus") << "+3" << qint64(3) << qint64(1);
        QTest::newRow("largest") << "2147483647" << qint64(2147483647) << qint64(1);
        // Nine fraction digits are kept, giving 1000000001/1000000000; the tenth digit, 9, is
        // dropped rather than rounded up, which would have given 1000000002.
        QTest::newRow("nanoseconds kept, finer dropped")
            << "1.0000000019" << qint64(1000000001) << qint64(1000000000);
        QTest::newRow("zero") << "0" << qint64(0) << qint64(0);
        QTest::newRow("zero fraction") << "0.000" << qint64(0) << qint64(0);
        QTest::newRow("below a nanosecond") << "0.0000000001" << qint64(0) << qint64(0);
        QTest::newRow("negative") << "-5" << qint64(0) << qint64(0);
        QTest::newRow("comma") << "2,5" << qint64(0) << qint64(0);
        QTest::newRow("text") << "ten" << qint64(0) << qint64(0);
        QTest::newRow("empty") << "" << qint64(0) << qint64(0);
        QTest::newRow("dot only") << "." << qint64(0) << qint64(0);
        QTest::newRow("two dots") << "1.2.3" << qint64(0) << qint64(0);
        QTest::newRow("exponent") << "1e3" << qint64(0) << qint64(0);
        QTest::newRow("blank") << " 5" << qint64(0) << qint64(0);
        QTest::newRow("too large") << "2147483648" << qint64(0) << qint64(0);
        // The whole part fits, but the value as a whole is above the limit, so the bound covers
        // the fraction too.
        QTest::newRow("just too large") << "2147483647.5" << qint64(0) << qint64(0);
        QTest::newRow("far too large") << "99999999999999999999999" << qint64(0) << qint64(0);
    }
    void seconds() {
        QFETCH(QString, text);
        QFETCH(qint64, num);
        QFETCH(qint64, den);
        std::string why;
        const auto got = parseSeconds(text.toStdString(), &why);
        // A num of 0 marks a row that must be refused, and a refusal must also fill why with a
        // reason.
        if (num == 0) {
            QVERIFY(!got);
            QVERIFY(!why.empty());
            return;
        }
        QVERIFY2(got, why.c_str());
        // num and den are compared separately, so an equal but reduced fraction such as 5/2 for
        // "2.5" would fail the row.
        QCOMPARE(got->num, num);
        QCOMPARE(got->den, den);
    }

    // formatSeconds writes a parsed value back in its shortest decimal form: trailing zeros of the
    // fraction go, and so does the dot when nothing is left, so "2.50" (250/100) prints as "2.5"
    // and "7.000" as "7".
    void secondsWrittenBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "30"
                               << "30";
        QTest::newRow("fraction") << "2.50"
                                  << "2.5";
        QTest::newRow("small") << "0.05"
                               << "0.05";
        QTest::newRow("zero fraction") << "7.000"
                                       << "7";
        QTest::newRow("largest") << "2147483647"
                                 << "2147483647";
    }
    void secondsWrittenBack() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto parsed = parseSeconds(text.toStdString(), nullptr);
        QVERIFY(parsed);
        QCOMPARE(QString::fromStdString(formatSeconds(*parsed)), expected);
    }

    // pieceName puts "_" and the piece number before the last extension of the file name, padding
    // the number to at least three digits and widening it past 999; dots in folder names do not
    // count, the extension's case is kept, and with no extension or a bare trailing dot ".mp4" is
    // used.
    void pieceNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two dots") << "a.b.mp4" << 1 << "a.b_001.mp4";
        QTest::newRow("second") << "a.b.mp4" << 2 << "a.b_002.mp4";
        QTest::newRow("m4a") << "clip.m4a" << 1 << "clip_001.m4a";
        QTest::newRow("no extension") << "clip" << 3 << "clip_003.mp4";
        QTest::newRow("dot in folder only") << "/x/v1.0/clip" << 1 << "/x/v1.0/clip_001.mp4";
        QTest::newRow("folder kept") << "/d/e/f.mov" << 12 << "/d/e/f_012.mov";
        QTest::newRow("past 999") << "a.mp4" << 1000 << "a_1000.mp4";
        QTest::newRow("999") << "a.mp4" << 999 << "a_999.mp4";
        QTest::newRow("trailing dot") << "clip." << 1 << "clip_001.mp4";
        QTest::newRow("leading dash") << "./-x.mp4" << 1 << "./-x_001.mp4";
        QTest::newRow("spaces and quotes")
            << "/t/my \"best\" clip.MP4" << 1 << "/t/my \"best\" clip_001.MP4";
        QTest::newRow("non-ASCII") << "/t/été.mp4" << 1 << "/t/été_001.mp4";
    }
    void pieceNames() {
        QFETCH(QString, path);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(pieceName(path.toStdString(), number)), expected);
    }

    // folderOf gives "." for a bare name and "/" for a file directly in the root, never an empty
    // string.
    void folders_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare name") << "a.mp4"
                                   << ".";
        QTest::newRow("relative") << "sub/a.mp4"
                                  << "sub";
        QTest::newRow("absolute") << "/d/e/a.mp4"
                                  << "/d/e";
        QTest::newRow("root") << "/a.mp4"
                              << "/";
    }
    void folders() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(folderOf(path.toStdString())), expected);
    }
};

QTEST_APPLESS_MAIN(ProtocolTest)
#include "test_protocol.moc"
