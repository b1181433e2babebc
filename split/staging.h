#pragma once

#include <QString>

// Deletes the file and ignores every failure (a missing file, a file in use).
void DeleteFileQuietly(const QString& path);

// True when both paths name one file on disk, however each is written or reached (links
// included); false when either does not exist.
bool SameFile(const QString& a, const QString& b);

// True when anything stands at `path`: a file, a folder, or a link, even one that leads nowhere.
bool EntryExists(const QString& path);

// Puts the content of `source` at `target` for the engine: a hard link when both lie on one file
// system, a copy otherwise. Never replaces anything at `target`; throws Failure when it cannot.
void StageInput(const QString& source, const QString& target);

// The staged file at the target, removed when the pass is done with it or is abandoned.
class StagedInput {
public:
    StagedInput() = default;
    ~StagedInput() { remove(); }
    StagedInput(const StagedInput&) = delete;
    StagedInput& operator=(const StagedInput&) = delete;

    void own(const QString& path) { path_ = path; }
    bool owned() const { return !path_.isEmpty(); }
    void remove();

private:
    QString path_;
};
