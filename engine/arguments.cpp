/*
 * Parses the engine's seconds argument into an exact decimal fraction and prints it back. It also
 * derives piece names and the folder of a path. Lengths never pass through floating point, so 0.1
 * stays 1/10.
 */
#include "engine/arguments.h"

#include <cstdio>

namespace corvane::engine {

std::optional<Seconds> parseSeconds(std::string_view text, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<Seconds> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // A leading minus is refused before any digit is read, so -0 also fails as not more than zero.
    if (!text.empty() && text.front() == '-')
        return fail("the number of seconds must be more than zero");
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    Seconds s;
    bool anyDigit = false;
    bool seenDot = false;
    int fractionDigits = 0;
    for (char c : text) {
        // A second dot falls through to the digit test and fails as no number.
        if (c == '.' && !seenDot) {
            seenDot = true;
            continue;
        }
        if (c < '0' || c > '9')
            return fail("the number of seconds is not a number");
        anyDigit = true;
        if (seenDot) {
            // Nanoseconds are finer than any track's clock: further digits change nothing.
            if (fractionDigits == 9)
                continue;
            ++fractionDigits;
            // Worked: "2.50" gives num 250, den 100.
            s.den *= 10;
        } else if (s.num > kMaxSeconds) {
            continue;  // already too large; keep scanning for stray characters
        }
        s.num = s.num * 10 + (c - '0');
    }
    if (!anyDigit)
        return fail("the number of seconds is not a number");
    // "2147483647" passes, but "2147483647.5" fails: its whole part equals the limit and leaves a
    // remainder.
    if (s.num / s.den > kMaxSeconds || (s.num / s.den == kMaxSeconds && s.num % s.den != 0))
        return fail("the number of seconds is larger than 2147483647");
    if (s.num == 0)
        return fail("the number of seconds must be more than zero");
    return s;
}

std::string formatSeconds(const Seconds& seconds) {
    std::string text = std::to_string(seconds.num / seconds.den);
    std::string fraction;
    // Digits are peeled from the remainder by falling powers of ten: 250/100 gives 2, then 5 and
    // 0, and the trailing 0 is dropped to give "2.5".
    for (std::int64_t unit = seconds.den / 10, rest = seconds.num % seconds.den; unit > 0;
         unit /= 10) {
        fraction += static_cast<char>('0' + rest / unit);
        rest %= unit;
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

namespace {

std::size_t nameStart(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string pieceName(std::string_view path, int number) {
    const std::size_t start = nameStart(path);
    const auto dot = path.find_last_of('.');
    std::string_view stem = path;
    std::string_view extension = ".mp4";
    // Only a dot inside the last name counts, so "v.1/clip" gives "v.1/clip_001.mp4".
    if (dot != std::string_view::npos && dot >= start && dot + 1 < path.size()) {
        stem = path.substr(0, dot);
        extension = path.substr(dot);
    } else if (dot != std::string_view::npos && dot >= start && dot + 1 == path.size()) {
        stem = path.substr(0, dot);  // "clip." has no extension to keep
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "_%03d", number);
    std::string name(stem);
    name += digits;
    name += extension;
    return name;
}

std::string folderOf(std::string_view path) {
    const std::size_t start = nameStart(path);
    if (start == 0)
        return ".";
    // A name straight under the root keeps the root: "/clip.mp4" gives "/".
    if (start == 1)
        return "/";
    return std::string(path.substr(0, start - 1));
}

}  // namespace corvane::engine
