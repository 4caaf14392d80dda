// yomitor-make-word-tables: makes the two word tables the program ships
// from their open sources, deterministically.
//
//   yomitor-make-word-tables --wordfreq large_en.tsv --cmudict cmudict-0.4.out
//                            --frequency-out FILE --pronunciations-out FILE
//
// The frequency table keeps the words of lower-case letters whose Zipf is
// at least kFloor, to one decimal, with the least Zipf of the thousand,
// five thousand, twenty thousand and fifty thousand most common such words
// as its bands. The pronunciation table keeps Festival's CMUdict rows of
// those words in ARPAbet with their syllables. Festival's copy marks
// every stressed syllable alike, so a word with more than one is asked of
// espeak-ng which is the main one (the others become secondary); where
// espeak-ng's syllables do not line up with CMUdict's the first stays main.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "import/ChildProcess.h"
#include "wordfacts/Arpabet.h"
#include "wordfacts/SynthesizerIpa.h"

namespace {

using namespace yomitor::wordfacts;

constexpr double kFloor = 2.0;
constexpr size_t kBandRanks[] = {1000, 5000, 20000, 50000};
// espeak-ng's run is split so that its text argument stays well below the
// system's limit for one argument.
constexpr size_t kEspeakBatch = 2000;

bool IsLowerWord(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < 'a' || c > 'z') return false;
    return true;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string FrequencyTable(const std::string& source, std::vector<std::string>& kept) {
    std::istringstream lines(source);
    std::string line;
    std::vector<std::pair<std::string, int>> words;  // in the source's order: most common first
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string word = line.substr(0, tab);
        const double zipf = std::stod(line.substr(tab + 1));
        if (!IsLowerWord(word) || zipf + 1e-9 < kFloor) continue;
        words.emplace_back(word, static_cast<int>(std::lround(zipf * 10)));
    }
    std::string table =
        "# How common English words are: Zipf (log10 of occurrences per billion words) x 10.\n"
        "# Derived from wordfreq by Robyn Speer (English large list), CC BY-SA 4.0: see "
        "NOTICE.md.\n"
        "#bands";
    for (size_t rank : kBandRanks) {
        if (words.size() < rank) throw std::runtime_error("the frequency list is too short");
        char zipf[16];
        std::snprintf(zipf, sizeof zipf, "\t%.1f", words[rank - 1].second / 10.0);
        table += zipf;
    }
    char floor[32];
    std::snprintf(floor, sizeof floor, "\n#floor\t%.1f\n", kFloor);
    table += floor;
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                words.end());
    for (const auto& [word, tenths] : words) {
        table += word + "\t" + std::to_string(tenths) + "\n";
        kept.push_back(word);
    }
    return table;
}

struct CmuRow {
    std::string word;
    std::string partOfSpeech;
    Phones phones;
};

// ("abandon" nil (((ax) 0) ((b ae n) 1) ((d ax n) 0)))
std::optional<CmuRow> ParseFestivalLine(const std::string& line) {
    if (line.size() < 4 || line.compare(0, 2, "(\"") != 0) return std::nullopt;
    const size_t quote = line.find('"', 2);
    if (quote == std::string::npos) return std::nullopt;
    CmuRow row;
    row.word = line.substr(2, quote - 2);
    size_t at = quote + 2;
    const size_t space = line.find(' ', at);
    if (space == std::string::npos) return std::nullopt;
    row.partOfSpeech = line.substr(at, space - at);
    if (row.partOfSpeech == "nil") row.partOfSpeech.clear();
    at = space;
    while (true) {
        size_t open = line.find("((", at);
        if (open == std::string::npos) break;
        while (line[open + 2] == '(') ++open;  // the word's own parenthesis first
        const size_t close = line.find(')', open);
        if (close == std::string::npos) return std::nullopt;
        Syllable syllable;
        std::istringstream phones(line.substr(open + 2, close - open - 2));
        for (std::string phone; phones >> phone;) syllable.phones.push_back(phone);
        int stress = 0;
        if (std::sscanf(line.c_str() + close + 1, " %d", &stress) != 1) return std::nullopt;
        syllable.stress = stress > 0 ? 1 : 0;
        row.phones.push_back(std::move(syllable));
        at = close + 1;
    }
    if (row.phones.empty() || !ParsePhones(FormatPhones(row.phones))) return std::nullopt;
    return row;
}

// The syllable espeak-ng's IPA stresses most: its stress mark "ˈ" stands
// before that syllable's vowel. nullopt when its vowels do not count as
// many syllables as CMUdict's.
std::optional<size_t> MainStress(const std::string& ipa, size_t syllables) {
    static const std::string kVowels[] = {"a", "e", "i", "o", "u", "æ", "ɑ", "ɒ", "ɔ", "ə", "ɚ",
                                          "ɛ", "ɜ", "ɝ", "ɪ", "ʊ", "ʌ", "ɐ", "ᵻ", "ɨ", "ː"};
    size_t nuclei = 0;
    bool inVowel = false;
    std::optional<size_t> main;
    bool mainNext = false;
    for (size_t at = 0; at < ipa.size();) {
        size_t length = 1;
        while (at + length < ipa.size() &&
               (static_cast<unsigned char>(ipa[at + length]) & 0xC0) == 0x80)
            ++length;
        const std::string symbol = ipa.substr(at, length);
        at += length;
        const bool vowel =
            std::find(std::begin(kVowels), std::end(kVowels), symbol) != std::end(kVowels);
        const bool syllabic =
            symbol == "\xCC\xA9";  // U+0329 under a consonant: a syllable of its own
        if (symbol == "ˈ") {
            mainNext = true;
            inVowel = false;
            continue;
        }
        if (symbol == "ˌ") {
            inVowel = false;
            continue;
        }
        if ((vowel && !inVowel) || syllabic) {
            if (mainNext && !main) main = nuclei;
            mainNext = false;
            ++nuclei;
        }
        inVowel = vowel;
    }
    if (nuclei != syllables || !main) return std::nullopt;
    return main;
}

// Only the words the frequency table holds (`words`, sorted): a rarer word
// is mostly a name, and espeak-ng says it when it is clicked.
std::string PronunciationTable(const std::string& source, const std::vector<std::string>& words,
                               const std::string& espeak) {
    std::istringstream lines(source);
    std::string line;
    std::vector<CmuRow> rows;
    while (std::getline(lines, line))
        if (auto row = ParseFestivalLine(line);
            row && std::binary_search(words.begin(), words.end(), row->word))
            rows.push_back(*row);

    std::vector<size_t> ambiguous;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto stressed = std::count_if(rows[i].phones.begin(), rows[i].phones.end(),
                                            [](const Syllable& s) { return s.stress > 0; });
        if (stressed > 1) ambiguous.push_back(i);
    }
    size_t settled = 0;
    for (size_t from = 0; from < ambiguous.size(); from += kEspeakBatch) {
        std::vector<std::string> batch;
        const size_t to = std::min(ambiguous.size(), from + kEspeakBatch);
        for (size_t k = from; k < to; ++k) batch.push_back(rows[ambiguous[k]].word);
        auto ipas = SynthesizerIpaOfWords(espeak, batch);
        if (!ipas) throw std::runtime_error("espeak-ng gave no pronunciations");
        for (size_t k = from; k < to; ++k) {
            Phones& phones = rows[ambiguous[k]].phones;
            std::optional<size_t> main = MainStress((*ipas)[k - from], phones.size());
            if (main && phones[*main].stress == 0) main.reset();
            if (main) ++settled;
            bool first = true;
            for (size_t s = 0; s < phones.size(); ++s) {
                if (phones[s].stress == 0) continue;
                phones[s].stress = (main ? s == *main : first) ? 1 : 2;
                first = false;
            }
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CmuRow& a, const CmuRow& b) { return a.word < b.word; });
    std::string table =
        "# How English words sound: CMUdict 0.4 as Festival's festlex-cmu holds it, in ARPAbet\n"
        "# with its syllables (word TAB part of speech TAB phones); see README.md for its "
        "licence.\n";
    for (const CmuRow& row : rows)
        table += row.word + "\t" + row.partOfSpeech + "\t" + FormatPhones(row.phones) + "\n";
    std::cerr << rows.size() << " pronunciations, " << ambiguous.size()
              << " with more than one stressed syllable, " << settled
              << " of them given their main stress by espeak-ng\n";
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    for (const char* name : {"--wordfreq", "--cmudict", "--frequency-out", "--pronunciations-out"})
        if (!options.count(name)) {
            std::cerr << "usage: yomitor-make-word-tables --wordfreq FILE --cmudict FILE "
                         "--frequency-out FILE --pronunciations-out FILE [--espeak PROGRAM]\n";
            return 2;
        }
    try {
        std::string espeak = options.count("--espeak")
                                 ? options["--espeak"]
                                 : yomitor::import::FindExecutable("espeak-ng");
        std::vector<std::string> words;
        WriteAll(options["--frequency-out"], FrequencyTable(ReadAll(options["--wordfreq"]), words));
        WriteAll(options["--pronunciations-out"],
                 PronunciationTable(ReadAll(options["--cmudict"]), words, espeak));
    } catch (const std::exception& error) {
        std::cerr << "yomitor-make-word-tables: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
