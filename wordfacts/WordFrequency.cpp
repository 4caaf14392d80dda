// The frequency table and its bands.
#include "wordfacts/WordFrequency.h"

#include <cassert>
#include <charconv>
#include <cstdio>

namespace yomitor::wordfacts {
namespace {

// Turns a sorted table into Zipf values and bands, and words them for display. FromTable takes the
// thresholds and the floor from the comment lines and keeps the rows; Of looks a word up and
// passes its Zipf to BandOf. BandStars and FrequencyNote then write the result as text. Thresholds
// are stored from band 5 down to band 2, and the index arithmetic in BandOf and LeastZipfOfBand
// depends on that order.
std::optional<double> ParseDecimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is checked too: "5.9x" is
    // refused, not read as 5.9.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// How many of the most common words each band above the rare one holds,
// as the table's bands were made (tools/wordtables).
constexpr std::array<const char*, kBandCount> kBandReach = {
    "まれな語", "上位 50,000 語", "上位 20,000 語", "上位 5,000 語", "上位 1,000 語"};

}  // namespace

std::optional<FrequencyTable> FrequencyTable::FromTable(SortedTable table) {
    FrequencyTable frequencies;
    bool haveBands = false;
    bool haveFloor = false;
    for (std::string_view comment : table.Comments()) {  // views into `table`, which stays put here
        const std::string_view name = SortedTable::Field(comment, 0);
        if (name == "bands") {
            // Lies above any possible Zipf value, which cannot pass 9, so the first threshold has
            // something to fall below.
            double previous = 100;
            for (size_t i = 0; i < frequencies.thresholds_.size(); ++i) {
                const std::optional<double> value =
                    ParseDecimal(SortedTable::Field(comment, i + 1));
                // Thresholds must fall strictly: 5.0, 4.0, 4.0 is refused at the third, since
                // equal ones would leave a band empty.
                if (!value || *value >= previous) return std::nullopt;
                frequencies.thresholds_[i] = previous = *value;
            }
            haveBands = true;
        } else if (name == "floor") {
            const std::optional<double> value = ParseDecimal(SortedTable::Field(comment, 1));
            if (!value) return std::nullopt;
            frequencies.floor_ = *value;
            haveFloor = true;
        }
    }
    // Checked after the loop, so the two lines may come in either order. The floor may equal the
    // last threshold but not exceed it.
    if (!haveBands || !haveFloor || frequencies.floor_ > frequencies.thresholds_.back())
        return std::nullopt;
    // Moved only now, when no view into its comments is used any more.
    frequencies.rows_ = std::move(table);
    return frequencies;
}

// The first row with a readable number wins, so "59" gives 5.9. A word whose rows are all
// unreadable is treated like one the table lacks.
WordFrequency FrequencyTable::Of(std::string_view word) const {
    WordFrequency frequency;
    for (std::string_view row : rows_.Rows(word)) {
        int tenths = 0;
        const std::string_view field = SortedTable::Field(row, 1);
        const auto [end, error] =
            std::from_chars(field.data(), field.data() + field.size(), tenths);
        if (error == std::errc() && end == field.data() + field.size() && !field.empty()) {
            frequency.zipf = tenths / 10.0;
            break;
        }
    }
    frequency.band = BandOf(frequency.zipf);
    return frequency;
}

int FrequencyTable::BandOf(std::optional<double> zipf) const {
    if (!zipf) return 1;
    // Both are tenths read from decimal text: compare them as tenths.
    constexpr double kTolerance = 1e-6;
    // Index 0 stands for band 5 and index 3 for band 2. A Zipf equal to a threshold belongs to the
    // band it opens.
    for (size_t i = 0; i < thresholds_.size(); ++i)
        if (*zipf + kTolerance >= thresholds_[i]) return kBandCount - static_cast<int>(i);
    return 1;
}

double FrequencyTable::LeastZipfOfBand(int band) const {
    assert(band >= 1 && band <= kBandCount);
    // Reverses the index of BandOf: band 5 reads index 0, band 2 reads index 3. Band 1 has no
    // threshold, hence the floor.
    return band == 1 ? floor_ : thresholds_[kBandCount - band];
}

std::string BandStars(int band) {
    assert(band >= 1 && band <= kBandCount);
    if (band == 1) return "☆";
    std::string stars;
    for (int i = 0; i < band; ++i) stars += "★";
    return stars;
}

std::string FrequencyNote(std::string_view word, const WordFrequency& frequency,
                          const FrequencyTable& table) {
    assert(frequency.band >= 1 && frequency.band <= kBandCount);
    char zipf[32];
    // Without a Zipf there is no number of the word's own to show, so the note names the table's
    // floor as the limit it falls below.
    if (!frequency.zipf) {
        std::snprintf(zipf, sizeof zipf, "%.1f", table.Floor());
        return std::string(word) + ": Zipf " + zipf + " 未満（" + kBandReach[0] + "）";
    }
    std::snprintf(zipf, sizeof zipf, "%.1f", *frequency.zipf);
    // kBandReach runs from band 1 upward, opposite to the thresholds, so band 5 takes index 4.
    return std::string(word) + ": Zipf " + zipf + "（" + kBandReach[frequency.band - 1] + "）";
}

}  // namespace yomitor::wordfacts
