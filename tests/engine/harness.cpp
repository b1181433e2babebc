/*
 * Builds media fixtures by running the ffmpeg tool, runs the engine binary and captures its
 * result, and reads files back with libavformat. The results are Media, Track, Packet and Chapter
 * values that tests compare. readMedia first fills one Track per stream in stream order, so a
 * packet's stream index selects its track. It then hashes every packet's payload so a sample can
 * be followed across pieces. Packet times stay in the stream's time base until seconds() converts
 * them.
 */
#include "harness.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <limits>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace corvane::engine::test {

bool makeMedia(const QString& path, const QStringList& arguments) {
    QProcess ffmpeg;
    // -nostdin keeps ffmpeg from reading the test's input, -y lets it overwrite the output, and
    // the error log level leaves only failures on stderr.
    QStringList all{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    all << arguments << path;
    ffmpeg.start("ffmpeg", all);
    // A run longer than two minutes, a crash or a nonzero exit counts as failed; the full command
    // and its stderr are logged.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg %s failed: %s", qPrintable(all.join(' ')),
                 ffmpeg.readAllStandardError().constData());
        return false;
    }
    return true;
}

QStringList videoSource(double seconds, int fps) {
    return {"-f", "lavfi", "-i",
            QString("testsrc=size=160x120:rate=%1:duration=%2").arg(fps).arg(seconds)};
}

QStringList audioSource(double seconds) {
    return {"-f", "lavfi", "-i",
            QString("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds)};
}

// keyint and min-keyint far beyond any clip's length, with scenecut off, stop x264 from placing
// keyframes itself, so only forced ones appear. With two B-frames, decode order differs from
// presentation order.
QStringList h264WithKeyframes(const QString& keyframes) {
    return {"-c:v",
            "libx264",
            "-preset",
            "ultrafast",
            "-bf",
            "2",
            "-x264-params",
            "keyint=100000:min-keyint=100000:scenecut=0:bframes=2",
            "-force_key_frames",
            keyframes,
            "-pix_fmt",
            "yuv420p"};
}

EngineRun runEngine(const QStringList& arguments, const QString& workingFolder,
                    const std::function<void()>& childSetup) {
    QProcess engine;
    if (!workingFolder.isEmpty())
        engine.setWorkingDirectory(workingFolder);
    // The modifier runs in the child after fork and before exec, so it can change the child's user
    // or limits without touching the test process.
    if (childSetup)
        engine.setChildProcessModifier(childSetup);
    engine.start(CORVANE_ENGINE_PATH, arguments);
    EngineRun run;
    // On timeout the engine is killed and reported as crashed, with exit code -1 and no output.
    if (!engine.waitForFinished(120000)) {
        engine.kill();
        engine.waitForFinished();
        run.crashed = true;
        return run;
    }
    run.crashed = engine.exitStatus() != QProcess::NormalExit;
    run.exitCode = engine.exitCode();
    run.out = engine.readAllStandardOutput();
    run.err = engine.readAllStandardError();
    return run;
}

double Track::start() const {
    // Smallest pts over all packets, converted with the track's time base; an empty track gives 0
    // rather than the sentinel.
    qint64 best = std::numeric_limits<qint64>::max();
    for (const Packet& p : packets)
        best = std::min(best, p.pts);
    return packets.empty() ? 0 : seconds(best);
}

double Track::end() const {
    qint64 best = std::numeric_limits<qint64>::min();
    // The largest pts + duration wins: packets at pts 0 and 512, each lasting 512, end at 1024,
    // which is 0.08 s in a 1/12800 time base.
    for (const Packet& p : packets)
        best = std::max(best, p.pts + p.duration);
    return packets.empty() ? 0 : seconds(best);
}

// The returned pointer points into tracks and is only good while that vector is unchanged; no
// match gives nullptr.
const Track* Media::first(const QString& type) const {
    for (const Track& t : tracks) {
        if (t.type == type)
            return &t;
    }
    return nullptr;
}

namespace {

QMap<QString, QString> toMap(const AVDictionary* dictionary) {
    QMap<QString, QString> map;
    const AVDictionaryEntry* e = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // back continues after it.
    while ((e = av_dict_get(dictionary, "", e, AV_DICT_IGNORE_SUFFIX)))
        map.insert(QString::fromUtf8(e->key), QString::fromUtf8(e->value));
    return map;
}

}  // namespace

Media readMedia(const QString& path) {
    Media media;
    AVFormatContext* context = nullptr;
    const QByteArray name = path.toUtf8();
    if (avformat_open_input(&context, name.constData(), nullptr, nullptr) < 0) {
        media.error = "cannot open " + path;
        return media;
    }
    if (avformat_find_stream_info(context, nullptr) < 0) {
        media.error = "no stream info in " + path;
        avformat_close_input(&context);
        return media;
    }
    media.metadata = toMap(context->metadata);
    // The container duration is in AV_TIME_BASE units of microseconds, so 10000000 becomes 10 s;
    // an unknown duration gives 0.
    media.duration = context->duration == AV_NOPTS_VALUE ? 0 : context->duration / 1e6;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* s = context->streams[i];
        Track t;
        t.type = av_get_media_type_string(s->codecpar->codec_type);
        t.codec = avcodec_get_name(s->codecpar->codec_id);
        t.num = s->time_base.num;
        t.den = s->time_base.den;
        t.metadata = toMap(s->metadata);
        // A display-matrix side datum gives a rotation in degrees; tracks without one keep
        // hasRotation false.
        if (const auto* matrix = reinterpret_cast<const int32_t*>(
                av_stream_get_side_data(s, AV_PKT_DATA_DISPLAYMATRIX, nullptr))) {
            t.hasRotation = true;
            t.rotation = av_display_rotation_get(matrix);
        }
        media.tracks.push_back(t);
    }
    for (unsigned i = 0; i < context->nb_chapters; ++i) {
        const AVChapter* c = context->chapters[i];
        // Chapter bounds are converted from the chapter's own time base to seconds.
        media.chapters.push_back({double(c->start) * c->time_base.num / c->time_base.den,
                                  double(c->end) * c->time_base.num / c->time_base.den,
                                  toMap(c->metadata).value("title")});
    }
    AVPacket* packet = av_packet_alloc();
    int ret;
    while ((ret = av_read_frame(context, packet)) >= 0) {
        Packet p;
        // Packets without a pts fall back to their dts.
        p.pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        p.dts = packet->dts;
        p.duration = packet->duration;
        p.key = packet->flags & AV_PKT_FLAG_KEY;
        p.digest = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(packet->data), packet->size),
            QCryptographicHash::Sha1);
        // Tracks were pushed in stream order, so stream_index is also the track's index.
        media.tracks[packet->stream_index].packets.push_back(p);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    // Any stop other than end of file marks the read as failed, though the packets read so far
    // stay in the tracks.
    if (ret != AVERROR_EOF) {
        media.error = "read error in " + path;
        return media;
    }
    media.ok = true;
    return media;
}

QStringList filesIn(const QString& folder) {
    // Files only, with hidden and system entries included, sorted by name; folders never appear.
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return names;
}

}  // namespace corvane::engine::test
