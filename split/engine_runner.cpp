/*
 * Writes the engine image to disk and runs the engine as a child process, waiting in a local
 * QEventLoop that the process's signals drive. Standard output is parsed line by line for progress
 * percents. Standard error is collected into a bounded tail, and its last message line becomes the
 * failure text. The loop quits on finish or on a start failure, and the exit state is then folded
 * into an EngineRun.
 */
#include "split/engine_runner.h"

#include <QEventLoop>
#include <QProcess>
#include <QSaveFile>
#include <optional>
#include <string_view>

#include "app/form_controls.h"
#include "engine/progress_line.h"
#include "errors/failure.h"

namespace {

// Enough for the engine's last line, however many warnings came before it.
constexpr qsizetype kStderrTail = 16 * 1024;
constexpr int kTerminateWaitMs = 2000;

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Asks the engine to end, waits up to two seconds, then kills it and waits once more.
void stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(kTerminateWaitMs)) {
        process.kill();
        process.waitForFinished(kTerminateWaitMs);
    }
}

}  // namespace

void WriteBinaryFile(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    // Written beside and renamed over the old file, so an engine still running from it is not
    // disturbed and no half-written image ever stands at `path`.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner) ||
        !file.commit()) {
        throw Failure(QStringLiteral("%1 could not be written: %2").arg(path, file.errorString()));
    }
}

QString EngineRun::failureDescription() const {
    if (!message.isEmpty()) {
        return message;
    }
    // Used when stderr gave no message line, for example "ended with exit code 3".
    return QStringLiteral("The splitting engine ended with exit code %1.").arg(result);
}

EngineRun RunAndWait(const FormControls& form, const QString& program, const QStringList& arguments,
                     const std::function<void(int percent)>& onProgress) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    bool ended = false;
    QByteArray errors;
    // Lines that arrived together show only the latest percent.
    const auto readProgress = [&] {
        std::optional<int> latest;
        while (process.canReadLine()) {
            if (const auto percent = corvane::engine::parseProgressLine(view(process.readLine()))) {
                latest = percent;
            }
        }
        if (latest && onProgress) {
            onProgress(*latest);
        }
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, readProgress);
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop, [&] {
        errors += process.readAllStandardError();
        // Trimming only above twice the tail keeps copies rare: the buffer grows to 32 KiB, then
        // keeps its last 16 KiB.
        if (errors.size() > 2 * kStderrTail) {
            errors.remove(0, errors.size() - kStderrTail);
        }
    });
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    // A program that cannot be started never finishes.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&] {
        // errorOccurred also fires while the engine is running; only a process that is no longer
        // running ends the wait.
        if (process.state() == QProcess::NotRunning) {
            ended = true;
            loop.quit();
        }
    });

    process.start();
    // A start failure can be signalled inside start(), before the loop runs; exec would then wait
    // for a signal that has already gone.
    if (!ended) {
        loop.exec();
    }
    // The loop also ends when the program is closing; the engine must not outlive it.
    if (!ended || form.closing()) {
        stop(process);
        throw CommandAbandoned{};
    }

    // Picks up lines that arrived after the last readyRead signal was handled.
    readProgress();
    errors += process.readAllStandardError();
    EngineRun run;
    run.message = QString::fromLocal8Bit(corvane::engine::lastMessageLine(view(errors)));
    // A failed start has no exit code worth reading, so it is tested first; trimmed drops the
    // trailing space when stderr gave no line.
    if (process.error() == QProcess::FailedToStart) {
        run.result = kLaunchFailureBase + QProcess::FailedToStart;
        run.message = QStringLiteral("The splitting engine %1 could not be started: %2")
                          .arg(program, process.errorString());
    } else if (process.exitStatus() == QProcess::CrashExit) {
        run.result = kLaunchFailureBase + QProcess::Crashed;
        run.message = QStringLiteral("The splitting engine stopped unexpectedly. %1")
                          .arg(run.message)
                          .trimmed();
    } else {
        run.result = process.exitCode();
    }
    return run;
}
