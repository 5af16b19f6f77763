// The nearest of a few known words to a mistyped one, for "did you mean".
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rawbridge::cli {

// Edits (a letter added, dropped, changed, or two neighbours swapped) that
// turn one word into the other.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The known word closest to typed, when it is close enough to be what was
// meant (about one edit in three letters); else empty.
std::string NearestWord(std::string_view typed, std::span<const std::string> known);

} // namespace rawbridge::cli
