// Clips, folders and a recording main window for the batch run's tests.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/form1.h"
#include "test_environment.h"

// An H.264 clip of `seconds` at 160x120, ten frames a second, a keyframe every second.
inline bool makeClip(const QString& path, int seconds, const QString& size = "160x120") {
    QDir().mkpath(QFileInfo(path).path());
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {"-v", "error", "-y", "-f", "lavfi", "-i",
         QStringLiteral("testsrc=size=%1:rate=10:duration=%2").arg(size).arg(seconds), "-c:v",
         "libx264", "-preset", "ultrafast", "-g", "10", "-pix_fmt", "yuv420p", path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in a folder, hidden ones included, sorted.
inline QStringList entryNames(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The names of the pieces of `stem` ("clip" for clip.mp4) in a folder.
inline QStringList pieceNames(const QString& folder, const QString& stem) {
    const QRegularExpression piece(
        QStringLiteral("^%1_\\d{3}\\.mp4$").arg(QRegularExpression::escape(stem)));
    return entryNames(folder).filter(piece);
}

inline QStringList expectedPieces(const QString& stem, int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names.append(QStringLiteral("%1_%2.mp4").arg(stem).arg(i, 3, 10, QLatin1Char('0')));
    }
    return names;
}

// A fresh configuration and data home and a program folder for one test.
struct BatchEnvironment {
    BatchEnvironment() : previousData_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    }
    ~BatchEnvironment() { qputenv("XDG_DATA_HOME", previousData_); }

    QString privateEngineFolder() const { return dataHome.path() + "/Halvern/Corvane"; }

    TempConfigHome config;
    QTemporaryDir dataHome;
    QTemporaryDir programDir;
    QTemporaryDir work;

private:
    QByteArray previousData_;
};

// The main window, recording what the run shows on the progress bar.
class RecordingForm : public Form1 {
public:
    using Form1::Form1;

    void setProgress(double percent) override {
        progressValues.append(percent);
        Form1::setProgress(percent);
    }
    void setProgressText(const QString& text) override {
        progressTexts.append(text);
        Form1::setProgressText(text);
        if (onProgressText && !text.isEmpty()) {
            onProgressText();
        }
    }

    QList<double> progressValues;
    QStringList progressTexts;
    std::function<void()> onProgressText;
};
