/*
 * Installs the build into a temporary prefix with cmake, then checks the installed files and runs
 * the installed program. initTestCase must run first: it installs and makes the program folder
 * read-only, as a system-wide install is for users. cleanupTestCase gives write permission back so
 * that QTemporaryDir can delete the tree. The run test starts the launcher with a self-check
 * variable set and compares its standard output with the paths found on disk.
 */
#include <QtTest>

#include <unistd.h>
#include <QProcess>

#include "app/development_run.h"
#include "app/startup_check.h"

namespace {

const QString kBuild = QStringLiteral(CORVANE_BUILD_DIR);

// Takes write permission away from a tree, as a system-wide install has it for users.
void makeReadOnly(const QString& root) {
    QDirIterator entries(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    // The root is listed first, because the iterator yields only the entries below it.
    QStringList paths{root};
    while (entries.hasNext()) {
        paths.append(entries.next());
    }
    for (const QString& path : paths) {
        // Every write bit is cleared, for owner, user, group and others alike.
        QFile::setPermissions(path,
                              QFile::permissions(path) & ~(QFile::WriteOwner | QFile::WriteUser |
                                                           QFile::WriteGroup | QFile::WriteOther));
    }
}

void makeWritable(const QString& root) {
    // Only folders need write permission back, because deleting a file only needs write permission
    // on the folder holding it.
    QDirIterator entries(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    QFile::setPermissions(root, QFile::permissions(root) | QFile::WriteOwner | QFile::WriteUser);
    while (entries.hasNext()) {
        const QString path = entries.next();
        QFile::setPermissions(path,
                              QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
    }
}

}  // namespace

class InstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir prefix_;
    QString programDir_;

private slots:
    void initTestCase() {
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start("cmake", {"--install", kBuild, "--prefix", prefix_.path()});
        // Waits up to two minutes for the install to finish.
        QVERIFY(install.waitForFinished(120000));
        // On failure the merged output of cmake becomes the test message.
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
        programDir_ = QDir(prefix_.path()).filePath(CORVANE_INSTALL_PROGRAM_DIR);
        makeReadOnly(programDir_);
    }

    void cleanupTestCase() { makeWritable(prefix_.path()); }

    void theLayout() {
        const QDir prefix(prefix_.path());
        const QString launcher = prefix.filePath(CORVANE_INSTALL_BINDIR "/corvane");
        const QFileInfo link(launcher);
        QVERIFY(link.isSymLink());
        char target[4096] = {};
        // One byte of the buffer is kept free, so the link text cannot fill it completely.
        const ssize_t length =
            ::readlink(QFile::encodeName(launcher).constData(), target, sizeof target - 1);
        QVERIFY(length > 0);
        // The launcher link must be relative, so the installed tree still works if the prefix is
        // moved.
        QVERIFY(QDir::isRelativePath(QFile::decodeName(QByteArray(target, int(length)))));
        // Resolving both paths shows that the link reaches the installed program.
        QCOMPARE(link.canonicalFilePath(),
                 QFileInfo(QDir(programDir_).filePath("corvane")).canonicalFilePath());
        QVERIFY(QFileInfo(QDir(programDir_).filePath("corvane")).isExecutable());
        QVERIFY(QFileInfo::exists(QDir(programDir_).filePath("HAND-M.CUR")));
        QVERIFY(!QDir(QDir(programDir_).filePath("Splash")).isEmpty(QDir::Files));
        // The installed samples folder must hold as many files as the samples folder in the build
        // tree.
        QCOMPARE(
            QDir(QDir(programDir_).filePath("Samples")).entryList(QDir::Files).size(),
            QDir(QStringLiteral(CORVANE_BUILD_DIR "/app/Samples")).entryList(QDir::Files).size());
        QVERIFY(!QDir(QDir(programDir_).filePath("Samples")).isEmpty(QDir::Files));

        const QString data = prefix.filePath(CORVANE_INSTALL_DATADIR);
        QFile desktop(data + "/applications/corvane.desktop");
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QByteArray entry = desktop.readAll();
        // The newlines on both sides make each key match a whole line.
        QVERIFY(entry.contains("\nExec=corvane\n"));
        QVERIFY(entry.contains("\nIcon=corvane\n"));
        for (int size : {256, 128, 48, 32}) {
            const QImage icon(
                QStringLiteral("%1/icons/hicolor/%2x%2/apps/corvane.png").arg(data).arg(size));
            QCOMPARE(icon.size(), QSize(size, size));
        }
    }

    void theInstalledProgramStartsAndFindsItsFiles() {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program needs no display: it runs on the offscreen platform with its own
        // configuration and data homes.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert(kDevelopmentRunVariable, "1");
        // The startup check variable makes the program print its report and exit with a status.
        environment.insert(kStartupCheckVariable, "1");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        const QString launcher = QDir(prefix_.path()).filePath(CORVANE_INSTALL_BINDIR "/corvane");
        // Running as root would hide a program that writes into its install folder, so root drops
        // to another user and group id.
        if (::geteuid() == 0) {
            // Root writes anywhere: start the program as an ordinary user, who cannot write
            // to the installed folder.
            QFile::setPermissions(prefix_.path(), QFile::permissions(prefix_.path()) |
                                                      QFile::ReadOther | QFile::ExeOther);
            // The home is opened to all users, because the program must create its configuration
            // and data folders there.
            QFile::setPermissions(home.path(), QFile::permissions(home.path()) | QFile::ReadOther |
                                                   QFile::WriteOther | QFile::ExeOther);
            environment.insert("HOME", home.path());
            program.setProcessEnvironment(environment);
            program.start("setpriv",
                          {"--reuid=65534", "--regid=65534", "--clear-groups", launcher});
        } else {
            program.start(launcher, {});
        }
        QVERIFY(program.waitForFinished(60000));
        const QString report = QString::fromLocal8Bit(program.readAllStandardOutput());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(report + program.readAllStandardError()));

        // The canonical path is used because the report prints the resolved program folder.
        const QString installed = QFileInfo(programDir_).canonicalFilePath();
        const QString splash = QDir(installed).filePath("Splash/") +
                               QDir(programDir_ + "/Splash").entryList(QDir::Files).first();
        const qsizetype samples =
            QDir(programDir_ + "/Samples").entryList(QDir::Files | QDir::Hidden).size();
        const QStringList expected{"program directory: " + installed, "splash picture: " + splash,
                                   "hand cursor: loaded",
                                   QStringLiteral("samples: %1").arg(samples)};
        // The output must consist of exactly these four lines, in this order.
        QCOMPARE(report.trimmed().split('\n'), expected);
    }
};

QTEST_MAIN(InstallTest)
#include "test_install.moc"
