#pragma once

#include <QString>

// A folder and a name joined with the platform's separator, as typed paths are built.
QString joinFolderAndName(const QString& folder, const QString& name);

// The folder with the platform's separator at its end, added only when missing.
QString withTrailingSeparator(const QString& folder);

// Undoes the doubled separator that joining a root folder (which keeps its separator) with a
// name gives: "C:\\a" becomes "C:\a", "//a" becomes "/a". Other paths pass unchanged.
QString repairRootSeparator(const QString& path);

// The part of a path after its last separator (all of it when it has none).
QString lastPathPart(const QString& path);
