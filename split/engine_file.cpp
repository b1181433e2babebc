/*
 * Places the engine executable in the program directory or, when that write fails, in a per-user
 * folder only its owner may enter. written_ records that a file was made, so the destructor
 * removes it and remove clears the flag.
 */
#include "split/engine_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "app/program_files.h"
#include "errors/failure.h"
#include "input/paths.h"
#include "split/engine_runner.h"
#include "split/staging.h"

namespace {

const QString kEngineName = QStringLiteral("m.exe");

}  // namespace

QString PrivateEngineFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = base + QStringLiteral("/Halvern/Corvane");
    // mkpath also succeeds for an existing folder; the owner-only permissions are set again on
    // every call.
    if (base.isEmpty() || !QDir().mkpath(folder) ||
        !QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        throw Failure(QStringLiteral("The private folder %1 could not be made.").arg(folder));
    }
    return folder;
}

EngineFile::EngineFile(const QString& programDirectory)
    : path_(programFile(programDirectory, kEngineName)) {}

EngineFile::~EngineFile() {
    if (written_) {
        remove();
    }
}

void EngineFile::write(const QByteArray& image) {
    try {
        WriteBinaryFile(image, path_);
        written_ = true;
        return;
    } catch (const Failure& programFolder) {
        try {
            const QString privatePath = joinFolderAndName(PrivateEngineFolder(), kEngineName);
            WriteBinaryFile(image, privatePath);
            path_ = privatePath;
            written_ = true;
        } catch (const Failure& privateFolder) {
            throw Failure(programFolder.description() + u'\n' + privateFolder.description());
        }
    }
}

void EngineFile::remove() {
    DeleteFileQuietly(path_);
    written_ = false;
}
