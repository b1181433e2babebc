// Real files through the real engine: where it cuts, and what each piece keeps.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "engine/progress_line.h"
#include "harness.h"

using namespace corvane::engine::test;

namespace {

// One audio frame of 1024 samples at 48 kHz, about 21.3 ms: the slack allowed wherever audio may
// run past the video or be trimmed against it.
constexpr double kAudioFrame = 1024.0 / 48000.0;
constexpr double kTick = 1e-6;

// Hashes the whole file with SHA-1 so a run can be shown to leave the input byte for byte as it
// was; a file that cannot be opened gives an empty digest.
QByteArray digestOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

// Lists track types in file order, skipping "data" tracks; a position in this list is the index
// mediaTrack takes, so once the lists match, one index names the same kind of track in the source
// and in each piece.
QStringList mediaTypes(const Media& m) {
    QStringList types;
    for (const Track& t : m.tracks) {
        if (t.type != "data")  // a chapter list is a track of its own
            types << t.type;
    }
    return types;
}

// Returns the n-th track that is not "data", or nullptr if there are fewer; seen++ runs only for
// such tracks because && short-circuits, so with tracks video, data, audio, n = 1 gives the audio.
const Track* mediaTrack(const Media& m, int n) {
    int seen = 0;
    for (const Track& t : m.tracks) {
        if (t.type != "data" && seen++ == n)
            return &t;
    }
    return nullptr;
}

// The writer ends every text track with an empty sample; the source has its own.
QByteArray emptyText() {
    return QCryptographicHash::hash(QByteArray(2, '\0'), QCryptographicHash::Sha1);
}

// Where the source's cutting track starts to play.
double cut0(const Media& m) {
    // Video is preferred and audio taken otherwise; the pointer is used unchecked, so the source
    // must have one of the two, and a negative start counts as 0.
    const Track* t = m.first("video") ? m.first("video") : m.first("audio");
    return std::max(0.0, t->start());
}

// What splitAndCheck found: besides the engine's own exit code, run.exitCode marks the check that
// failed: -1 a crash with exit code 0, -2 the input changed, -3 wrong or missing piece names, -4
// samples lost, repeated or reordered, -5 total playing time off.
struct Outcome {
    QStringList pieces;   // full paths
    QList<double> spans;  // playing time of each piece on the cutting track
    // Parsed pieces, each added only after it passes its checks, so after a failure this holds
    // fewer entries than pieces.
    QList<Media> media;
    EngineRun run;
};

}  // namespace

class SplitTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString regular_, gaps_, single_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // A fresh folder holding only a copy of `source` under `name`.
    QString stage(const QString& source, const QString& name) {
        // The static counter gives every call its own folder, so the before-and-after listing in
        // splitAndCheck sees only the files of one run.
        static int n = 0;
        const QString folder = dir_.filePath(QString("run%1").arg(++n));
        QDir().mkpath(folder);
        const QString target = folder + "/" + name;
        QFile::copy(source, target);
        return target;
    }

    // Runs the engine on `file` and checks what holds for every split: the pieces' names and
    // folder, nothing else left there, the input untouched, each piece starting on a
    // keyframe with its tracks at 0 and in step, every sample once and in order across the
    // seams, and playing times that add up to the source's.
    Outcome splitAndCheck(const QString& file, const QString& seconds,
                          const QStringList& extraArgs = {}, const QString& cwd = {}) {
        Outcome o;
        const QFileInfo info(file);
        const QStringList before = filesIn(info.absolutePath());
        const QByteArray digestBefore = digestOf(file);
        const Media source = readMedia(file);
        if (!source.ok) {
            qWarning("%s", qPrintable(source.error));
            return o;
        }
        QStringList args{"-split", seconds};
        // extraArgs replaces the file argument, so a caller can name the file relatively or as a
        // user would type it, while file still gives the real path for every check; cwd sets where
        // the engine runs.
        args << (extraArgs.isEmpty() ? QStringList{file} : extraArgs);
        o.run = runEngine(args, cwd);
        if (o.run.crashed || o.run.exitCode != 0) {
            qWarning("engine failed (%d): %s", o.run.exitCode, o.run.err.constData());
            // A crash may come with exit code 0, so it is turned into -1 to make the callers'
            // QCOMPARE(exitCode, 0) fail.
            o.run.exitCode = o.run.exitCode == 0 ? -1 : o.run.exitCode;
            return o;
        }
        if (digestOf(file) != digestBefore) {
            qWarning("the input changed");
            o.run.exitCode = -2;
        }

        // Names: stem_001.ext ... and nothing else new in the folder.
        const QString stem = info.completeBaseName().isEmpty() || info.suffix().isEmpty()
                                 ? info.fileName()
                                 : info.completeBaseName();
        // These follow pieceName's rule: "a.b.mp4" gives stem "a.b", since completeBaseName drops
        // only the last suffix, while "movie", with no suffix, keeps its whole name and gets
        // extension "mp4".
        const QString ext = info.suffix().isEmpty() ? "mp4" : info.suffix();
        QStringList after = filesIn(info.absolutePath());
        for (const QString& name : before)
            after.removeOne(name);
        // The K new files must be exactly stem_001.ext to stem_K.ext; a stray file or a gap leaves
        // some expected name missing, giving -3.
        for (int i = 1; i <= after.size(); ++i) {
            const QString expected =
                QString("%1_%2.%3").arg(stem).arg(i, 3, 10, QChar('0')).arg(ext);
            if (!after.contains(expected)) {
                qWarning("pieces %s, expected %s", qPrintable(after.join(", ")),
                         qPrintable(expected));
                o.run.exitCode = -3;
                return o;
            }
            o.pieces << info.absolutePath() + "/" + expected;
        }

        const bool hasVideo = source.first("video");
        const QString cutType = hasVideo ? "video" : "audio";
        const QStringList types = mediaTypes(source);
        // joined[i] gathers the sample digests of track i from every piece in order, to be
        // compared with the source's after the loop.
        std::vector<std::vector<QByteArray>> joined(types.size());
        double total = 0;
        for (const QString& piece : o.pieces) {
            const Media m = readMedia(piece);
            // QVERIFY and QCOMPARE return from the function they are in, which must return void;
            // the lambda lets a failing check end only this piece, and currentTestFailed below
            // then stops the loop.
            [&] {
                QVERIFY2(m.ok, qPrintable(m.error));
                QCOMPARE(mediaTypes(m), types);
                const Track* cut = m.first(cutType);
                QVERIFY(cut && !cut->packets.empty());
                QVERIFY2(cut->packets.front().key, qPrintable(piece));
                if (hasVideo)
                    QVERIFY2(std::abs(cut->start()) < kTick, qPrintable(piece));
                for (int i = 0; i < types.size(); ++i) {
                    const Track& t = *mediaTrack(m, i);
                    if (t.type == "audio" && !t.packets.empty() && &t != cut) {
                        // In step with the video: no empty edit, at most one frame trimmed.
                        // The first piece keeps the source's own lead of audio over video.
                        const Track& from = *mediaTrack(source, i);
                        // lead is 0 except in the first piece, where it is how far the source's
                        // audio starts before its cutting track, capped at 0: audio at -0.021 s
                        // against video at 0 gives -0.021, so that piece's audio may start as
                        // early as about -0.042 s.
                        const double lead = o.pieces.size() == 0 || piece != o.pieces.front()
                                                ? 0
                                                : std::min(0.0, from.start() - cut0(source));
                        // The audio may start at most a tick after 0 and less than one frame, plus
                        // lead, before it, so it neither waits behind an empty edit nor loses more
                        // than one frame at the front.
                        QVERIFY2(
                            t.start() <= kTick && t.start() > lead - kAudioFrame - kTick,
                            qPrintable(QString("%1 audio starts at %2").arg(piece).arg(t.start())));
                    }
                    for (const Packet& p : t.packets) {
                        // Empty subtitle samples are left out here and in the source, since each
                        // piece's writer ends the track with one of its own.
                        if (!(t.type == "subtitle" && p.digest == emptyText()))
                            joined[i].push_back(p.digest);
                    }
                }
                // A negative start is counted from 0, so time before zero does not lengthen a
                // piece's span.
                const double span = cut->end() - std::max(0.0, cut->start());
                o.spans << span;
                total += span;
            }();
            if (QTest::currentTestFailed())
                return o;
            o.media << m;
        }
        for (int i = 0; i < types.size(); ++i) {
            std::vector<QByteArray> original;
            const Track& t = *mediaTrack(source, i);
            for (const Packet& p : t.packets) {
                if (!(t.type == "subtitle" && p.digest == emptyText()))
                    original.push_back(p.digest);
            }
            // Equal lists show that every sample of the source appears once and in order across
            // all seams; a sample repeated at a cut or lost between pieces changes the list.
            if (joined[i] != original) {
                qWarning("track %d: %zu samples in the pieces, %zu in the source, or out of order",
                         i, joined[i].size(), original.size());
                o.run.exitCode = -4;
            }
        }
        const Track* cut = source.first(cutType);
        const double sourceSpan = cut->end() - std::max(0.0, cut->start());
        if (std::abs(total - sourceSpan) > 1e-3) {
            qWarning("pieces play %f s, the source %f s", total, sourceSpan);
            o.run.exitCode = -5;
        }
        return o;
    }

    static int warnings(const EngineRun& run) {
        // Counts stderr lines that contain "warning" anywhere, case-sensitively, each line once.
        return QString::fromUtf8(run.err).split('\n').filter("warning").size();
    }

private slots:
    // Builds three fixtures: regular_, 10 s with a keyframe every 25th frame; gaps_, 10 s with
    // keyframes forced at 0, 1, 2, 5, 6 and 9 s; single_, 6 s with a keyframe forced only at 0.
    // -shortest ends each at its shorter stream.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QStringList audio = audioSource(10);
        regular_ = path("regular.mp4");
        QVERIFY(makeMedia(regular_, videoSource(10) + audio +
                                        h264WithKeyframes("expr:eq(mod(n,25),0)") +
                                        QStringList{"-c:a", "aac", "-shortest"}));
        gaps_ = path("gaps.mp4");
        QVERIFY(makeMedia(gaps_, videoSource(10) + audio + h264WithKeyframes("0,1,2,5,6,9") +
                                     QStringList{"-c:a", "aac", "-shortest"}));
        single_ = path("single.mp4");
        QVERIFY(makeMedia(single_, videoSource(6) + audioSource(6) + h264WithKeyframes("0") +
                                       QStringList{"-c:a", "aac", "-shortest"}));
    }

    // The cut rule: each piece ends at the last keyframe at or before its start plus N, or, if
    // there is none, at the next keyframe, with one warning per such long piece. For gaps_ with N
    // = 2: 0 to 2; nothing in (2, 4], so 2 to 5, long; 5 to 6; nothing in (6, 8], so 6 to 9, long;
    // 9 to 10, giving 2, 3, 1, 3, 1 and two warnings.
    void cutRule_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QList<double>>("spans");
        QTest::addColumn<int>("longPieces");
        QTest::newRow("keyframe on every limit") << "regular"
                                                 << "2" << QList<double>{2, 2, 2, 2, 2} << 0;
        QTest::newRow("fraction: last keyframe before")
            << "regular"
            << "2.5" << QList<double>{2, 2, 2, 2, 2} << 0;
        QTest::newRow("short last piece") << "regular"
                                          << "3" << QList<double>{3, 3, 3, 1} << 0;
        QTest::newRow("file shorter than N") << "regular"
                                             << "100" << QList<double>{10} << 0;
        QTest::newRow("file exactly N") << "regular"
                                        << "10" << QList<double>{10} << 0;
        QTest::newRow("huge N") << "regular"
                                << "2147483647" << QList<double>{10} << 0;
        QTest::newRow("keyframe gaps longer than N") << "gaps"
                                                     << "2" << QList<double>{2, 3, 1, 3, 1} << 2;
        QTest::newRow("N shorter than a frame")
            << "regular"
            << "0.01" << QList<double>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << 10;
        QTest::newRow("single keyframe") << "single"
                                         << "2" << QList<double>{6} << 1;
    }
    void cutRule() {
        QFETCH(QString, fixture);
        QFETCH(QString, seconds);
        QFETCH(QList<double>, spans);
        QFETCH(int, longPieces);
        const QString source = fixture == "gaps" ? gaps_ : fixture == "single" ? single_ : regular_;
        const Outcome o = splitAndCheck(stage(source, "clip.mp4"), seconds);
        QCOMPARE(o.run.exitCode, 0);
        QCOMPARE(o.spans.size(), spans.size());
        for (int i = 0; i < spans.size(); ++i)
            QVERIFY2(std::abs(o.spans[i] - spans[i]) < 1e-3,
                     qPrintable(QString("piece %1 plays %2 s").arg(i + 1).arg(o.spans[i])));
        // longPieces is the number of pieces longer than N, each expected to bring exactly one
        // warning line.
        QCOMPARE(warnings(o.run), longPieces);
        // The container may pass N by audio that ends at most one frame after the video.
        const double n = seconds.toDouble();
        for (int i = 0; i < o.media.size(); ++i) {
            if (spans[i] <= n)
                QVERIFY(o.media[i].duration <= n + kAudioFrame + 1e-3);
        }
    }

    void longPieceWarningNamesPieceAndExcess() {
        const Outcome o = splitAndCheck(stage(gaps_, "clip.mp4"), "2");
        QCOMPARE(o.run.exitCode, 0);
        const QString err = QString::fromUtf8(o.run.err);
        // The warning names the piece and gives its length and its excess over N to three
        // decimals; with gaps_ and N = 2, pieces 2 and 4 run 3 s.
        QVERIFY2(err.contains("clip_002.mp4 is 3.000 s long, 1.000 s longer than 2 s"),
                 qPrintable(err));
        QVERIFY2(err.contains("clip_004.mp4 is 3.000 s long"), qPrintable(err));
    }

    // Every non-empty stdout line must parse as a progress line, each strictly above the last and
    // the final one 100, so stdout holds nothing else and no percentage twice.
    void progressIsOneLinePerPercentUpTo100() {
        const Outcome o = splitAndCheck(stage(regular_, "clip.mp4"), "2");
        QCOMPARE(o.run.exitCode, 0);
        int last = -1;
        for (const QByteArray& line : o.run.out.split('\n')) {
            if (line.isEmpty())
                continue;
            const auto percent = corvane::engine::parseProgressLine(line.toStdString());
            QVERIFY2(percent, line.constData());
            QVERIFY(*percent > last);
            last = *percent;
        }
        QCOMPARE(last, 100);
    }

    // Container and codec variants, each 6 s with a keyframe every 25th frame and split at 2 s
    // into three pieces: index at the front, fragmented, no audio, QuickTime with AAC or PCM
    // audio, H.265 with B-frames, and two audio tracks.
    void inputsOfTheFamily_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("make");
        QTest::addColumn<int>("pieces");
        const QStringList h264 = h264WithKeyframes("expr:eq(mod(n,25),0)");
        const QStringList aac{"-c:a", "aac", "-shortest"};
        QTest::newRow("index at the start")
            << "start.mp4"
            << videoSource(6) + audioSource(6) + h264 + aac + QStringList{"-movflags", "+faststart"}
            << 3;
        QTest::newRow("fragmented") << "frag.mp4"
                                    << videoSource(6) + audioSource(6) + h264 + aac +
                                           QStringList{"-movflags", "frag_keyframe+empty_moov"}
                                    << 3;
        QTest::newRow("video only") << "silent.mp4" << videoSource(6) + h264 << 3;
        QTest::newRow("QuickTime")
            << "clip.mov" << videoSource(6) + audioSource(6) + h264 + aac << 3;
        QTest::newRow("QuickTime with PCM audio")
            << "pcm.MOV"
            << videoSource(6) + audioSource(6) + h264 +
                   QStringList{"-c:a", "pcm_s16le", "-shortest"}
            << 3;
        QTest::newRow("H.265")
            << "hevc.mp4"
            << videoSource(6) + audioSource(6) +
                   QStringList{"-c:v",
                               "libx265",
                               "-preset",
                               "ultrafast",
                               "-tag:v",
                               "hvc1",
                               "-x265-params",
                               "log-level=none:keyint=25:min-keyint=25:scenecut=0:bframes=2"} +
                   aac
            << 3;
        // The explicit -map options keep both audio inputs, since ffmpeg by default picks only one
        // audio stream.
        QTest::newRow("two audio tracks")
            << "dual.mp4"
            << videoSource(6) + audioSource(6) + audioSource(6) + h264 + aac +
                   QStringList{"-map", "0", "-map", "1", "-map", "2"}
            << 3;
    }
    void inputsOfTheFamily() {
        QFETCH(QString, name);
        QFETCH(QStringList, make);
        QFETCH(int, pieces);
        const QString source = path(name);
        QVERIFY(makeMedia(source, make));
        const Outcome o = splitAndCheck(stage(source, name), "2");
        QCOMPARE(o.run.exitCode, 0);
        QCOMPARE(o.pieces.size(), pieces);
        for (double span : o.spans)
            QVERIFY(span <= 2 + kTick);
    }

    // Without video the audio track is the cutting track and is cut between packets, so a full
    // piece ends within one packet of N and no piece exceeds it.
    void audioOnlyCutsAtPacketsWithinN() {
        const QString source = path("tone.m4a");
        QVERIFY(makeMedia(source, audioSource(5) + QStringList{"-c:a", "aac"}));
        const Outcome o = splitAndCheck(stage(source, "tone.m4a"), "1");
        QCOMPARE(o.run.exitCode, 0);
        // Five full pieces, plus a short sixth when the encoded audio plays slightly past 5 s,
        // since the spans must add up to the source's.
        QVERIFY(o.pieces.size() >= 5 && o.pieces.size() <= 6);
        QVERIFY(o.pieces.front().endsWith("tone_001.m4a"));
        for (int i = 0; i < o.spans.size(); ++i) {
            QVERIFY(o.spans[i] <= 1 + kTick);
            if (i + 1 < o.spans.size())  // full pieces: within one packet of N
                QVERIFY(o.spans[i] > 1 - kAudioFrame - kTick);
        }
    }

    // A source with a title, chapters, subtitles, audio and subtitle languages and a rotation,
    // split at 2 s: every piece keeps the title, rotation and languages, and gets the chapters
    // clipped to its own span and counted from 0.
    void tracksKeepTheirDetails() {
        const QString plain = path("details-plain.mp4");
        const QString srt = path("lines.srt");
        QFile subtitles(srt);
        QVERIFY(subtitles.open(QIODevice::WriteOnly));
        subtitles.write(
            "1\n00:00:00,500 --> 00:00:01,500\nOne\n\n"
            "2\n00:00:02,500 --> 00:00:03,500\nTwo\n\n"
            "3\n00:00:03,600 --> 00:00:04,600\nAcross\n\n");
        subtitles.close();
        const QString chapters = path("chapters.txt");
        QFile meta(chapters);
        QVERIFY(meta.open(QIODevice::WriteOnly));
        meta.write(
            ";FFMETADATA1\ntitle=Été au lac\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=3000\ntitle=Start\n"
            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=3000\nEND=6000\ntitle=End\n");
        meta.close();
        QVERIFY(makeMedia(plain, videoSource(6) + audioSource(6) + QStringList{"-i", srt} +
                                     h264WithKeyframes("expr:eq(mod(n,25),0)") +
                                     QStringList{"-c:a", "aac", "-c:s", "mov_text", "-map", "0",
                                                 "-map", "1", "-map", "2", "-t", "6"}));
        // Rotation survives only a stream copy in the ffmpeg tool.
        const QString source = path("details.mp4");
        QVERIFY(makeMedia(source,
                          {"-i", plain, "-i", chapters, "-map", "0", "-map_metadata", "1",
                           "-map_chapters", "1", "-c", "copy", "-metadata:s:a:0", "language=fra",
                           "-metadata:s:s:0", "language=deu", "-metadata:s:v:0", "rotate=90"}));

        const Outcome o = splitAndCheck(stage(source, "details.mp4"), "2");
        QCOMPARE(o.run.exitCode, 0);
        QCOMPARE(o.media.size(), 3);
        // Chapters 0-3 and 3-6 seen through pieces 0-2, 2-4, 4-6.
        const QList<QList<Chapter>> expected{
            {{0, 2, "Start"}}, {{0, 1, "Start"}, {1, 2, "End"}}, {{0, 2, "End"}}};
        for (int i = 0; i < 3; ++i) {
            const Media& m = o.media[i];
            QCOMPARE(m.metadata.value("title"), QString("Été au lac"));
            const Track* video = m.first("video");
            QVERIFY(video->hasRotation);
            QCOMPARE(std::lround(std::abs(video->rotation)), 90L);
            QCOMPARE(m.first("audio")->metadata.value("language"), QString("fra"));
            QCOMPARE(m.first("subtitle")->metadata.value("language"), QString("deu"));
            QCOMPARE(int(m.chapters.size()), int(expected[i].size()));
            for (int c = 0; c < expected[i].size(); ++c) {
                QCOMPARE(m.chapters[c].title, expected[i][c].title);
                QVERIFY(std::abs(m.chapters[c].start - expected[i][c].start) < 1e-3);
                QVERIFY(std::abs(m.chapters[c].end - expected[i][c].end) < 1e-3);
            }
        }
        // "Two" (2.5-3.5 s) is shown 0.5 s into the second piece; "Across" (3.6-4.6 s) is
        // ended at the cut at 4 s, so no piece plays longer than its video and audio.
        const Track* text = o.media[1].first("subtitle");
        bool two = false, across = false;
        for (const Packet& p : text->packets) {
            const double at = text->seconds(p.pts);
            // duration > 0 keeps a zero-length sample at 0.5 s from counting as the cue.
            two |= p.duration > 0 && std::abs(at - 0.5) < 1e-3;
            // Starting 1.6 s into the piece with 0.4 s left means the cue ends at the piece's end,
            // 4 s in the source; seconds converts the track's ticks to seconds.
            across |= std::abs(at - 1.6) < 1e-3 && std::abs(text->seconds(p.duration) - 0.4) < 1e-3;
        }
        QVERIFY(two);
        QVERIFY(across);
        for (const Media& m : o.media) {
            QVERIFY(m.duration <= 2 + kAudioFrame + 1e-3);
            QVERIFY(m.first("subtitle")->end() <= 2 + 1e-3);
        }
    }

    void bFramesStartAtZeroWithoutEmptyEdit() {
        // Pieces of a B-frame stream: the keyframe is decoded before it is shown, so its
        // decode time is below zero while its presentation time is exactly zero.
        const Outcome o = splitAndCheck(stage(regular_, "clip.mp4"), "2");
        QCOMPARE(o.run.exitCode, 0);
        for (const Media& m : o.media) {
            const Track* video = m.first("video");
            QCOMPARE(video->packets.front().pts, qint64(0));
            QVERIFY(video->packets.front().dts < 0);
            // At least one packet with pts differing from dts shows the stream really has
            // reordered frames, so the checks above are not met trivially.
            bool reordered = false;
            for (const Packet& p : video->packets)
                reordered |= p.pts != p.dts;
            QVERIFY(reordered);
        }
    }

    // Names that must reach the engine intact; a non-empty argument is passed instead of the full
    // path, with the engine run in the file's folder. The 10 s source split at 5 s gives two
    // pieces.
    void pathsOfEveryKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>(
            "argument");  // how the file is named to the engine; "" = full path
        QTest::newRow("spaces") << "my holiday clip.mp4"
                                << "";
        QTest::newRow("quotes") << "say \"cheese\" 'now'.mp4"
                                << "";
        QTest::newRow("non-ASCII") << "Ünïcödé 東京.mp4"
                                   << "";
        QTest::newRow("leading dash, ./") << "-x.mp4"
                                          << "./-x.mp4";
        // The file is named like the option itself, so the engine must take it as the file from
        // its place after the seconds.
        QTest::newRow("leading dash, bare") << "-split.mp4"
                                            << "-split.mp4";
        QTest::newRow("no extension") << "movie"
                                      << "";
        QTest::newRow("dots in name") << "a.b.mp4"
                                      << "";
        QTest::newRow("relative") << "rel.mp4"
                                  << "rel.mp4";
        // 246 characters plus ".mp4" make 250; the piece name adds "_001" for 254, within the
        // usual 255-byte limit on a file name.
        QTest::newRow("longest name") << QString(246, 'n') + ".mp4"
                                      << "";
        // 123 copies of é take 246 bytes in UTF-8, so this name is as long in bytes as the row
        // above though only 127 characters long.
        QTest::newRow("long non-ASCII name") << QString(123, QChar(0x00E9)) + ".mp4"
                                             << "";
    }
    void pathsOfEveryKind() {
        QFETCH(QString, name);
        QFETCH(QString, argument);
        const QString file = stage(regular_, name);
        const QString folder = QFileInfo(file).absolutePath();
        const Outcome o = argument.isEmpty() ? splitAndCheck(file, "5")
                                             : splitAndCheck(file, "5", {argument}, folder);
        QCOMPARE(o.run.exitCode, 0);
        QCOMPARE(o.pieces.size(), 2);
    }

    // Run from a sibling folder with a relative path such as "../runN/clip.mp4", the pieces must
    // still land beside the file, and the folder it ran in must stay empty.
    void piecesGoBesideTheFileWhateverTheCurrentFolder() {
        const QString file = stage(regular_, "clip.mp4");
        const QString elsewhere = dir_.filePath("elsewhere");
        QDir().mkpath(elsewhere);
        const QString relative = QDir(elsewhere).relativeFilePath(file);
        const Outcome o = splitAndCheck(file, "5", {relative}, elsewhere);
        QCOMPARE(o.run.exitCode, 0);
        QCOMPARE(o.pieces.size(), 2);
        QVERIFY(filesIn(elsewhere).isEmpty());
    }

    // splitAndCheck is not used: the overwritten clip_001.mp4 is not a new file, so its name check
    // would find clip_001 missing and give -3.
    void existingPieceIsReplaced() {
        const QString file = stage(regular_, "clip.mp4");
        const QString old = QFileInfo(file).absolutePath() + "/clip_001.mp4";
        QFile stale(old);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old bytes");
        stale.close();
        const EngineRun run = runEngine({"-split", "5", file});
        QCOMPARE(run.exitCode, 0);
        const Media m = readMedia(old);
        QVERIFY(m.ok);
        // The stale bytes were replaced by a readable first piece whose video runs to 5 s.
        QVERIFY(std::abs(m.first("video")->end() - 5) < 1e-3);
        // The folder holds exactly the input and two pieces, so no stray or temporary file was
        // left behind.
        QCOMPARE(filesIn(QFileInfo(file).absolutePath()),
                 QStringList({"clip.mp4", "clip_001.mp4", "clip_002.mp4"}));
    }
};

QTEST_GUILESS_MAIN(SplitTest)
#include "test_split.moc"
