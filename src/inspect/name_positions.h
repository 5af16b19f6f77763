// Where each name was last placed, for the setups that stand on it later
// and the backsights oriented by it. A large job has nearly as many names as
// points: the table keeps one in about 55 bytes (a packed entry, a slot and
// the name's bytes), where a map of strings takes over 100. Where the names
// that will be looked for are known beforehand, the table holds those only:
// each is watched, and takes a position when one is set for it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "util/number.h"

namespace rawbridge::inspect {

struct Position {
    double North = 0.0, East = 0.0;
    double Elevation = NullValue; // NullValue: unknown
    std::uint32_t Frame = 0;      // 0 the job's own frame; n the n-th local frame
};

class NamePositions {
public:
    // Names are compared byte for byte.
    void Set(std::string_view name, const Position &at);
    // A name to keep the position of once it has one.
    void Watch(std::string_view name);
    // Sets the position of a name that is watched or has one; nothing for
    // any other name.
    void Update(std::string_view name, const Position &at);
    // Null when the name has no position.
    const Position *Find(std::string_view name) const;
    // The names set or watched.
    std::size_t Size() const { return FEntries.size(); }

private:
    struct Entry {
        Position At;
        std::uint32_t Name = 0; // where its bytes start in the blocks
        bool Placed = false;    // false: watched, without a position yet
    };
    static constexpr std::size_t BlockSize = 1 << 20;
    static constexpr std::size_t LongestName = 0xffff; // longer names are cut to this

    std::string_view NameOf(const Entry &entry) const;
    std::uint32_t StoreName(std::string_view name);
    // The slot that holds name, or the free slot where it would go.
    std::size_t SlotOf(std::string_view name, std::size_t hash) const;
    // The entry of name, made without a position when there is none.
    Entry &EntryOf(std::string_view name);
    // Where the entry of name is in FEntries, plus one; 0 when there is none.
    std::uint32_t Numbered(std::string_view name) const;
    void Grow();

    std::deque<Entry> FEntries; // in blocks: no copy of all when it grows
    // A power of two of slots: the low 32 bits of the name's hash above its
    // entry index + 1 (0 a free slot), so that a probe compares a name only
    // when the hashes agree and growing reads no names.
    std::vector<std::uint64_t> FSlots;
    std::vector<std::unique_ptr<char[]>> FBlocks; // names, each led by its length (2 bytes)
    std::size_t FUsed = BlockSize;                // of the last block
};

} // namespace rawbridge::inspect
