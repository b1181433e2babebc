#include "input/paths.h"

#include <QDir>

QString joinFolderAndName(const QString& folder, const QString& name) {
    return folder + QDir::separator() + name;
}

QString withTrailingSeparator(const QString& folder) {
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

QString repairRootSeparator(const QString& path) {
#ifdef Q_OS_WIN
    QString repaired = path;
    return repaired.replace(QStringLiteral(":\\\\"), QStringLiteral(":\\"));
#else
    // "//" means the same as "/" only at the start; POSIX leaves a leading "//" to the
    // system, so the repair is ours to make, as for a drive's root elsewhere.
    if (path.startsWith(QStringLiteral("//")) && !path.startsWith(QStringLiteral("///"))) {
        return path.mid(1);
    }
    return path;
#endif
}

QString lastPathPart(const QString& path) {
    const qsizetype cut = path.lastIndexOf(QDir::separator());
    return cut < 0 ? path : path.mid(cut + 1);
}
