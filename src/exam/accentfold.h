#pragma once

#include <array>

namespace tentor {

// The accented vowels of the IBM PC code page 437 (850 has the same letters at
// these values) each become their plain vowel in the same case. The folding
// goes by byte value alone; every other byte maps to itself.
constexpr std::array<unsigned char, 256> makeAccentFold() {
    std::array<unsigned char, 256> fold{};
    for (int b = 0; b < 256; ++b)
        fold[b] = static_cast<unsigned char>(b);
    constexpr struct {
        unsigned char from, to;
        char plain;
    } ranges[] = {
        {0x81, 0x81, 'u'}, {0x82, 0x82, 'e'}, {0x83, 0x86, 'a'}, {0x88, 0x8A, 'e'},
        {0x8B, 0x8D, 'i'}, {0x8E, 0x8F, 'A'}, {0x90, 0x90, 'E'}, {0x93, 0x95, 'o'},
        {0x96, 0x97, 'u'}, {0x98, 0x98, 'y'}, {0x99, 0x99, 'O'}, {0x9A, 0x9A, 'U'},
        {0xA0, 0xA0, 'a'}, {0xA1, 0xA1, 'i'}, {0xA2, 0xA2, 'o'}, {0xA3, 0xA3, 'u'},
    };
    for (const auto& r : ranges)
        for (int b = r.from; b <= r.to; ++b)
            fold[b] = static_cast<unsigned char>(r.plain);
    return fold;
}

inline constexpr std::array<unsigned char, 256> AccentFold = makeAccentFold();

constexpr char foldAccent(char c) {
    return static_cast<char>(AccentFold[static_cast<unsigned char>(c)]);
}

} // namespace tentor
