/*
 * Converts between UTF-8 bytes and code points. Decode reads a lead byte, gathers its continuation
 * bytes and checks the result before accepting it; Encode passes each code point to Append. Both
 * directions replace invalid values with U+FFFD, so malformed text does not survive a round trip
 * unchanged.
 */
#include "engine/ui/utf8.h"

namespace engine::utf8 {

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Each step consumes at least one byte and yields one code point, so this is always enough.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The lead byte's high bits tell how many bytes follow, and its low bits begin the value.
        // A stray continuation byte matches none of the patterns.
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the text; a sequence cut off at the end fails
        // here, before anything past it is read.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        // Each byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82, then 0x20AC.
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are as bad as a broken sequence.
        static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        // C0 80 would give 0, below the minimum of 0x80 for two bytes, so it is refused.
        if (ok && (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a valid character right after it is still found.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    // Replaced before the length is chosen, so U+FFFD takes the three-byte branch.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view text) {
    std::string out;
    // A lower bound: code points from 0x80 up take more than one byte.
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

}  // namespace engine::utf8
