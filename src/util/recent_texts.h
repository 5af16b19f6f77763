// The texts made last from a few values, kept to be used again: a job holds
// many records with the same target height and prism values, and their text
// need not be made anew each time.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace rawbridge {

template <std::size_t Values, std::size_t Count = 4> class RecentTexts {
public:
    using Key = std::array<double, Values>;

    // The text kept for these values (the same bits), or null.
    const std::string *Find(const Key &key) const
    {
        for (std::size_t i = 0; i < FUsed; ++i)
            if (std::memcmp(FKeys[i].data(), key.data(), sizeof(Key)) == 0)
                return &FTexts[i];
        return nullptr;
    }
    // Keeps text for these values in place of the oldest kept one.
    void Keep(const Key &key, std::string_view text)
    {
        const std::size_t slot = FUsed < Count ? FUsed++ : FNext++ % Count;
        FKeys[slot] = key;
        FTexts[slot].assign(text);
    }

private:
    std::array<Key, Count> FKeys{};
    std::array<std::string, Count> FTexts;
    std::size_t FUsed = 0, FNext = 0;
};

} // namespace rawbridge
