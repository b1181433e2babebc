#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The folder walker and the file lister that the folder scan, the drop and the samples share.
// Folder paths in a folder list end with the platform's separator.
namespace AddFolder {

// Handles pending window events during a walk; the commands pass PumpEvents.
using Pump = std::function<void()>;

// Extends `folders` by every folder below them, breadth-first, level by level, each level
// grouped by parent in the parents' order and each group in listing order. Hidden and system
// folders are not entered; a folder reached a second time (through a link) is not walked
// again. With `recurse` false only the folders directly below are added. Pumps after opening
// each folder, for every sub-folder it lists and for every folder appended. Throws Failure,
// having appended nothing, when a folder cannot be listed.
void CollectSubfolders(QStringList& folders, bool recurse, const Pump& pump);

// The names of the files in `folder` (with or without its trailing separator) that match
// `pattern` ("*" any run of characters, "?" one character, letter case ignored, "*.*" every
// name), in listing order, hidden and system files included, never folders. Throws Failure
// when the folder cannot be listed or the pattern is no name pattern.
QStringList FindFiles(const QString& folder, const QString& pattern);

// The same listing without hidden and system files: the plain files that match `pattern`.
QStringList FindPlainFiles(const QString& folder, const QString& pattern);

// The rows that one folder of a folder list gives: the folder without its trailing separator,
// a separator and the name, for every name FindFiles returns that does not begin with "~".
QStringList FilesOfFolder(const QString& listedFolder, const QString& pattern);

}  // namespace AddFolder
