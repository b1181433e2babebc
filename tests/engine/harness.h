// Fixtures made with the ffmpeg tool, runs of the real engine, and pieces read back with
// libavformat.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace corvane::engine::test {

// Makes `path` with the ffmpeg tool from `arguments` (inputs and options, no output).
// Fails the current test when ffmpeg fails.
bool makeMedia(const QString& path, const QStringList& arguments);

// Test pictures and a tone, `seconds` long, small and quick to encode.
QStringList videoSource(double seconds, int fps = 25);
QStringList audioSource(double seconds);
// x264 with keyframes exactly at `keyframes` ("0,1,2,5") and none elsewhere, two B-frames.
QStringList h264WithKeyframes(const QString& keyframes);

struct EngineRun {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

EngineRun runEngine(const QStringList& arguments, const QString& workingFolder = {},
                    const std::function<void()>& childSetup = {});

struct Packet {
    qint64 pts = 0;
    qint64 dts = 0;
    qint64 duration = 0;
    bool key = false;
    QByteArray digest;  // of the payload, to follow each sample across the pieces
};

struct Track {
    QString type;  // "video", "audio", "subtitle", "data"
    QString codec;
    int num = 1, den = 1;
    QMap<QString, QString> metadata;
    bool hasRotation = false;
    double rotation = 0;
    std::vector<Packet> packets;

    double seconds(qint64 t) const { return double(t) * num / den; }
    // Presentation span: earliest start to latest end.
    double start() const;
    double end() const;
};

struct Chapter {
    double start = 0, end = 0;
    QString title;
};

struct Media {
    bool ok = false;
    QString error;
    QMap<QString, QString> metadata;
    std::vector<Track> tracks;
    std::vector<Chapter> chapters;
    double duration = 0;

    const Track* first(const QString& type) const;
};

Media readMedia(const QString& path);

// Every file in `folder`, hidden ones included, sorted.
QStringList filesIn(const QString& folder);

}  // namespace corvane::engine::test
