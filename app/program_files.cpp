#include "app/program_files.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

QString programFile(const QString& programDirectory, const QString& relativePath) {
    return QDir(programDirectory).filePath(relativePath);
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).lastModified().isValid();
}

QStringList OrdinaryFiles(const QString& folder, const QString& pattern) {
    const QString filter = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
    // Without QDir::Hidden and QDir::System the iterator leaves out dot files, sockets, pipes,
    // devices and dangling links; name filters ignore case unless told otherwise.
    QDirIterator listing(folder, {filter}, QDir::Files);
    QStringList names;
    while (listing.hasNext()) {
        listing.next();
        names.append(listing.fileName());
    }
    return names;
}
