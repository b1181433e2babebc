// Feeds arbitrary bytes, as a file, to the whole split: reading, the cut plan, the writing
// of the pieces. The first byte picks the length of the pieces.
#include <dirent.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/splitter.h"

namespace {

std::string makeFolder() {
    const char* shm = "/dev/shm";
    std::string pattern =
        std::string(access(shm, W_OK) == 0 ? shm : "/tmp") + "/corvane-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

void emptyFolder(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = makeFolder();
    if (size < 1)
        return 0;
    const std::string path = folder + "/input.mp4";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    using namespace corvane::engine;
    SplitJob job;
    job.path = path;
    // From a twentieth of a second to a few seconds: tiny inputs still make several cuts.
    job.length = Seconds{1 + data[0] % 64, 20};
    const SplitResult result = split(job);
    // A temporary piece must never outlive the run, whatever the bytes.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (std::string(entry->d_name).find(".part-") != std::string::npos)
                std::abort();
        }
        closedir(dir);
    }
    for (const std::string& piece : result.pieces)
        unlink(piece.c_str());
    emptyFolder(folder);
    return 0;
}
