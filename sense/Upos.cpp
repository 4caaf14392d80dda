// Names of the universal parts of speech.
#include "sense/Upos.h"

#include <array>
#include <cassert>

namespace yomitor::sense {

namespace {
// Entries stand in the order of the Upos enumerators, since both functions below use the position
// as the enum value.
constexpr std::array<std::string_view, kUposCount> kNames = {
    "ADJ",  "ADP",  "ADV",   "AUX",   "CCONJ", "DET", "INTJ", "NOUN", "NUM",
    "PART", "PRON", "PROPN", "PUNCT", "SCONJ", "SYM", "VERB", "X"};
}

std::string_view UposName(Upos upos) {
    const auto index = static_cast<size_t>(upos);
    assert(index < kNames.size());
    return kNames[index];
}

std::optional<Upos> UposFromName(std::string_view name) {
    // Letter case counts: "ADV" matches at index 2, Upos::Adv, while "adv" runs through to
    // nullopt.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Upos>(i);
    return std::nullopt;
}

}  // namespace yomitor::sense
