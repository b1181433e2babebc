// Reading what the splitting engine prints. Standard C++ only: the program links this.
#pragma once

#include <optional>
#include <string_view>

namespace corvane::engine {

// "progress 37" -> 37; anything else (other text, a number outside 0..100) -> nullopt.
// A trailing '\r' or '\n' is ignored.
std::optional<int> parseProgressLine(std::string_view line);

// The engine ends a failed run with one line naming the file and the reason; warnings
// may come before it. Returns the last line that is not blank, without its line end.
std::string_view lastMessageLine(std::string_view stderrText);

}  // namespace corvane::engine
