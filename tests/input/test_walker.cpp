/*
 * Tests the folder walker and the file finders in AddFolder on real scratch trees.
 * CollectSubfolders extends a list of starting folders, in place, with the subfolders it finds,
 * calling a pump callback as it goes. It throws Failure, leaving the list untouched, if a folder
 * cannot be listed. FindFiles returns the bare names in one folder that match a wildcard pattern,
 * and FilesOfFolder returns full paths. Where the file system decides the order, results are
 * either sorted before comparing or checked against listingOrder.
 */
#include <QtTest>

#include <sys/stat.h>

#include "errors/failure.h"
#include "input/walker.h"
#include "tree_fixture.h"

using AddFolder::CollectSubfolders;
using AddFolder::FilesOfFolder;
using AddFolder::FindFiles;

namespace {

// Works on a copy and passes a pump that does nothing, so each test sees only the finished list.
QStringList walk(const QStringList& start, bool recurse = true) {
    QStringList folders = start;
    CollectSubfolders(folders, recurse, [] {});
    return folders;
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

}  // namespace

class WalkerTest : public QObject {
    Q_OBJECT

private slots:
    // The expected list is rebuilt from the file system's own listing order. For this tree, the
    // levels hold A, then B and C, then D, E and G, then F, which gives 1+2+3+1 = 7 folders, with
    // the deepest one, F, last.
    void walksBreadthFirstInListingOrder() {
        QTemporaryDir dir;
        const QString a = dir.path() + "/A/";
        makeTree(dir.path(), {"A/B/D/F/", "A/B/E/", "A/C/G/", "A/C/x.txt", "A/y.mp4"});
        // Level by level, each level grouped by parent in the order of the level above.
        QStringList expected{a};
        QStringList level{a};
        while (!level.isEmpty()) {
            QStringList next;
            for (const QString& parent : level) {
                for (const QString& name : listingOrder(parent)) {
                    next.append(parent + name + '/');
                }
            }
            expected += next;
            level = next;
        }
        QCOMPARE(expected.size(), 7);
        QCOMPARE(walk({a}), expected);
        QCOMPARE(walk({a}).last(), a + "B/D/F/");
    }

    // Only the order of B and C depends on listing; D, as the only folder on the second level,
    // always comes last.
    void walksTheExampleTree() {
        QTemporaryDir dir;
        const QString a = dir.path() + "/A/";
        makeTree(dir.path(), {"A/B/D/", "A/C/"});
        const QStringList level1 = listingOrder(a);
        QCOMPARE(walk({a}), QStringList({a, a + level1[0] + '/', a + level1[1] + '/', a + "B/D/"}));
    }

    // The starting folders keep their given order, even when it is not sorted. A folder that holds
    // only a file adds nothing.
    void startingFoldersStayFirstAndUnchanged() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"one/sub/", "two/", "two/file"});
        const QString one = dir.path() + "/one/";
        const QString two = dir.path() + "/two/";
        QCOMPARE(walk({two, one}), QStringList({two, one, one + "sub/"}));
        QCOMPARE(walk({two}), QStringList{two});
    }

    // Without recursion, only the direct subfolders of the starting folders are added: B but not
    // B/D.
    void withoutRecurseOnlyTheFirstLevel() {
        QTemporaryDir dir;
        const QString a = dir.path() + "/A/";
        makeTree(dir.path(), {"A/B/D/"});
        QCOMPARE(walk({a}, false), QStringList({a, a + "B/"}));
    }

    // Hidden folders, files, a named pipe and a dangling link are all present under A, yet only
    // seen/ is added.
    void hiddenAndSystemEntriesAreNotEntered() {
        QTemporaryDir dir;
        const QString a = dir.path() + "/A/";
        makeTree(dir.path(), {"A/.hidden/below/", "A/.file", "A/seen/", "A/file"});
        QVERIFY(mkfifo(QFile::encodeName(a + "pipe").constData(), 0600) == 0);
        makeLink(a + "gone", a + "dangling");
        QCOMPARE(walk({a}), QStringList({a, a + "seen/"}));
    }

    // Wildcard characters, brackets and non-ASCII letters in folder names are walked as plain
    // names. Sorting removes the dependence on listing order.
    void anyNameIsWalked() {
        QTemporaryDir dir;
        const QString a = dir.path() + "/A/";
        makeTree(dir.path(), {"A/what?/Ünïcödé ✓/", "A/what?/日本 語/", "A/[x] *.mp4/"});
        const QStringList folders = walk({a});
        QCOMPARE(sorted(folders), sorted({a, a + "what?/", a + "[x] *.mp4/", a + "what?/Ünïcödé ✓/",
                                          a + "what?/日本 語/"}));
    }

    // Of the links, only A/out adds entries, out/ and out/inner/. The back, up and self links and
    // "B/out again" add nothing, so the result holds exactly five folders.
    void eachFolderIsWalkedOnce() {
        QTemporaryDir dir;
        const QString root = dir.path();
        const QString a = root + "/A/";
        makeTree(root, {"A/B/C/", "Outside/inner/"});
        makeLink(a, a + "B/C/back");             // to a folder on the list
        makeLink(root, a + "B/up");              // to a folder above the walk
        makeLink(a + "B", a + "B/C/self");       // to a folder walked by its own path
        makeLink(root + "/Outside", a + "out");  // elsewhere: walked once, through the link
        makeLink(root + "/Outside", a + "B/out again");
        // Outside is met first through A/out, one level higher than through B.
        const QStringList folders = walk({a});
        QVERIFY(folders.startsWith(a));
        QCOMPARE(sorted(folders), sorted({a, a + "B/", a + "out/", a + "B/C/", a + "out/inner/"}));
    }

    // Once the pump has removed Y, the condition stops it from trying again. The throw must leave
    // the caller's list exactly as it was passed in.
    void aFolderThatCannotBeListedAbandonsTheWalk() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"X/sub/", "Y/"});
        const QString x = dir.path() + "/X/";
        const QString y = dir.path() + "/Y/";
        QStringList folders{x, y};
        // Y goes while X is listed: the walk fails having appended nothing.
        bool removed = false;
        const auto pump = [&] { removed = removed || QDir(y).removeRecursively(); };
        QVERIFY_THROWS_EXCEPTION(Failure, CollectSubfolders(folders, true, pump));
        QVERIFY(removed);
        QCOMPARE(folders, QStringList({x, y}));

        // A starting folder that does not exist fails too, and the description names that folder.
        try {
            QStringList missing{dir.path() + "/nowhere/"};
            CollectSubfolders(missing, true, [] {});
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QVERIFY(failure.description().contains(dir.path() + "/nowhere/"));
        }
    }

    // The three files in the tree add nothing to the count.
    void pumpsWhileWalking() {
        QTemporaryDir dir;
        const QString a = dir.path() + "/A/";
        makeTree(dir.path(), {"A/B/", "A/C/", "A/f1", "A/f2", "A/B/g"});
        int pumps = 0;
        QStringList folders{a};
        CollectSubfolders(folders, true, [&] { ++pumps; });
        // Once per folder opened (3), per folder listed (2) and per folder appended (2).
        QCOMPARE(pumps, 7);
    }

    // "*.*" also matches names without a dot, such as noext. Matching ignores letter case, "?"
    // stands for exactly one character, and brackets are literal. Folders, and links to folders,
    // never match.
    void findFilesMatchesThePattern_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        const QStringList all{"a.mp4",    "b.MP4",       "c.Mp4",      "d.mp4.txt",
                              "noext",    ".hidden.mp4", "~tilde.mp4", "x.mp4x",
                              "日本.mp4", "[1].mp4",     "a?b.txt"};
        QTest::newRow("*.*: every file") << "*.*" << all;
        QTest::newRow("*") << "*" << all;
        QTest::newRow("extension in any letter case")
            << "*.mp4" << QStringList{"a.mp4",      "b.MP4",    "c.Mp4",  ".hidden.mp4",
                                      "~tilde.mp4", "日本.mp4", "[1].mp4"};
        QTest::newRow("upper-case pattern") << "*.TXT" << QStringList{"d.mp4.txt", "a?b.txt"};
        QTest::newRow("question mark is one character")
            << "?.mp4" << QStringList{"a.mp4", "b.MP4", "c.Mp4"};
        QTest::newRow("brackets are plain text") << "*[1]*" << QStringList{"[1].mp4"};
        QTest::newRow("no match") << "*.mkv" << QStringList{};
    }

    // The folder is given both with and without a trailing slash, and both forms must return the
    // same names.
    void findFilesMatchesThePattern() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        makeTree(dir.path(), {"a.mp4", "b.MP4", "c.Mp4", "d.mp4.txt", "noext", ".hidden.mp4",
                              "~tilde.mp4", "x.mp4x", "日本.mp4", "[1].mp4", "a?b.txt",
                              "folder.mp4/inside.mp4", ".hiddenfolder/"});
        makeLink(dir.path() + "/folder.mp4", dir.path() + "/link.mp4");
        QCOMPARE(sorted(FindFiles(dir.path(), pattern)), sorted(names));
        QCOMPARE(sorted(FindFiles(dir.path() + '/', pattern)), sorted(names));
    }

    // Unlike the walker, FindFiles keeps named pipes and dangling links and returns names in the
    // unsorted order the file system lists them.
    void findFilesKeepsListingOrderAndSystemEntries() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"b", "a", "c"});
        QVERIFY(mkfifo(QFile::encodeName(dir.path() + "/pipe").constData(), 0600) == 0);
        makeLink(dir.path() + "/gone", dir.path() + "/dangling");
        const QStringList names = FindFiles(dir.path(), "*.*");
        QCOMPARE(names, QDir(dir.path())
                            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Unsorted));
        QCOMPARE(sorted(names), QStringList({"a", "b", "c", "dangling", "pipe"}));
    }

    void findFilesFails_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("missing folder") << "missing"
                                        << "*.*";
        QTest::newRow("a file, not a folder") << "file"
                                              << "*.*";
        QTest::newRow("pattern with a separator") << ""
                                                  << "*.mp4/x";
        QTest::newRow("pattern naming the parent") << ""
                                                   << "*./../*";
    }

    // When the folder itself is at fault, the description must name its path; when the pattern is
    // at fault, it must name the pattern.
    void findFilesFails() {
        QFETCH(QString, folder);
        QFETCH(QString, pattern);
        QTemporaryDir dir;
        makeTree(dir.path(), {"file"});
        const QString path = folder.isEmpty() ? dir.path() : dir.path() + '/' + folder;
        try {
            FindFiles(path, pattern);
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QVERIFY2(failure.description().contains(folder.isEmpty() ? pattern : path),
                     qPrintable(failure.description()));
        }
    }

    // Only a tilde at the start of a name excludes it, so b~.mp4 stays. The folder ~dir is not
    // returned, and each result is the given folder with the name appended.
    void filesOfFolderLeaveOutTildeNames() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"~a.mp4", "b~.mp4", "c.mp4", "~dir/"});
        QCOMPARE(sorted(FilesOfFolder(dir.path() + '/', "*.*")),
                 QStringList({dir.path() + "/b~.mp4", dir.path() + "/c.mp4"}));
    }
};

QTEST_GUILESS_MAIN(WalkerTest)
#include "test_walker.moc"
