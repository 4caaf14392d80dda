// Our ARPAbet-to-IPA table against espeak-ng's IPA of the same words: the
// 1,000 most common words the pronunciation table holds, compared after
// both are brought to a rough common form (no stress or length marks, one
// symbol for each of the close variants the two write differently: r and
// ɹ, the schwas, the r-coloured vowels, the flap and glottal stop for t,
// a syllabic n or l as schwa and n or l). The figure is printed for the
// closing note; the check guards against the table going wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "import/ChildProcess.h"
#include "wordfacts/Pronunciations.h"
#include "wordfacts/SynthesizerIpa.h"
#include "wordfacts/WordFrequency.h"

namespace yomitor::wordfacts {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string CommonForm(std::string ipa) {
    const std::pair<const char*, const char*> kVariants[] = {
        // espeak-ng's American "ɜː" is the r-coloured vowel of "bird".
        {"ɜːr", "ər"}, {"ɜː", "ər"}, {"ˈ", ""},   {"ˌ", ""},   {"ː", ""},   {" ", ""},  {"ɹ", "r"},
        {"ɐ", "ə"},    {"ʌ", "ə"},   {"ᵻ", "ɪ"},  {"ɚ", "ər"}, {"ɝ", "ər"}, {"ɜ", "ə"}, {"ɾ", "t"},
        {"ʔ", "t"},    {"ɒ", "ɑ"},   {"n̩", "ən"}, {"l̩", "əl"}, {"əə", "ə"},
    };
    for (const auto& [from, to] : kVariants) ReplaceAll(ipa, from, to);
    return ipa;
}

TEST(ArpabetAgreement, OurTableAgreesWithEspeakOnCommonWords) {
    const std::string espeak = import::FindExecutable("espeak-ng");
    ASSERT_FALSE(espeak.empty()) << "espeak-ng is not installed (scripts/install-deps)";
    auto frequencyRows = SortedTable::FromFile(YOMITOR_FREQUENCY_TABLE_FILE);
    auto pronunciationRows = SortedTable::FromFile(YOMITOR_PRONUNCIATION_TABLE_FILE);
    ASSERT_TRUE(frequencyRows && pronunciationRows);
    auto frequencies = FrequencyTable::FromTable(*frequencyRows);
    ASSERT_TRUE(frequencies);
    const PronunciationTable pronunciations(std::move(*pronunciationRows));

    std::vector<std::pair<double, std::string>> byZipf;
    for (size_t i = 0; i < frequencyRows->RowCount(); ++i) {
        const std::string word(SortedTable::Field(frequencyRows->Row(i), 0));
        if (auto zipf = frequencies->Of(word).zipf) byZipf.emplace_back(-*zipf, word);
    }
    std::stable_sort(byZipf.begin(), byZipf.end());
    std::vector<std::string> words;
    std::vector<std::string> ours;
    for (const auto& [negativeZipf, word] : byZipf) {
        if (words.size() == 1000) break;
        // One letter is read as its name by espeak-ng ("b" /biː/).
        if (word.size() < 2) continue;
        if (auto ipa = pronunciations.Ipa(word, TagUse::Unknown)) {
            words.push_back(word);
            ours.push_back(*ipa);
        }
    }
    ASSERT_EQ(words.size(), 1000u);
    auto theirs = SynthesizerIpaOfWords(espeak, words);
    ASSERT_TRUE(theirs);

    size_t agree = 0;
    std::string someDisagreements;
    for (size_t i = 0; i < words.size(); ++i) {
        if (CommonForm(ours[i]) == CommonForm((*theirs)[i])) {
            ++agree;
        } else if (someDisagreements.size() < 600) {
            someDisagreements += words[i] + " /" + ours[i] + "/ /" + (*theirs)[i] + "/; ";
        }
    }
    std::printf("ARPAbet-to-IPA agreement with espeak-ng on %zu common words: %zu (%.1f %%)\n",
                words.size(), agree, 100.0 * agree / words.size());
    std::printf("some that differ: %s\n", someDisagreements.c_str());
    EXPECT_GE(agree, 820u);
}

}  // namespace
}  // namespace yomitor::wordfacts
