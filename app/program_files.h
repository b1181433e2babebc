#pragma once

#include <QString>
#include <QStringList>

// The path of a file or folder that the program keeps beside itself.
QString programFile(const QString& programDirectory, const QString& relativePath);

// True when the modification time of path can be read; never fails.
bool FileExists(const QString& path);

// The names of the plain files in folder that match pattern, in the file system's listing
// order: no hidden entries, no folders, nothing that is not a regular file. The pattern
// matches case-insensitively, and "*.*" matches every name, also one without a dot.
QStringList OrdinaryFiles(const QString& folder, const QString& pattern);
