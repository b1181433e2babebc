/*
 * Puts an input file at a target path for the engine, and offers helpers that compare paths and
 * test whether anything stands at one. On Unix, StageInput first tries a hard link through linkat,
 * which follows a source that is a symbolic link. On other platforms linkInput always returns
 * false, so every input is copied. SameFile compares device and inode numbers on Unix and
 * canonical paths elsewhere. StagedInput::remove deletes the owned path and then clears it, so a
 * later call or the destructor does nothing.
 */
#include "split/staging.h"

#include <QFile>

#include "errors/failure.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

void DeleteFileQuietly(const QString& path) {
    QFile::remove(path);
}

#ifdef Q_OS_UNIX

bool SameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool EntryExists(const QString& path) {
    struct stat entry {};
    // lstat does not follow the final link, so a dangling link still counts as an entry.
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

static bool linkInput(const QString& source, const QString& target) {
    // Follows a source that is a symbolic link, so the target is the file itself.
    return ::linkat(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), AT_SYMLINK_FOLLOW) == 0;
}

#else

bool SameFile(const QString& a, const QString& b) {
    const QString first = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing first path gives
    // false. A missing second path gives an empty string, which cannot equal a non-empty first
    // one.
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

bool EntryExists(const QString& path) {
    const QFileInfo entry(path);
    // exists() follows links, so a dangling link needs the isSymLink check.
    return entry.exists() || entry.isSymLink();
}

static bool linkInput(const QString&, const QString&) {
    return false;
}

#endif

void StageInput(const QString& source, const QString& target) {
    // When the link fails, for example because the paths lie on different file systems or the
    // target exists, the code falls back to a copy.
    if (linkInput(source, target)) {
        return;
    }
    QFile input(source);
    // QFile::copy never replaces an existing target.
    if (!input.copy(target)) {
        throw Failure(QStringLiteral("%1 could not be copied to %2: %3")
                          .arg(source, target, input.errorString()));
    }
}

void StagedInput::remove() {
    if (owned()) {
        DeleteFileQuietly(path_);
        path_.clear();
    }
}
