// Cuts one ISO media file into consecutive pieces of at most a given playing time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/arguments.h"

namespace corvane::engine {

enum class Failure {
    None,
    Missing,
    Unreadable,
    Empty,
    NotMp4,
    Damaged,
    NoTrack,
    FolderNotWritable,
    DiskFull,
    WriteFailed,
};

struct SplitJob {
    std::string path;  // the pieces go into this file's folder
    Seconds length;
    std::function<void(int percent)> onProgress;  // once per whole percent
    std::function<void(const std::string&)>
        onWarning;  // a piece longer than asked, a dropped track
};

struct SplitResult {
    Failure failure = Failure::None;
    std::string reason;               // one line for the user, without the file's name
    std::vector<std::string> pieces;  // paths of the complete pieces, in order
};

// Single pass over the input: plans each cut while reading, holding back at most the
// packets between the latest usable keyframe and the decision. Never writes the input.
SplitResult split(const SplitJob& job);

}  // namespace corvane::engine
