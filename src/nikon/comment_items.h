// Reading labelled values out of the free text of the instrument's comments
// ("PT: A1 N:0.012", "TEMP:15C", "DHA=0.0012"). Positions are found in the
// upper-cased text and the value is taken from the text at the same place,
// so a name keeps its original case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rawbridge {

// The first blank-separated item from position `from` of text: blanks right
// there are skipped, the item ends at the next blank or the end of the text.
// Empty when from is past the end. end, when given, receives the position
// just past the item. The item is a view of text.
std::string_view ItemAt(std::string_view text, std::size_t from, std::size_t *end = nullptr);

// ItemAt after the first occurrence of label in where (a text of the same
// length as text, usually text upper-cased); found is false, and the result
// empty, when where does not hold label.
std::string_view ItemAfterLabel(std::string_view text, std::string_view where,
                                std::string_view label, bool *found = nullptr);

} // namespace rawbridge
