/*
 * Parses the engine's "progress N" lines and picks the final message line out of its error output.
 * Both functions return views into the caller's text, so their results stay valid only as long as
 * that text does.
 */
#include "engine/progress_line.h"

namespace corvane::engine {

namespace {

// Strips every trailing '\n' and '\r', so "a\r\n\n" becomes "a".
std::string_view trimLineEnd(std::string_view s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool isBlank(std::string_view s) {
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

}  // namespace

std::optional<int> parseProgressLine(std::string_view line) {
    constexpr std::string_view prefix = "progress ";
    line = trimLineEnd(line);
    if (line.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view digits = line.substr(prefix.size());
    // At most three digits are accepted: "progress 007" gives 7, while "progress 0100" is refused
    // before the range check is reached.
    if (digits.empty() || digits.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 100)
        return std::nullopt;
    return value;
}

std::string_view lastMessageLine(std::string_view stderrText) {
    std::string_view rest = stderrText;
    while (!rest.empty()) {
        rest = trimLineEnd(rest);
        // Example: "warn\nfile: bad\n\n" trims to "warn\nfile: bad", and its last line, "file:
        // bad", is returned. A blank last line is cut off and the search moves one line up.
        const auto start = rest.find_last_of('\n');
        const std::string_view line =
            start == std::string_view::npos ? rest : rest.substr(start + 1);
        if (!isBlank(line))
            return trimLineEnd(line);
        if (start == std::string_view::npos)
            break;
        rest = rest.substr(0, start);
    }
    return {};
}

}  // namespace corvane::engine
