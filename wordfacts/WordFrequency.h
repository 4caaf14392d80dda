// How common a word is: its Zipf value (log10 of its occurrences per
// billion words) in wordfreq's English list, and the band of five that the
// popup shows for it, from ★★★★★ for the thousand most common words down to
// ☆ for rare ones.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "wordfacts/SortedTable.h"

namespace yomitor::wordfacts {

// The file the program ships (data/wordfreq/), found through files::DataFile.
constexpr const char* kFrequencyTableName = "word-frequency.tsv";

inline constexpr int kBandCount = 5;  // band 5: most common; band 1: rare

struct WordFrequency {
    std::optional<double> zipf;  // to one decimal; nullopt: below the table's floor
    int band = 1;                // 1 to kBandCount
};

class FrequencyTable {
  public:
    // The table's rows are "word TAB Zipf×10" sorted by word, after the
    // comment lines "bands TAB z5 TAB z4 TAB z3 TAB z2" (the least Zipf of
    // bands 5 to 2, falling) and "floor TAB z" (the least Zipf it holds).
    // nullopt when either line is missing or malformed.
    static std::optional<FrequencyTable> FromTable(SortedTable table);

    // The word as the table holds it (lower-case letters): its Zipf when
    // the table has it and the band either way (a word below the floor is
    // rare).
    WordFrequency Of(std::string_view word) const;
    int BandOf(std::optional<double> zipf) const;
    double Floor() const { return floor_; }
    // The least Zipf of a band (the floor for band 1).
    double LeastZipfOfBand(int band) const;

  private:
    SortedTable rows_;
    std::array<double, kBandCount - 1> thresholds_{};  // bands 5, 4, 3, 2
    double floor_ = 0;
};

// The band as the popup shows it, UTF-8: "★★★★★", "★★★★", "★★★", "★★", "☆".
std::string BandStars(int band);

// What the band's tooltip says, UTF-8: "take: Zipf 5.9（上位 1,000 語）",
// "Zipf 2.0 未満（まれな語）" for a word below the table's floor.
std::string FrequencyNote(std::string_view word, const WordFrequency& frequency,
                          const FrequencyTable& table);

}  // namespace yomitor::wordfacts
