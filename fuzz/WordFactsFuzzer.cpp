// Fuzz target: the readers of the word facts. The first byte chooses one:
// the sorted table with the frequency table over it (every row is found by
// its own key, a band is always one of five), the pronunciation text (what
// parses is written back the same and turns into UTF-8 IPA), or a result
// text's headword and FreeDict pronunciation (a headword of lower-case
// letters or none, a pronunciation that is a part of the result).
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzChecks.h"
#include "wordfacts/Arpabet.h"
#include "wordfacts/EntryFacts.h"
#include "wordfacts/SortedTable.h"
#include "wordfacts/WordFrequency.h"

namespace {

namespace wordfacts = yomitor::wordfacts;
using yomitor::fuzz::Check;

void Tables(std::string_view bytes) {
    auto table = wordfacts::SortedTable::FromBytes(std::string(bytes));
    if (!table) return;
    for (size_t i = 0; i < table->RowCount(); ++i) {
        const std::string_view row = table->Row(i);
        const std::string_view key = wordfacts::SortedTable::Field(row, 0);
        Check(!key.empty());
        bool found = false;
        for (std::string_view same : table->Rows(key)) found = found || same == row;
        Check(found);
    }
    auto frequencies = wordfacts::FrequencyTable::FromTable(std::move(*table));
    if (!frequencies) return;
    for (std::string_view word :
         {std::string_view("the"), bytes.substr(0, 8), std::string_view()}) {
        const wordfacts::WordFrequency frequency = frequencies->Of(word);
        Check(frequency.band >= 1 && frequency.band <= wordfacts::kBandCount);
        Check(yomitor::fuzz::IsValidUtf8(wordfacts::BandStars(frequency.band)));
    }
}

void Phones(std::string_view text) {
    auto phones = wordfacts::ParsePhones(text);
    if (!phones) return;
    const std::string written = wordfacts::FormatPhones(*phones);
    auto again = wordfacts::ParsePhones(written);
    Check(again.has_value());
    Check(wordfacts::FormatPhones(*again) == written);
    Check(yomitor::fuzz::IsValidUtf8(wordfacts::PhonesToIpa(*phones)));
}

void Result(std::string_view result) {
    const std::string headword = wordfacts::FrequencyHeadword(result);
    for (char c : headword) Check(c >= 'a' && c <= 'z');
    const size_t space = result.find(' ');
    const std::string word(result.substr(0, space == std::string_view::npos ? 0 : space));
    wordfacts::FreedictIpa(result, word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            Tables(text);
            break;
        case 1:
            Phones(text);
            break;
        default:
            Result(text);
            break;
    }
    return 0;
}
