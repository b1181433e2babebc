#include "app/program_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "errors/failure.h"
#include "input/paths.h"
#include "input/walker.h"

QString programFile(const QString& programDirectory, const QString& relativePath) {
    return joinFolderAndName(programDirectory, QDir::toNativeSeparators(relativePath));
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).lastModified().isValid();
}

QStringList OrdinaryFiles(const QString& folder, const QString& pattern) {
    try {
        return AddFolder::FindPlainFiles(folder, pattern);
    } catch (const Failure&) {
        // A folder that is missing or cannot be read holds no optional file.
        return {};
    }
}
