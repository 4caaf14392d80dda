// Conversions between the system code page, UTF-16 and UTF-8.
#include "WideText.h"

#include <cstdint>

#include "files/CodePage.h"

namespace yomitor::voice {

namespace {

// UTF-8 straight to UTF-16, without iconv's intermediate byte string: "Start"
// converts the whole memo from the caret on, which may be tens of megabytes.
// A byte that does not begin a valid sequence becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    auto continuation = [&](const unsigned char* q) { return q < end && (*q & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            wide.push_back(b);
            ++p;
            continue;
        }
        std::uint32_t c = 0;
        int length = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F, length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F, length = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07, length = 4;
        }
        bool valid = length > 0;
        for (int i = 1; valid && i < length; ++i) {
            valid = continuation(p + i);
            if (valid) c = (c << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if (valid && ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) ||
                      (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
            valid = false;
        if (!valid) {
            wide.push_back(u'\uFFFD');
            ++p;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(c));
        }
        p += length;
    }
    return wide;
}

}  // namespace

std::u16string SystemToWide(std::string_view text) {
    if (files::SystemCodePage().kind == files::CodePageKind::Utf8) return Utf8ToWide(text);
    const std::string bytes =
        files::ConvertText(text, files::SystemCodePage().iconvName, "UTF-16LE");
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        wide.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    return wide;
}

std::string WideToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    auto put = [&out](std::uint32_t c) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    };
    constexpr std::uint32_t kReplacement = 0xFFFD;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            put(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            put(kReplacement);
        } else {
            put(unit);
        }
    }
    return out;
}

}  // namespace yomitor::voice
