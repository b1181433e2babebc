// corvane-engine -split SECONDS FILE
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/arguments.h"
#include "engine/safety.h"
#include "engine/splitter.h"

namespace {

// Bad arguments exit with 2, a failed split with 1, and success with 0.
constexpr int kUsage = 2;
constexpr int kFailed = 1;

int usage(const char* why) {
    std::fprintf(stderr, "corvane-engine: %s (usage: corvane-engine -split SECONDS FILE)\n", why);
    return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace corvane::engine;
    // Installed first, before any file is touched.
    installInterruptCleanup();

    // Requires exactly three arguments, the first of them literally -split.
    if (argc != 4 || std::string_view(argv[1]) != "-split")
        return usage("expected -split, a number of seconds and a file");
    std::string why;
    const auto length = parseSeconds(argv[2], &why);
    // Both the reason and the offending text are printed.
    if (!length)
        return usage((why + ": \"" + argv[2] + "\"").c_str());
    // The file is the last argument, so a name that begins with '-' is still a file.
    const std::string path = argv[3];
    if (path.empty())
        return usage("the file name is empty");

    SplitJob job;
    job.path = path;
    job.length = *length;
    // Each percentage goes out as its own flushed line, so a process reading the output sees it at
    // once.
    job.onProgress = [](int percent) {
        std::printf("progress %d\n", percent);
        std::fflush(stdout);
    };
    // Warnings go to stderr and do not change the exit code.
    job.onWarning = [&](const std::string& text) {
        std::fprintf(stderr, "corvane-engine: warning: %s: %s\n", path.c_str(), text.c_str());
    };
    const SplitResult result = split(job);
    if (result.failure != Failure::None) {
        std::fprintf(stderr, "corvane-engine: %s: %s\n", path.c_str(), result.reason.c_str());
        return kFailed;
    }
    return 0;
}
