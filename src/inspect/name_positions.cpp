/*
 * Maps names to positions with an open-addressed hash table. Setting or watching a name goes
 * through EntryOf, which grows the slots when needed, finds the name's slot and adds an entry if
 * that slot is free; updating and finding only look up and add no names. Entries are never
 * removed, so a probe may stop at the first free slot.
 */
#include "inspect/name_positions.h"

#include <cstring>
#include <functional>

namespace rawbridge::inspect {

namespace {

std::size_t HashOf(std::string_view name)
{
    return std::hash<std::string_view>{}(name);
}

} // namespace

std::string_view NamePositions::NameOf(const Entry &entry) const
{
    const char *at = FBlocks[entry.Name / BlockSize].get() + entry.Name % BlockSize;
    // Low byte first: a length of 300 is stored as 44 and 1, and read back as 44 + 1 * 256.
    const std::size_t length = static_cast<unsigned char>(at[0]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(at[1])) << 8;
    return std::string_view(at + 2, length);
}

std::uint32_t NamePositions::StoreName(std::string_view name)
{
    const std::size_t need = name.size() + 2;
    // A name never spans two blocks, so its view is contiguous. FUsed starts at BlockSize, so the
    // first name also opens a block.
    if (FUsed + need > BlockSize) {
        FBlocks.push_back(std::make_unique<char[]>(BlockSize));
        FUsed = 0;
    }
    char *at = FBlocks.back().get() + FUsed;
    at[0] = static_cast<char>(name.size() & 0xff);
    at[1] = static_cast<char>(name.size() >> 8);
    std::memcpy(at + 2, name.data(), name.size());
    const auto offset = static_cast<std::uint32_t>((FBlocks.size() - 1) * BlockSize + FUsed);
    FUsed += need;
    return offset;
}

std::size_t NamePositions::SlotOf(std::string_view name, std::size_t hash) const
{
    const std::size_t mask = FSlots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash);
    // Ends because EntryOf keeps some slots free.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = FSlots[i];
        if (slot == 0 || (static_cast<std::uint32_t>(slot >> 32) == tag &&
                          NameOf(FEntries[static_cast<std::uint32_t>(slot) - 1]) == name))
            return i;
    }
}

void NamePositions::Grow()
{
    std::vector<std::uint64_t> slots(FSlots.empty() ? 1024 : FSlots.size() * 2, 0);
    FSlots.swap(slots);
    const std::size_t mask = FSlots.size() - 1;
    for (const std::uint64_t slot : slots) {
        if (slot == 0)
            continue;
        // The stored 32 bits of the hash are enough to find the new place; the names are distinct
        // already, so the first free slot will do.
        std::size_t i = static_cast<std::size_t>(slot >> 32) & mask;
        while (FSlots[i] != 0)
            i = (i + 1) & mask;
        FSlots[i] = slot;
    }
}

NamePositions::Entry &NamePositions::EntryOf(std::string_view name)
{
    name = name.substr(0, LongestName);
    // At most three quarters of the slots in use keeps the probes short.
    if ((FEntries.size() + 1) * 4 > FSlots.size() * 3)
        Grow();
    // Looked up after Grow, which moves the slots.
    const std::size_t hash = HashOf(name);
    const std::size_t i = SlotOf(name, hash);
    if (FSlots[i] != 0)
        return FEntries[static_cast<std::uint32_t>(FSlots[i]) - 1];
    FEntries.push_back(Entry{Position{}, StoreName(name)});
    // The size after the push is the index plus one, so a used slot is not 0 even for a hash of 0.
    FSlots[i] = static_cast<std::uint64_t>(static_cast<std::uint32_t>(hash)) << 32 |
                static_cast<std::uint32_t>(FEntries.size());
    return FEntries.back();
}

std::uint32_t NamePositions::Numbered(std::string_view name) const
{
    // Without slots the mask would wrap and the probe would read past the empty table.
    if (FSlots.empty())
        return 0;
    name = name.substr(0, LongestName);
    return static_cast<std::uint32_t>(FSlots[SlotOf(name, HashOf(name))]);
}

void NamePositions::Set(std::string_view name, const Position &at)
{
    Entry &entry = EntryOf(name);
    entry.At = at;
    entry.Placed = true;
}

void NamePositions::Watch(std::string_view name)
{
    EntryOf(name);
}

void NamePositions::Update(std::string_view name, const Position &at)
{
    if (const std::uint32_t n = Numbered(name)) {
        FEntries[n - 1].At = at;
        FEntries[n - 1].Placed = true;
    }
}

const Position *NamePositions::Find(std::string_view name) const
{
    const std::uint32_t n = Numbered(name);
    return n != 0 && FEntries[n - 1].Placed ? &FEntries[n - 1].At : nullptr;
}

} // namespace rawbridge::inspect
