#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class FormControls;

// Writes all of `bytes` to `path`, replacing what stood there, as an executable for its owner.
// Throws Failure when it cannot.
void WriteBinaryFile(const QByteArray& bytes, const QString& path);

// Added to the launch failure's number when the engine did not end by itself.
inline constexpr qint32 kLaunchFailureBase = -2147221504;

struct EngineRun {
    // The engine's exit code; kLaunchFailureBase plus QProcess's error when it could not be
    // started or crashed.
    qint32 result = 0;
    // Why it failed: the engine's last line on stderr, or what kept it from running.
    QString message;

    bool succeeded() const { return result == 0; }
    // The text the error report shows for a run that did not succeed.
    QString failureDescription() const;
};

// Starts `program` with `arguments` and waits in a local event loop until it has ended, so the
// window stays alive and nothing polls. Each "progress N" line the program prints goes to
// `onProgress`. When the window closes meanwhile, stops the program (terminate, then kill) and
// throws CommandAbandoned.
EngineRun RunAndWait(const FormControls& form, const QString& program, const QStringList& arguments,
                     const std::function<void(int percent)>& onProgress = {});
