// Writing and reading the numbers of a PDF's word records.
#include "PdfWordRecords.h"

#include <charconv>
#include <cmath>

namespace yomitor::import {
namespace {

// Below this many millionths, value * 1e6 is off the exact product by less
// than 2^-13, so where it lies further than that from a half, its nearest
// integer is the correctly rounded one.
constexpr double kExactMillionths = 1099511627776.0;  // 2^40
constexpr double kHalfMargin = 1.0 / 4096;

// Whole numbers below this are exact in a double (2^53 > 10^15).
constexpr std::size_t kMaxExactDigits = 15;

}  // namespace

// Box values are page coordinates: nearly always a whole number of
// millionths of a few digits, written directly; the general conversion,
// several times dearer, takes the rest (a half, a huge value, NaN).
void AppendPdfRecordNumber(std::string& out, double value) {
    out += ' ';
    const double millionths = value * 1e6;
    const double whole = std::floor(millionths);
    if (std::fabs(millionths) < kExactMillionths &&
        std::fabs(millionths - whole - 0.5) > kHalfMargin) {
        long long rounded = static_cast<long long>(whole) + (millionths - whole > 0.5 ? 1 : 0);
        // A negative value that rounds to zero is still written "-0.000000".
        if (rounded < 0 || (rounded == 0 && std::signbit(value))) out += '-';
        if (rounded < 0) rounded = -rounded;
        char digits[24];
        auto written = std::to_chars(digits, digits + sizeof digits, rounded / 1000000);
        out.append(digits, written.ptr);
        out += '.';
        written = std::to_chars(digits, digits + sizeof digits, rounded % 1000000);
        out.append(6 - static_cast<std::size_t>(written.ptr - digits), '0');
        out.append(digits, written.ptr);
        return;
    }
    char digits[400];  // the largest double has 309 digits before the point
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    out.append(digits, written.ptr);
}

// d.dddddd read as its millionths, a whole number, divided by 10^6: both
// exact doubles, so the quotient is the double nearest the decimal, which
// is what from_chars gives.
PdfNumber ReadPdfNumber(std::string_view text) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++at;
    long long millionths = 0;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits <= kMaxExactDigits) {
        millionths = millionths * 10 + (text[at++] - '0');
        ++digits;
    }
    if (digits > 0 && digits + 6 <= kMaxExactDigits && at < text.size() && text[at] == '.') {
        ++at;
        std::size_t decimals = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && decimals < 7) {
            millionths = millionths * 10 + (text[at++] - '0');
            ++decimals;
        }
        const bool more = at < text.size() && ((text[at] >= '0' && text[at] <= '9') ||
                                               text[at] == 'e' || text[at] == 'E');
        if (decimals == 6 && !more) {
            const double value = static_cast<double>(millionths) / 1e6;
            return {negative ? -value : value, at};
        }
    }
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec == std::errc::invalid_argument) return {};
    return {value, static_cast<std::size_t>(read.ptr - text.data())};
}

}  // namespace yomitor::import
