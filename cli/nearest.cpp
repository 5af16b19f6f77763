/*
 * Finds the known word closest to a typed one, by counting the edits to each candidate and keeping
 * the lowest count within a limit.
 */
#include "cli/nearest.h"

#include <algorithm>
#include <vector>

namespace rawbridge::cli {

// Each cell builds on smaller prefixes, so the rows are filled top down and the last cell is the
// answer.
std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // d[i][j]: the edits from a's first i letters to b's first j, in rows
    // of b.size() + 1.
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * width);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t & { return d[i * width + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i)
        at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            // Two swapped neighbours count as one edit: "fomr" to "form" is 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

std::string NearestWord(std::string_view typed, std::span<const std::string> known)
{
    // Up to 5 letters allow one edit, 6 to 8 allow two.
    const std::size_t allowed = std::max<std::size_t>(1, typed.size() / 3);
    std::string best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string &word : known) {
        std::size_t distance = EditDistance(typed, word);
        // Strictly less, so the earliest word wins a tie; with none in reach, best stays empty.
        if (distance < bestDistance) {
            best = word;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace rawbridge::cli
