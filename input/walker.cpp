/*
 * Walks folder trees breadth-first and lists the files of one folder by a name pattern.
 * CollectSubfolders keeps one set of canonical paths for the whole walk, and subfoldersOf reads
 * and extends it, so a folder reached twice is skipped. So is a link whose target is already
 * walked or lies above a walked folder. Each level's children become the next level until a level
 * has none. listFiles checks the folder, compiles the pattern once and filters the listing;
 * FindFiles and FindPlainFiles differ only in whether hidden and system entries are listed.
 */
#include "input/walker.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "errors/failure.h"
#include "input/paths.h"

namespace AddFolder {
namespace {

// Folders that are neither hidden nor system. Files are left to FindFiles: a pump for each of
// them would cost more than the walk itself.
constexpr QDir::Filters kWalkedEntries = QDir::Dirs | QDir::NoDotAndDotDot;
// Every entry that is not a folder, hidden and system ones included.
constexpr QDir::Filters kListedFiles = QDir::Files | QDir::Hidden | QDir::System;

// Canonical paths are written with "/" on every platform.
QString canonicalChild(const QString& canonical, const QString& name) {
    // Avoids a doubled slash at a root: "/" and "usr" give "/usr", "/a" and "b" give "/a/b", and
    // an empty name gives the path with one trailing "/".
    return canonical.endsWith(u'/') ? canonical + name : canonical + u'/' + name;
}

// QDirIterator lists nothing for a folder it cannot open; these are the cases it hides.
void checkListable(const QString& folder) {
    // A missing path or a file fails isDir; listing a folder needs read permission and entering it
    // needs execute permission.
    const QFileInfo info(folder);
    if (!info.isDir()) {
        throw Failure(QStringLiteral("Path not found: %1").arg(folder));
    }
    if (!info.isReadable() || !info.isExecutable()) {
        throw Failure(QStringLiteral("Permission denied: %1").arg(folder));
    }
}

// Compiled once per listing into the cheapest of three tests: every name, a case-insensitive
// suffix, or an anchored regular expression.
class NamePattern {
public:
    explicit NamePattern(const QString& pattern) {
        if (pattern.isEmpty() || pattern.contains(u'/') || pattern.contains(QDir::separator()) ||
            pattern.contains(QChar(0))) {
            throw Failure(QStringLiteral("Bad file name pattern: %1").arg(pattern));
        }
        if (pattern == u"*.*" || pattern == u"*") {
            everyName_ = true;
            return;
        }
        // Example: "*.MP4" has the tail ".MP4" with no wildcard, so "clip.mp4" matches by endsWith
        // alone.
        const QString tail = pattern.mid(1);
        if (pattern.startsWith(u'*') && !tail.contains(u'*') && !tail.contains(u'?')) {
            suffix_ = tail;
            return;
        }
        // Each "*" becomes ".*", each "?" one ".", and every other character is escaped to stand
        // for itself: "a?.b*" gives "a.\.b.*".
        QString expression;
        for (const QChar c : pattern) {
            if (c == u'*') {
                expression += QStringLiteral(".*");
            } else if (c == u'?') {
                expression += u'.';
            } else {
                expression += QRegularExpression::escape(QString(c));
            }
        }
        regex_.setPattern(QRegularExpression::anchoredPattern(expression));
        regex_.setPatternOptions(QRegularExpression::CaseInsensitiveOption |
                                 QRegularExpression::DotMatchesEverythingOption);
    }

    bool matches(const QString& name) const {
        if (everyName_) {
            return true;
        }
        if (!suffix_.isNull()) {
            return name.endsWith(suffix_, Qt::CaseInsensitive);
        }
        return regex_.match(name).hasMatch();
    }

private:
    bool everyName_ = false;
    QString suffix_;  // "*" followed by this text
    QRegularExpression regex_;
};

struct Folder {
    QString path;  // as it will stand in the list, with its trailing separator
    QString canonical;
};

// Whether a link's target is a folder already walked, or one above a walked folder.
bool leadsBack(const QString& target, const QSet<QString>& walked) {
    // A broken link canonicalizes to an empty path and is skipped. With target "/a", above is
    // "/a/", so a walked "/a/b" leads back while "/ab" does not.
    if (target.isEmpty() || walked.contains(target)) {
        return true;
    }
    const QString above = canonicalChild(target, {});
    for (const QString& folder : walked) {
        if (folder.startsWith(above)) {
            return true;
        }
    }
    return false;
}

// The folders directly below `parent`, in listing order.
QList<Folder> subfoldersOf(const Folder& parent, QSet<QString>& walked, const Pump& pump) {
    // Throws before listing, so one unlistable folder stops the whole walk.
    checkListable(parent.path);
    QDirIterator listing(parent.path, kWalkedEntries);
    pump();
    QList<Folder> found;
    while (listing.hasNext()) {
        const QFileInfo entry = listing.nextFileInfo();
        pump();
        QString canonical;
        if (entry.isSymLink()) {
            canonical = entry.canonicalFilePath();
            if (leadsBack(canonical, walked)) {
                continue;
            }
        } else {
            // A child reached by its plain name lies below the parent's canonical path, so no file
            // system call is needed to resolve it.
            canonical = canonicalChild(parent.canonical, entry.fileName());
            if (walked.contains(canonical)) {
                continue;
            }
        }
        walked.insert(canonical);
        found.append({parent.path + entry.fileName() + QDir::separator(), canonical});
    }
    return found;
}

}  // namespace

// Starting folders are marked walked first, so a link back to one of them is never followed.
void CollectSubfolders(QStringList& folders, bool recurse, const Pump& pump) {
    QSet<QString> walked;
    QList<Folder> level;
    for (const QString& path : std::as_const(folders)) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        walked.insert(canonical);
        level.append({path, canonical});
    }
    QStringList found;
    while (!level.isEmpty()) {
        QList<Folder> next;
        for (const Folder& folder : std::as_const(level)) {
            next.append(subfoldersOf(folder, walked, pump));
        }
        for (const Folder& folder : std::as_const(next)) {
            found.append(folder.path);
        }
        if (!recurse) {
            break;
        }
        level = std::move(next);
    }
    // Children gather in `found` and reach `folders` only here, which is what leaves `folders`
    // untouched when a deeper folder fails.
    for (const QString& path : std::as_const(found)) {
        pump();
        folders.append(path);
    }
}

namespace {

// The pattern is checked before the folder, so a bad pattern is reported even for a missing
// folder.
QStringList listFiles(const QString& folder, const QString& pattern, QDir::Filters entries) {
    const QString path = withTrailingSeparator(folder);
    const NamePattern names(pattern);
    checkListable(path);
    QStringList found;
    QDirIterator listing(path, entries);
    while (listing.hasNext()) {
        listing.next();
        const QString name = listing.fileName();
        if (names.matches(name)) {
            found.append(name);
        }
    }
    return found;
}

}  // namespace

QStringList FindFiles(const QString& folder, const QString& pattern) {
    return listFiles(folder, pattern, kListedFiles);
}

QStringList FindPlainFiles(const QString& folder, const QString& pattern) {
    return listFiles(folder, pattern, QDir::Files);
}

QStringList FilesOfFolder(const QString& listedFolder, const QString& pattern) {
    // The listed folder's trailing separator is dropped here and put back by joinFolderAndName.
    const QString folder = listedFolder.chopped(1);
    QStringList rows;
    for (const QString& name : FindFiles(folder, pattern)) {
        if (!name.startsWith(u'~')) {
            rows.append(joinFolderAndName(folder, name));
        }
    }
    return rows;
}

}  // namespace AddFolder
