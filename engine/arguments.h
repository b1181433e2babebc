// The engine's command line: the seconds and the names of the pieces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::engine {

// An exact decimal length: num / den seconds, den a power of ten.
struct Seconds {
    std::int64_t num = 0;
    std::int64_t den = 1;
};

inline constexpr std::int64_t kMaxSeconds = 2147483647;

// Digits with an optional dot and fraction, whatever the locale. Returns nullopt and sets
// `why` for text that is no number, zero, a negative number or more than kMaxSeconds.
std::optional<Seconds> parseSeconds(std::string_view text, std::string* why);

// The seconds as a person writes them: "2", "2.5".
std::string formatSeconds(const Seconds& seconds);

// "dir/a.b.mp4", 1 -> "dir/a.b_001.mp4"; no extension gives ".mp4"; past 999 four digits.
std::string pieceName(std::string_view path, int number);

// The folder that holds `path` ("." for a bare name), for the pieces' temporary files.
std::string folderOf(std::string_view path);

}  // namespace corvane::engine
