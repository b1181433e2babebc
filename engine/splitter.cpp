/*
 * Splits an MP4 or QuickTime file into pieces of about a requested length, without re-encoding.
 * Input reads the file through its own descriptor and validates it. Splitter then reads packets in
 * file order and chooses cuts at keyframes of one reference track. It holds each packet until the
 * piece it belongs to is certain. Each Piece writes a hidden temporary file and renames it when
 * finished. Errors anywhere are thrown as SplitFailure and become the SplitResult in split(); the
 * destructors delete any unfinished piece on the way out.
 */
#include "engine/splitter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/mathematics.h>
}

#include "engine/safety.h"

namespace corvane::engine {

namespace {

// Sequential IO in large blocks: the input is read and the pieces written in one sweep.
// The fuzzer runs on tiny files, where clearing big blocks would cost more than the work.
#ifdef CORVANE_ENGINE_SMALL_IO
constexpr int kReadBuffer = 64 << 10;
constexpr int kWriteBuffer = 64 << 10;
#else
constexpr int kReadBuffer = 1 << 20;
constexpr int kWriteBuffer = 1 << 20;
#endif
// Timestamps beyond this are damage; it keeps every sum below int64's edge.
constexpr std::int64_t kTimeLimit = std::int64_t{1} << 60;

// Thrown from any depth and caught only in split(), which copies both fields into the result.
struct SplitFailure {
    Failure failure;
    std::string reason;
};

// Never returns, so callers need no error path. The destructors of the objects on the stack clean
// up as the exception passes.
[[noreturn]] void fail(Failure failure, std::string reason) {
    throw SplitFailure{failure, std::move(reason)};
}

std::string errorText(int averror) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    return text;
}

// "/a/b.mp4" gives "b.mp4"; a path without a slash is returned whole.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A piece's name may use nearly all of the 255 bytes a name can have; its temporary name
// adds a dot and a suffix, so it keeps only the start of the name, cut between characters.
std::string temporaryStem(const std::string& name) {
    constexpr std::size_t kKeep = 200;
    if (name.size() <= kKeep)
        return name;
    std::size_t end = kKeep;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If name[200] is one, end moves back
    // to that character's first byte, which is then left out with the rest of it.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// QuickTime pieces for QuickTime files: that writer also takes PCM audio and other codecs
// an MP4 file cannot hold.
const char* writerFor(const std::string& path) {
    // Only a dot after the last slash counts as an extension: "Clip.MOV" gives "mov", and
    // "dir.mov/clip" gives no extension, hence "mp4".
    const auto dot = path.find_last_of("./");
    std::string extension =
        dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : "";
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "mov" || extension == "qt" ? "mov" : "mp4";
}

// The errno values that make a failure a full disk rather than some other write error.
bool isOutOfRoom(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// ---- input -------------------------------------------------------------------------

struct FdReader {
    // The size is taken once at open and returned for AVSEEK_SIZE, so libavformat never moves the
    // descriptor just to learn it.
    int fd = -1;
    std::int64_t size = 0;
};

// Retries reads cut short by a signal. A read of zero bytes is reported as AVERROR_EOF, which is
// the end-of-file value libavformat expects from this callback.
int readFd(void* opaque, uint8_t* buffer, int size) {
    auto* reader = static_cast<FdReader*>(opaque);
    ssize_t n;
    do {
        n = ::read(reader->fd, buffer, static_cast<size_t>(size));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return AVERROR(errno);
    if (n == 0)
        return AVERROR_EOF;
    return static_cast<int>(n);
}

int64_t seekFd(void* opaque, int64_t offset, int whence) {
    auto* reader = static_cast<FdReader*>(opaque);
    // AVSEEK_FORCE is a hint for libavformat that lseek does not understand, so it is masked off
    // before the call.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
        return reader->size;
    const off_t at = ::lseek(reader->fd, static_cast<off_t>(offset), whence);
    return at < 0 ? AVERROR(errno) : at;
}

// Box types that can open a file of the ISO media family.
bool looksLikeIsoMedia(const unsigned char* head, std::size_t n) {
    // The type of the first box sits in bytes 4 to 7. A file of fewer than 8 bytes, where pread
    // returned less, is refused here.
    if (n < 8)
        return false;
    static const char* const kTypes[] = {"ftyp", "moov", "mdat", "free", "skip", "wide",
                                         "pnot", "styp", "sidx", "moof", "uuid", "junk"};
    for (const char* type : kTypes) {
        if (std::memcmp(head + 4, type, 4) == 0)
            return true;
    }
    return false;
}

// Owns the descriptor, the IO context and the demuxer context. The constructor either opens all
// three or closes whatever it got and rethrows, because a destructor does not run for a
// constructor that throws.
class Input {
public:
    explicit Input(const std::string& path) : path_(path) {
        try {
            open();
        } catch (...) {
            close();
            throw;
        }
    }

    ~Input() { close(); }

    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    AVFormatContext* context() const { return context_; }
    std::int64_t size() const { return reader_.size; }
    // The count of bytes consumed so far; Splitter compares it with size() for its progress
    // report.
    std::int64_t position() const { return avio_tell(io_); }

private:
    void open() {
        const std::string& path = path_;
        struct stat info {};
        // stat before open separates a missing file from an unreadable one and rejects a folder
        // before any descriptor exists.
        if (::stat(path.c_str(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                fail(Failure::Missing, "missing: there is no such file");
            fail(Failure::Unreadable, std::string("unreadable: ") + std::strerror(errno));
        }
        if (S_ISDIR(info.st_mode))
            fail(Failure::NotMp4, "not an MP4 file: it is a folder");
        reader_.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (reader_.fd < 0)
            fail(Failure::Unreadable, std::string("unreadable: ") + std::strerror(errno));
        // The size comes from the descriptor actually opened, not from the earlier stat of the
        // path.
        if (::fstat(reader_.fd, &info) != 0)
            fail(Failure::Unreadable, std::string("unreadable: ") + std::strerror(errno));
        reader_.size = info.st_size;
        if (reader_.size == 0)
            fail(Failure::Empty, "empty: the file has no bytes");

        unsigned char head[8];
        // pread leaves the file offset at 0 for libavformat's first read. A short file can return
        // fewer than 8 bytes.
        const ssize_t got = ::pread(reader_.fd, head, sizeof head, 0);
        if (got < 0)
            fail(Failure::Unreadable, std::string("unreadable: ") + std::strerror(errno));
        if (!looksLikeIsoMedia(head, static_cast<std::size_t>(got)))
            fail(Failure::NotMp4, "not an MP4 file");

        // A damaged index can claim billions of samples; no table of a true file is much
        // larger than the file itself, so refuse single blocks far beyond it.
        const std::int64_t cap = std::clamp<std::int64_t>(reader_.size * 64, 32 << 20, INT_MAX);
        av_max_alloc(static_cast<size_t>(cap));

        // If the IO context cannot be made, nothing owns the buffer yet, so it is freed here.
        auto* buffer = static_cast<uint8_t*>(av_malloc(kReadBuffer));
        io_ = avio_alloc_context(buffer, kReadBuffer, 0, &reader_, readFd, nullptr, seekFd);
        if (!io_) {
            av_free(buffer);
            fail(Failure::Damaged, "out of memory");
        }
        context_ = avformat_alloc_context();
        context_->pb = io_;
        // With custom IO, closing the demuxer leaves pb alone; close() frees it itself.
        context_->flags |= AVFMT_FLAG_CUSTOM_IO;
        // The mov demuxer is chosen directly instead of being probed, since the first box was
        // already checked.
        const AVInputFormat* mov = av_find_input_format("mov");
        // On failure libavformat frees the context and nulls context_, so close() skips it.
        int ret = avformat_open_input(&context_, nullptr, mov, nullptr);
        if (ret < 0)
            fail(Failure::Damaged,
                 "truncated or damaged: its index cannot be read (" + errorText(ret) + ")");
        // Fills in what the sample descriptions leave out, such as the length of audio
        // packets in fragments. One decoding thread: a few frames are all it looks at.
        std::vector<AVDictionary*> options(context_->nb_streams, nullptr);
        for (AVDictionary*& o : options)
            av_dict_set(&o, "threads", "1", 0);
        ret = avformat_find_stream_info(context_, options.data());
        for (AVDictionary*& o : options)
            av_dict_free(&o);
        if (ret < 0)
            fail(Failure::Damaged, "truncated or damaged: " + errorText(ret));
        checkSamplesInsideFile();
    }

    // Frees the demuxer first, then the IO buffer and context, then the descriptor. Each member is
    // reset, so a second call does nothing.
    void close() {
        if (context_)
            avformat_close_input(&context_);
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
        if (reader_.fd >= 0)
            ::close(reader_.fd);
        reader_.fd = -1;
    }

    // A download cut short keeps its index but loses samples: find that before writing.
    void checkSamplesInsideFile() {
        // Example: in a 10 MB file, a sample at offset 9.9 MB with 200 KB of data would end at
        // 10.1 MB, so the file is reported damaged.
        for (unsigned i = 0; i < context_->nb_streams; ++i) {
            AVStream* stream = context_->streams[i];
            const int count = avformat_index_get_entries_count(stream);
            for (int e = 0; e < count; ++e) {
                const AVIndexEntry* entry = avformat_index_get_entry(stream, e);
                if (entry && entry->pos + entry->size > reader_.size)
                    fail(Failure::Damaged,
                         "truncated or damaged: its media data ends before its index says");
            }
        }
    }

    std::string path_;
    FdReader reader_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* context_ = nullptr;
};

// ---- output ------------------------------------------------------------------------

struct FdWriter {
    int fd = -1;
    // Kept because libavformat passes on only its own error code, which cannot tell ENOSPC apart
    // from other failures.
    int error = 0;  // first errno of a failed write, to tell a full disk from other trouble
};

// Loops until the whole block is written, since write may take only part of it. Only the first
// failing errno is recorded.
int writeFd(void* opaque, uint8_t* buffer, int size) {
    auto* writer = static_cast<FdWriter*>(opaque);
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(writer->fd, buffer + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (!writer->error)
                writer->error = errno;
            return AVERROR(errno);
        }
        done += static_cast<int>(n);
    }
    return size;
}

int64_t seekWriteFd(void* opaque, int64_t offset, int whence) {
    auto* writer = static_cast<FdWriter*>(opaque);
    whence &= ~AVSEEK_FORCE;
    // The size of the temporary file so far, taken from the descriptor.
    if (whence == AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(writer->fd, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    const off_t at = ::lseek(writer->fd, static_cast<off_t>(offset), whence);
    return at < 0 ? AVERROR(errno) : at;
}

// One read packet awaiting its piece. sequence counts packets in read order from 1, and reference
// marks the reference track. Copies of a Held share one packet, which release() frees once.
struct Held {
    AVPacket* packet = nullptr;
    std::uint64_t sequence = 0;
    bool reference = false;
};

void release(Held& held) {
    av_packet_free(&held.packet);
}

// Replaced in split() with 0666 minus the process umask.
mode_t g_fileMode = 0644;

// One output file. It is created as a hidden temporary file, registered for signal cleanup and
// given its header in the constructor. It takes packets through write() and gets its final name in
// finish(). Destroyed before that, it deletes the temporary file.
class Piece {
public:
    Piece(const AVFormatContext* input, const std::vector<int>& outputIndex,
          const std::string& finalPath, int referenceIndex)
        : input_(input),
          outputIndex_(outputIndex),
          finalPath_(finalPath),
          referenceIndex_(referenceIndex) {
        try {
            open();
        } catch (...) {
            abandon();
            throw;
        }
    }

    ~Piece() { abandon(); }

    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

private:
    void open() {
        const AVFormatContext* input = input_;
        const std::vector<int>& outputIndex = outputIndex_;
        const std::string& finalPath = finalPath_;
        const std::string folder = folderOf(finalPath);
        // The temporary file sits in the folder derived from the final path. The leading dot hides
        // it, and the suffix receives mkostemp's random characters.
        std::string pattern = folder + "/." + temporaryStem(baseName(finalPath)) + ".part-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // Creating and registering the file happen with signals held, so no signal can fall
        // between them and leave an unregistered file behind. errno is saved before releaseSignals
        // runs.
        holdSignals();
        writer_.fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        const int mkError = errno;
        if (writer_.fd >= 0) {
            tempPath_ = buffer.data();
            // slot_ stays -1 when all four slots are taken; abandon() still deletes the file, but
            // a signal does not.
            slot_ = registerTemporary(tempPath_.c_str());
        }
        releaseSignals();
        if (writer_.fd < 0) {
            if (isOutOfRoom(mkError))
                fail(Failure::DiskFull, "disk full: no room for " + baseName(finalPath));
            fail(Failure::FolderNotWritable,
                 "folder not writable: " + folder + " (" + std::strerror(mkError) + ")");
        }
        ::fchmod(writer_.fd, g_fileMode);

        // The writer follows the input's extension, so a .mov input gives QuickTime pieces.
        if (avformat_alloc_output_context2(&context_, nullptr, writerFor(finalPath), nullptr) < 0)
            fail(Failure::WriteFailed, "cannot prepare a piece");
        auto* ioBuffer = static_cast<uint8_t*>(av_malloc(kWriteBuffer));
        io_ =
            avio_alloc_context(ioBuffer, kWriteBuffer, 1, &writer_, nullptr, writeFd, seekWriteFd);
        if (!io_) {
            av_free(ioBuffer);
            fail(Failure::WriteFailed, "out of memory");
        }
        context_->pb = io_;
        context_->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Otherwise every packet is flushed on its own: one system call per sample.
        context_->flush_packets = 0;
        av_dict_copy(&context_->metadata, input->metadata, 0);

        for (unsigned i = 0; i < input->nb_streams; ++i) {
            // A negative entry marks a dropped track. Output streams are created in input order,
            // so the n-th kept track becomes output stream n.
            if (outputIndex[i] < 0)
                continue;
            const AVStream* from = input->streams[i];
            AVStream* to = avformat_new_stream(context_, nullptr);
            if (!to || avcodec_parameters_copy(to->codecpar, from->codecpar) < 0)
                fail(Failure::WriteFailed, "out of memory");
            unsigned tag = 0;
            // The input's codec tag is kept only if the output format knows the codec and maps
            // that tag back to the same codec. Otherwise 0 lets the writer choose its own tag.
            if (!av_codec_get_tag2(context_->oformat->codec_tag, from->codecpar->codec_id, &tag) ||
                av_codec_get_id(context_->oformat->codec_tag, from->codecpar->codec_tag) !=
                    from->codecpar->codec_id)
                to->codecpar->codec_tag = 0;
            to->time_base = from->time_base;
            to->avg_frame_rate = from->avg_frame_rate;
            to->r_frame_rate = from->r_frame_rate;
            to->sample_aspect_ratio = from->sample_aspect_ratio;
            to->disposition = from->disposition;
            av_dict_copy(&to->metadata, from->metadata, 0);
            for (int s = 0; s < from->nb_side_data; ++s) {
                const AVPacketSideData& side = from->side_data[s];
                // A side-data entry that cannot be allocated is left out rather than failing the
                // piece.
                uint8_t* copy = av_stream_new_side_data(to, side.type, side.size);
                if (copy)
                    std::memcpy(copy, side.data, side.size);
            }
        }
        // One offset per input stream, unset until that stream's first packet in this piece fixes
        // it.
        offsets_.assign(input->nb_streams, AV_NOPTS_VALUE);
        const int ret = avformat_write_header(context_, nullptr);
        if (ret < 0)
            failWrite(ret, "cannot start");
    }

public:
    // Moves `held` into the piece: every track's times start where the piece starts.
    void write(Held& held, std::int64_t start, AVRational startBase) {
        // Example: a piece starts at 10000 on a 1/1000 clock, so an audio track at 1/48000 gets
        // offset 480000. If its first packet has pts 480200 and duration 1024, the 200-tick gap
        // fits within one packet, so the offset becomes 480200 and the track starts at 0.
        AVPacket* packet = held.packet;
        const int from = packet->stream_index;
        const AVStream* stream = input_->streams[from];
        std::int64_t& offset = offsets_[from];
        if (offset == AV_NOPTS_VALUE) {
            offset = av_rescale_q_rnd(start, startBase, stream->time_base,
                                      static_cast<AVRounding>(AV_ROUND_DOWN));
            // The cut gives audio to the nearer side of a packet boundary; a first packet
            // that lands just after the cut starts the track, so no empty edit opens it.
            const std::int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && from != referenceIndex_ &&
                at != AV_NOPTS_VALUE && at > offset && at - offset <= packet->duration)
                offset = at;
        }
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts -= offset;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts -= offset;
        AVStream* to = context_->streams[outputIndex_[from]];
        // The writer may have changed the output time base in its header, so times are converted
        // to it here.
        av_packet_rescale_ts(packet, stream->time_base, to->time_base);
        packet->stream_index = to->index;
        // The input byte position means nothing in the new file.
        packet->pos = -1;
        const int ret = av_write_frame(context_, packet);
        // The packet is freed whether or not the write succeeded, so the caller's Held no longer
        // owns it.
        release(held);
        if (ret < 0)
            failWrite(ret, "cannot write");
    }

    // Completes the piece, whose playing time is [start, end) on the clock `base`, and
    // gives it its final name. Chapters come last because the writer takes them at the end.
    void finish(std::int64_t start, std::int64_t end, AVRational base) {
        addChapters(start, end, base);
        int ret = av_write_trailer(context_);
        if (ret < 0)
            failWrite(ret, "cannot finish");
        avio_flush(io_);
        // writer_.error also catches a failed write whose error libavformat did not return.
        if (io_->error < 0 || writer_.error)
            failWrite(io_->error, "cannot finish");
        // An error from close counts as a failed write. The descriptor is marked closed first, so
        // abandon() does not close it again.
        if (::close(writer_.fd) != 0) {
            writer_.fd = -1;
            writer_.error = errno;
            failWrite(AVERROR(errno), "cannot finish");
        }
        writer_.fd = -1;
        // The rename and the removal from the signal table form one step. If the rename fails, the
        // file stays registered, and tempPath_ stays set for abandon() to delete.
        const bool renamed = withSignalsHeld([&] {
            if (::rename(tempPath_.c_str(), finalPath_.c_str()) != 0)
                return false;
            forgetTemporary(slot_);
            slot_ = -1;
            return true;
        });
        if (!renamed)
            fail(Failure::FolderNotWritable, "folder not writable: cannot name " +
                                                 baseName(finalPath_) + " (" +
                                                 std::strerror(errno) + ")");
        // With tempPath_ empty, the destructor's abandon() leaves the named file alone.
        tempPath_.clear();
    }

private:
    // Example: a chapter from 5 to 15 s in a piece [10, 20) is clipped to 10–15 and stored as 0–5
    // relative to the piece. Chapters wholly outside the piece are skipped, and ids run 1, 2, …
    // within each piece.
    void addChapters(std::int64_t start, std::int64_t end, AVRational base) {
        for (unsigned i = 0; i < input_->nb_chapters; ++i) {
            const AVChapter* chapter = input_->chapters[i];
            const std::int64_t from = av_rescale_q(chapter->start, chapter->time_base, base);
            const std::int64_t to = av_rescale_q(chapter->end, chapter->time_base, base);
            const std::int64_t clippedFrom = std::max(from, start);
            const std::int64_t clippedTo = std::min(to, end);
            if (clippedFrom >= clippedTo)
                continue;
            auto* copy = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
            if (!copy)
                fail(Failure::WriteFailed, "out of memory");
            copy->id = static_cast<int64_t>(context_->nb_chapters) + 1;
            copy->time_base = base;
            copy->start = clippedFrom - start;
            copy->end = clippedTo - start;
            av_dict_copy(&copy->metadata, chapter->metadata, 0);
            // The array grows by one entry per chapter. If that fails, the unattached copy is
            // freed here, because the context does not own it yet.
            void* grown =
                av_realloc_array(context_->chapters, context_->nb_chapters + 1, sizeof(AVChapter*));
            if (!grown) {
                av_dict_free(&copy->metadata);
                av_free(copy);
                fail(Failure::WriteFailed, "out of memory");
            }
            context_->chapters = static_cast<AVChapter**>(grown);
            context_->chapters[context_->nb_chapters++] = copy;
        }
    }

    // Deletes the piece, then classifies the failure. An errno meaning no room gives DiskFull. Any
    // other errno gives WriteFailed. No errno means the writer refused the samples themselves,
    // reported as Damaged.
    [[noreturn]] void failWrite(int averror, const char* what) {
        const int error = writer_.error;
        const std::string name = baseName(finalPath_);
        abandon();
        if (isOutOfRoom(error))
            fail(Failure::DiskFull, "disk full while writing " + name);
        if (error)
            fail(Failure::WriteFailed,
                 std::string(what) + " " + name + ": " + std::strerror(error));
        fail(Failure::Damaged, "truncated or damaged: " + std::string(what) + " " + name +
                                   " from its samples (" + errorText(averror) + ")");
    }

    // Safe to call repeatedly and after finish(). The temporary file is deleted and its slot freed
    // with signals held, so the handler never unlinks a path that is going away.
    void abandon() {
        if (context_) {
            avformat_free_context(context_);
            context_ = nullptr;
        }
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
        if (writer_.fd >= 0) {
            ::close(writer_.fd);
            writer_.fd = -1;
        }
        if (!tempPath_.empty()) {
            withSignalsHeld([&] {
                ::unlink(tempPath_.c_str());
                forgetTemporary(slot_);
                slot_ = -1;
            });
            tempPath_.clear();
        }
    }

    const AVFormatContext* input_;
    // Refers to the Splitter's table, which must outlive every Piece.
    const std::vector<int>& outputIndex_;
    std::string finalPath_;
    std::string tempPath_;
    int slot_ = -1;
    int referenceIndex_;
    FdWriter writer_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* context_ = nullptr;
    std::vector<std::int64_t> offsets_;
};

// ---- the cut plan ------------------------------------------------------------------

class Splitter {
public:
    // Keeps video, audio and subtitle tracks the writer can hold and numbers them in order. The
    // reference track is the first kept video track, or else the first kept audio track: for
    // [audio, video, audio] it is track 1. length_ is the requested length in reference ticks,
    // rounded down: 10 s at 1/90000 gives 900000. It is held within [1, kTimeLimit].
    Splitter(const SplitJob& job, Input& input) : job_(job), input_(input) {
        AVFormatContext* context = input.context();
        outputIndex_.assign(context->nb_streams, -1);
        usualDuration_.assign(context->nb_streams, 0);
        latestDecision_.assign(context->nb_streams, AV_NOPTS_VALUE);
        int next = 0;
        const char* writer = writerFor(job.path);
        const AVOutputFormat* format = av_guess_format(writer, nullptr, nullptr);
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            AVStream* stream = context->streams[i];
            const AVMediaType type = stream->codecpar->codec_type;
            const bool media = type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO ||
                               type == AVMEDIA_TYPE_SUBTITLE;
            // Chapter lists arrive as a text track of their own; they are rebuilt per piece.
            if (!media || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
                stream->discard = AVDISCARD_ALL;
                continue;
            }
            // avformat_query_codec returns 1 only when the writer can store the codec; anything
            // else drops the track.
            if (avformat_query_codec(format, stream->codecpar->codec_id, FF_COMPLIANCE_NORMAL) !=
                1) {
                stream->discard = AVDISCARD_ALL;
                warn("track " + std::to_string(i + 1) + " (" +
                     avcodec_get_name(stream->codecpar->codec_id) + ") is left out: " +
                     (std::strcmp(writer, "mov") == 0 ? "a QuickTime" : "an MP4") +
                     " file cannot hold it");
                continue;
            }
            outputIndex_[i] = next++;
        }
        for (AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
            for (unsigned i = 0; i < context->nb_streams && reference_ < 0; ++i) {
                if (outputIndex_[i] >= 0 && context->streams[i]->codecpar->codec_type == type)
                    reference_ = static_cast<int>(i);
            }
        }
        if (reference_ < 0)
            fail(Failure::NoTrack, "no track to cut: it has no video or audio track");
        base_ = context->streams[reference_]->time_base;
        if (base_.num <= 0 || base_.den <= 0)
            fail(Failure::Damaged, "truncated or damaged: its track has no clock");
        length_ =
            av_rescale_rnd(job.length.num, base_.den,
                           job.length.den * static_cast<std::int64_t>(base_.num), AV_ROUND_DOWN);
        if (length_ <= 0 || length_ > kTimeLimit)
            length_ = length_ <= 0 ? 1 : kTimeLimit;
    }

    // Frees packets still waiting when a failure ends the run early.
    ~Splitter() {
        for (Held& held : held_)
            release(held);
        for (Held& held : text_)
            release(held);
    }

    // Reads every packet once, validates it, and queues it. Subtitles go to text_ and the rest to
    // held_. Reference packets move the cut plan. After each packet, all packets whose piece is
    // certain are written, and the previous piece is closed once no late packet can still reach
    // it. Returns the piece names in the order they were completed.
    std::vector<std::string> run() {
        AVFormatContext* context = input_.context();
        AVPacket* packet = av_packet_alloc();
        if (!packet)
            fail(Failure::Damaged, "out of memory");
        // Frees the reading packet on every exit, including a thrown failure.
        std::unique_ptr<AVPacket, void (*)(AVPacket*)> owner(
            packet, [](AVPacket* p) { av_packet_free(&p); });
        for (;;) {
            const int ret = av_read_frame(context, packet);
            if (ret == AVERROR_EOF)
                break;
            if (ret < 0)
                fail(Failure::Damaged, "truncated or damaged: " + errorText(ret));
            if (packet->flags & AV_PKT_FLAG_CORRUPT)
                fail(Failure::Damaged, "truncated or damaged: a sample is cut short");
            // Packets of dropped tracks are freed and skipped before any checks on their times.
            if (packet->stream_index < 0 ||
                static_cast<std::size_t>(packet->stream_index) >= outputIndex_.size() ||
                outputIndex_[packet->stream_index] < 0) {
                av_packet_unref(packet);
                continue;
            }
            checkTimes(packet);
            // Fragments may leave the last sample of each run without a length.
            std::int64_t& usual = usualDuration_[packet->stream_index];
            // A zero duration takes the stream's last nonzero one, or stays 0 if there was none
            // yet.
            if (packet->duration == 0)
                packet->duration = usual;
            else
                usual = packet->duration;
            // Pre-increment makes the first sequence 1. finishLast() reads sequence_ == 0 as "no
            // packets kept".
            Held held{av_packet_alloc(), ++sequence_, packet->stream_index == reference_};
            if (!held.packet)
                fail(Failure::Damaged, "out of memory");
            av_packet_move_ref(held.packet, packet);
            if (isText(held)) {
                takeText(held);
                reportProgress();
                continue;
            }
            held_.push_back(held);
            if (held.reference) {
                takeReference(held);
            } else {
                AVRational unused;
                // Records the furthest point each non-reference track has reached, which
                // finishPreviousWhenSettled() compares with the last cut.
                const std::int64_t at = decisionTime(held.packet, &unused);
                std::int64_t& latest = latestDecision_[held.packet->stream_index];
                if (at != AV_NOPTS_VALUE && (latest == AV_NOPTS_VALUE || at > latest))
                    latest = at;
            }
            settle();
            finishPreviousWhenSettled();
            reportProgress();
        }
        finishLast();
        return std::move(pieces_);
    }

private:
    static std::int64_t timeOf(const AVPacket* packet) {
        return packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    }

    // Times within ±2^60 let sums such as time plus duration, or time minus offset, stay inside
    // int64.
    void checkTimes(const AVPacket* packet) {
        for (std::int64_t t : {packet->pts, packet->dts}) {
            if (t != AV_NOPTS_VALUE && (t > kTimeLimit || t < -kTimeLimit))
                fail(Failure::Damaged, "truncated or damaged: a sample's time is out of range");
        }
        if (packet->duration < 0 || packet->duration > kTimeLimit)
            fail(Failure::Damaged, "truncated or damaged: a sample's length is out of range");
    }

    // `held` is already the last held packet.
    void takeReference(const Held& held) {
        const AVPacket* packet = held.packet;
        const std::int64_t at = timeOf(packet);
        // The first timed reference packet starts the clock; a negative start is raised to 0.
        if (!started_ && at != AV_NOPTS_VALUE)
            start(std::max<std::int64_t>(at, 0));
        if (started_ && (packet->flags & AV_PKT_FLAG_KEY) && at != AV_NOPTS_VALUE &&
            at > pieceStart_) {
            for (;;) {
                if (at <= pieceStart_ + length_) {
                    candidate_ = at;
                    candidateSequence_ = held.sequence;
                    haveCandidate_ = true;
                    break;
                }
                if (haveCandidate_) {
                    cut(candidate_, candidateSequence_);
                    continue;
                }
                cut(at, held.sequence);
                break;
            }
        }
        // No later keyframe can come before a decode time already past the limit.
        if (haveCandidate_ && packet->dts != AV_NOPTS_VALUE && packet->dts > pieceStart_ + length_)
            cut(candidate_, candidateSequence_);
        // The furthest decode time so far. settle() uses it as the earliest a cut can still come
        // when there is no candidate.
        if (packet->dts != AV_NOPTS_VALUE)
            lastReferenceDts_ = std::max(lastReferenceDts_, packet->dts);
        else if (at != AV_NOPTS_VALUE)
            lastReferenceDts_ = std::max(lastReferenceDts_, at);
        // The end of the latest reference packet, which becomes the end of the last piece.
        if (at != AV_NOPTS_VALUE)
            referenceEnd_ = std::max(referenceEnd_, at + packet->duration);
    }

    void start(std::int64_t at) {
        started_ = true;
        pieceStart_ = at;
        lastReferenceDts_ = at;
        referenceEnd_ = at;
    }

    // A track other than the reference goes to the piece in which the middle of its packet
    // lies (audio), or where it starts (subtitles and others).
    std::int64_t decisionTime(const AVPacket* packet, AVRational* base) const {
        const AVStream* stream = input_.context()->streams[packet->stream_index];
        *base = stream->time_base;
        const std::int64_t at = timeOf(packet);
        if (at == AV_NOPTS_VALUE)
            return AV_NOPTS_VALUE;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return at + packet->duration / 2;
        return at;
    }

    bool beforeTime(const Held& held, std::int64_t time) const {
        AVRational base;
        const std::int64_t at = decisionTime(held.packet, &base);
        // A packet without a time counts as before, so it goes to the current piece. The
        // comparison converts between the two time bases.
        return at == AV_NOPTS_VALUE || av_compare_ts(at, base, time, base_) < 0;
    }

    // Writes, from the front, every held packet whose piece is already certain.
    void settle() {
        while (!held_.empty()) {
            Held& front = held_.front();
            if (front.reference) {
                if (haveCandidate_ && front.sequence >= candidateSequence_)
                    return;
            } else {
                // Before the clock has started, no packet of another track can be placed.
                if (!started_)
                    return;
                const std::int64_t earliestCut = haveCandidate_ ? candidate_ : lastReferenceDts_;
                if (!beforeTime(front, earliestCut))
                    return;
            }
            writeCurrent(front);
            held_.pop_front();
        }
    }

    // A packet of another track that belongs before the last cut but arrives after it (the
    // file interleaves tracks loosely) still reaches the piece that was just cut.
    void writeCurrent(Held& held) {
        // Its time is measured from the previous piece's start, so it lands at the right spot in
        // that file.
        if (previous_ && !held.reference && beforeTime(held, pieceStart_)) {
            previous_->write(held, previousStart_, base_);
            return;
        }
        // Pieces open lazily, on their first packet or at a cut, and numbering counts openings
        // from 1.
        if (!piece_)
            openPiece();
        piece_->write(held, pieceStart_, base_);
    }

    void openPiece() {
        ++pieceNumber_;
        piece_ = std::make_unique<Piece>(input_.context(), outputIndex_,
                                         pieceName(job_.path, pieceNumber_), reference_);
    }

    // The current piece ends at `end`; it stays open for late packets of other tracks until
    // the next cut, the end of the file, or the reference track is well past its end.
    void retirePiece(std::int64_t end) {
        finishPrevious();
        if (!piece_)
            openPiece();
        if (end - pieceStart_ > length_)
            warnLong(end - pieceStart_);
        previous_ = std::move(piece_);
        previousStart_ = pieceStart_;
        previousEnd_ = end;
        previousNumber_ = pieceNumber_;
    }

    void finishPrevious() {
        if (!previous_)
            return;
        previous_->finish(previousStart_, previousEnd_, base_);
        previous_.reset();
        pieces_.push_back(pieceName(job_.path, previousNumber_));
    }

    // Done once every other audio track has reached the cut; a track that ends earlier
    // keeps the piece open until the next cut at the latest.
    void finishPreviousWhenSettled() {
        if (!previous_)
            return;
        const AVFormatContext* context = input_.context();
        for (std::size_t i = 0; i < outputIndex_.size(); ++i) {
            const AVStream* stream = context->streams[i];
            if (outputIndex_[i] < 0 || static_cast<int>(i) == reference_ ||
                stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
                continue;
            if (latestDecision_[i] == AV_NOPTS_VALUE ||
                av_compare_ts(latestDecision_[i], stream->time_base, previousEnd_, base_) < 0)
                return;
        }
        for (const Held& held : held_) {
            if (!held.reference && beforeTime(held, pieceStart_))
                return;
        }
        finishPrevious();
    }

    // Ends the current piece at `time`: reference packets from `sequence` on and other
    // packets that belong after `time` open the next piece.
    void cut(std::int64_t time, std::uint64_t sequence) {
        // held_ is emptied into rest, so on failure the catch releases both local queues; the
        // destructor would not see them.
        std::deque<Held> later;
        std::deque<Held> rest;
        rest.swap(held_);
        try {
            while (!rest.empty()) {
                Held& held = rest.front();
                const bool after =
                    held.reference ? held.sequence >= sequence : !beforeTime(held, time);
                if (after)
                    later.push_back(held);
                else
                    writeCurrent(held);
                rest.pop_front();
            }
            flushText(time);
            retirePiece(time);
        } catch (...) {
            for (Held& held : rest)
                release(held);
            for (Held& held : later)
                release(held);
            throw;
        }
        // pieceStart_ moves only after retirePiece(), which records the old start as the previous
        // piece's start and measures its length from it.
        pieceStart_ = time;
        haveCandidate_ = false;
        held_.swap(later);
    }

    // Text tracks wait for the cut so that a line shown across it can be ended there: a
    // piece then plays no longer than its video, and the line is never written twice.
    bool isText(const Held& held) const {
        return !held.reference &&
               input_.context()->streams[held.packet->stream_index]->codecpar->codec_type ==
                   AVMEDIA_TYPE_SUBTITLE;
    }

    // A line that arrives after a cut but lies before it goes to the previous piece, clipped at
    // that piece's end. Other lines wait in text_ for the next cut.
    void takeText(Held& held) {
        if (previous_ && started_ && beforeTime(held, pieceStart_)) {
            endTextAt(held, previousEnd_);
            writeCurrent(held);
            release(held);
            return;
        }
        text_.push_back(held);
    }

    // Example: with a cut at 10000 and a 1/1000 text clock, a line at 9000 lasting 3000 is
    // shortened to 1000. A line starting at or after the cut is left as it is.
    void endTextAt(Held& held, std::int64_t end) {
        AVPacket* packet = held.packet;
        const AVRational base = input_.context()->streams[packet->stream_index]->time_base;
        const std::int64_t at = timeOf(packet);
        if (at == AV_NOPTS_VALUE)
            return;
        const std::int64_t last = av_rescale_q(end, base_, base);
        if (at + packet->duration > last && last > at)
            packet->duration = last - at;
    }

    void flushText(std::int64_t cutTime) {
        // text_ is in arrival order, and flushing stops at the first line that belongs after the
        // cut.
        while (!text_.empty() && beforeTime(text_.front(), cutTime)) {
            endTextAt(text_.front(), cutTime);
            writeCurrent(text_.front());
            text_.pop_front();
        }
    }

    void finishLast() {
        // A file whose reference track has no times still gets one piece starting at 0.
        if (!started_)
            start(0);
        if (sequence_ == 0)
            fail(Failure::Damaged, "truncated or damaged: it holds no samples");
        // The last stretch is cut at the candidate only when the reference track runs past the
        // limit. Otherwise everything left stays in one piece.
        if (haveCandidate_ && referenceEnd_ > pieceStart_ + length_)
            cut(candidate_, candidateSequence_);
        while (!held_.empty()) {
            writeCurrent(held_.front());
            held_.pop_front();
        }
        // The last piece ends where the reference track ends, but never before its own start.
        const std::int64_t end = std::max(referenceEnd_, pieceStart_);
        flushText(end);
        for (Held& held : text_)
            writeCurrent(held);  // starts past the end of the video: kept, not dropped
        text_.clear();
        // Retiring and then finishing completes both the previous piece and the last one, in that
        // order.
        retirePiece(end);
        finishPrevious();
        if (job_.onProgress && lastPercent_ < 100)
            job_.onProgress(100);
    }

    // Example: 5 MB read of 20 MB gives 25. Every whole percent from lastPercent_ + 1 up to 25 is
    // reported once, starting at 0 because lastPercent_ starts at -1.
    void reportProgress() {
        if (!job_.onProgress || input_.size() <= 0)
            return;
        const std::int64_t position = std::min(input_.position(), input_.size());
        // 99 at most until the last piece is complete.
        const int percent =
            static_cast<int>(std::min<std::int64_t>(99, position * 100 / input_.size()));
        while (lastPercent_ < percent)
            job_.onProgress(++lastPercent_);
    }

    void warn(const std::string& text) {
        if (job_.onWarning)
            job_.onWarning(text);
    }

    void warnLong(std::int64_t length) {
        // Example: 1350000 ticks at 1/90000 is 15 s; against a requested 10 s, the piece is 5.000
        // s too long.
        const double seconds = static_cast<double>(length) * base_.num / base_.den;
        const double asked = static_cast<double>(job_.length.num) / job_.length.den;
        char text[256];
        std::snprintf(text, sizeof text,
                      "is %.3f s long, %.3f s longer than %s s: the video has no keyframe "
                      "to cut at in between",
                      seconds, seconds - asked, formatSeconds(job_.length).c_str());
        // The number is that of the piece being retired, because pieceNumber_ has not moved on
        // yet.
        warn(baseName(pieceName(job_.path, pieceNumber_)) + " " + text);
    }

    // Both references must outlive the Splitter; split() builds them in that order.
    const SplitJob& job_;
    Input& input_;
    std::vector<int> outputIndex_;
    int reference_ = -1;
    AVRational base_{1, 1};
    std::int64_t length_ = 1;

    bool started_ = false;
    std::int64_t pieceStart_ = 0;
    // The candidate is the latest reference keyframe within the limit. Its sequence lets a cut
    // divide reference packets by read order, not by time.
    bool haveCandidate_ = false;
    std::int64_t candidate_ = 0;
    std::uint64_t candidateSequence_ = 0;
    // Reset by start(), so a timed first packet gives these values a real origin instead of 0.
    std::int64_t lastReferenceDts_ = 0;
    std::int64_t referenceEnd_ = 0;
    std::uint64_t sequence_ = 0;
    std::deque<Held> held_;
    std::deque<Held> text_;
    std::vector<std::int64_t> usualDuration_;

    int pieceNumber_ = 0;
    std::unique_ptr<Piece> piece_;
    // The piece before the last cut, kept open for late packets of other tracks.
    std::unique_ptr<Piece> previous_;
    std::int64_t previousStart_ = 0;
    std::int64_t previousEnd_ = 0;
    int previousNumber_ = 0;
    // Unset until a track's first packet; only the audio entries are ever compared.
    std::vector<std::int64_t> latestDecision_;
    std::vector<std::string> pieces_;
    int lastPercent_ = -1;
};

}  // namespace

SplitResult split(const SplitJob& job) {
    // umask can only be read by setting it, so the old mask is put straight back. A mask of 022
    // gives pieces the mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    g_fileMode = 0666 & ~mask;
    // libavformat's log is silenced because failures reach the caller only as the result's reason.
    av_log_set_level(AV_LOG_QUIET);

    SplitResult result;
    try {
        // Input is built first, so it is destroyed last, after the Splitter and its pieces have
        // cleaned up.
        Input input(job.path);
        Splitter splitter(job, input);
        result.pieces = splitter.run();
    } catch (const SplitFailure& failure) {
        result.failure = failure.failure;
        result.reason = failure.reason;
    } catch (const std::bad_alloc&) {
        result.failure = Failure::Damaged;
        result.reason = "out of memory";
    }
    return result;
}

}  // namespace corvane::engine
