// Reading WordNet's index, exception and tag count files.
#include "dictionaries/WordnetLexicon.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "dictionaries/DictdReader.h"
#include "dictionaries/TextParts.h"

namespace yomitor::dictionaries {
namespace {

// Builds a WordnetLexicon from the files of a WordNet folder. ReadWordnetLexicon opens them and
// passes each text to a reader, and all the readers add to the same lexicon and skip lines they
// cannot use. The parts of speech, exceptions and tag counts take only words of the letters a to
// z, so "ice_cream" is left out of them, while the sense spellings also cover lemmas with other
// characters. Index and exception files are read unconditionally; data files and the count file
// are read only when present.
bool IsLetterWord(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

// The first space-separated field of the line.
std::string_view FirstField(std::string_view line) { return line.substr(0, line.find(' ')); }

const char* FileStem(PartOfSpeech pos) {
    switch (pos) {
        case PartOfSpeech::Noun:
            return "noun";
        case PartOfSpeech::Verb:
            return "verb";
        case PartOfSpeech::Adjective:
            return "adj";
        case PartOfSpeech::Adverb:
            return "adv";
    }
    return "";
}

}  // namespace

uint32_t WordnetLexicon::TagCount(const std::string& lemma, PartOfSpeech pos) const {
    // A pair that was not counted gives 0, the same as one counted with 0.
    auto it = tagCounts.find({lemma, pos});
    return it == tagCounts.end() ? 0 : it->second;
}

uint32_t WordnetLexicon::TagCount(const std::string& lemma) const {
    uint32_t total = 0;
    for (PartOfSpeech pos : kPartsOfSpeech) total += TagCount(lemma, pos);
    return total;
}

void ReadIndexText(std::string_view text, PartOfSpeech pos, WordnetLexicon& lexicon) {
    for (std::string_view line : Split(text, '\n')) {
        // The licence text at the head of WordNet's index files is indented, so a leading space
        // marks a line to skip.
        if (line.empty() || line.front() == ' ') continue;
        const std::string_view lemma = FirstField(line);
        // The bits are combined because a lemma can come from several index files: "run" gets the
        // noun's bit from one and the verb's from another.
        if (IsLetterWord(lemma)) lexicon.partsOfSpeech[std::string(lemma)] |= PosBit(pos);
    }
}

void ReadExceptionText(std::string_view text, PartOfSpeech pos, WordnetLexicon& lexicon) {
    for (std::string_view line : Split(text, '\n')) {
        const std::vector<std::string_view> words = Split(Trim(line), ' ');
        if (words.size() < 2 || !IsLetterWord(words[0])) continue;
        // The first word is the inflected form and each later one a base form, so "axes ax axis"
        // gives two exceptions. A form listed as its own base is left out.
        for (size_t i = 1; i < words.size(); ++i) {
            if (!IsLetterWord(words[i]) || words[i] == words[0]) continue;
            lexicon.exceptions.push_back({std::string(words[0]), std::string(words[i]), pos});
        }
    }
}

void ReadTagCountText(std::string_view text, WordnetLexicon& lexicon) {
    for (std::string_view line : Split(text, '\n')) {
        const std::vector<std::string_view> fields = Split(Trim(line), ' ');
        if (fields.size() != 3) continue;
        const size_t percent = fields[0].find('%');
        // Also makes sure that a character follows the '%', since the switch below reads it.
        if (percent == std::string_view::npos || percent + 1 >= fields[0].size()) continue;
        const std::string_view lemma = fields[0].substr(0, percent);
        if (!IsLetterWord(lemma)) continue;
        PartOfSpeech pos;
        switch (fields[0][percent + 1]) {
            case '1':
                pos = PartOfSpeech::Noun;
                break;
            case '2':
                pos = PartOfSpeech::Verb;
                break;
            // In WordNet's sense keys 5 marks an adjective satellite, which counts as an adjective
            // here.
            case '3':
            case '5':
                pos = PartOfSpeech::Adjective;
                break;
            case '4':
                pos = PartOfSpeech::Adverb;
                break;
            default:
                // Goes on with the next line of the file: continue acts on the loop, not on the
                // switch.
                continue;
        }
        uint32_t count = 0;
        for (char c : fields[2]) {
            if (c < '0' || c > '9') break;
            count = count * 10 + static_cast<uint32_t>(c - '0');
        }
        // Adds up over the senses, as each line counts a single one: "run%2:38:00:: 1 106" adds
        // 106 to the verb "run".
        lexicon.tagCounts[{std::string(lemma), pos}] += count;
    }
}

void ReadSenseSpellings(std::string_view indexText, std::string_view dataText, PartOfSpeech pos,
                        WordnetLexicon& lexicon) {
    // The words of every synset that spells one with a capital, by offset.
    std::unordered_map<std::string_view, std::vector<std::string_view>> capitalised;
    for (std::string_view line : Split(dataText, '\n')) {
        // A synset line starts with its eight-digit offset and a space; the indented licence lines
        // fail the digit test.
        if (line.size() < 9 || line.front() < '0' || line.front() > '9') continue;
        const std::vector<std::string_view> fields = Split(line, ' ');
        if (fields.size() < 4) continue;
        // The word count is hexadecimal in WordNet's data files: "0a" means 10 words.
        const unsigned long count = std::strtoul(std::string(fields[3]).c_str(), nullptr, 16);
        std::vector<std::string_view> words;
        bool capital = false;
        for (size_t i = 0; i < count && 4 + 2 * i < fields.size(); ++i) {
            // Each word is followed by its lexical id, so the words stand in fields 4, 6, 8 and so
            // on.
            std::string_view word = fields[4 + 2 * i];
            if (const size_t marker = word.find('('); marker != std::string_view::npos)
                word = word.substr(0, marker);  // "galore(ip)"
            for (char c : word) capital = capital || (c >= 'A' && c <= 'Z');
            words.push_back(word);
        }
        // The keys and words are views into dataText, so that text must stay alive while the map
        // is in use.
        if (capital) capitalised.emplace(fields[0], std::move(words));
    }
    if (capitalised.empty()) return;
    for (std::string_view line : Split(indexText, '\n')) {
        if (line.empty() || line.front() == ' ') continue;
        const std::vector<std::string_view> fields = Split(Trim(line), ' ');
        if (fields.size() < 4) continue;
        const std::string_view lemma = fields[0];
        const size_t synsets = std::strtoul(std::string(fields[2]).c_str(), nullptr, 10);
        // The offsets are the last fields of the line, and a count larger than the line would make
        // the subtraction below wrap around. With 10 fields and 2 synsets the offsets are fields 8
        // and 9.
        if (synsets == 0 || synsets > fields.size()) continue;
        std::vector<std::string> spellings;
        bool capital = false;
        for (size_t k = fields.size() - synsets; k < fields.size(); ++k) {
            std::string spelling(lemma);
            if (auto found = capitalised.find(fields[k]); found != capitalised.end()) {
                for (std::string_view word : found->second) {
                    // Compared while both sides still have underscores for spaces. If several
                    // words of the synset match, the last one is taken.
                    if (AsciiLower(word) == lemma) spelling = std::string(word);
                }
            }
            capital = capital || AsciiLower(spelling) != spelling;
            std::replace(spelling.begin(), spelling.end(), '_', ' ');
            spellings.push_back(std::move(spelling));
        }
        // A lemma spelled in lower case in every sense is not stored; SplitWordnetEntryBySpelling
        // falls back to the index key for it.
        if (!capital) continue;
        std::string key(lemma);
        std::replace(key.begin(), key.end(), '_', ' ');
        // The spellings stand in the index line's order of senses, so sense n is at position n -
        // 1, where SplitWordnetEntryBySpelling looks it up.
        lexicon.senseSpellings[key][pos] = std::move(spellings);
    }
}

WordnetLexicon ReadWordnetLexicon(const std::string& folder) {
    namespace fs = std::filesystem;
    WordnetLexicon lexicon;
    for (PartOfSpeech pos : kPartsOfSpeech) {
        ReadIndexText(
            ReadGzipFile((fs::path(folder) / (std::string("index.") + FileStem(pos))).string()),
            pos, lexicon);
    }
    for (PartOfSpeech pos : kPartsOfSpeech) {
        ReadExceptionText(
            ReadGzipFile((fs::path(folder) / (std::string(FileStem(pos)) + ".exc")).string()), pos,
            lexicon);
    }
    for (PartOfSpeech pos : kPartsOfSpeech) {
        const std::string data =
            (fs::path(folder) / (std::string("data.") + FileStem(pos))).string();
        // Without the data file this part of speech simply gets no sense spellings.
        if (!fs::is_regular_file(data)) continue;
        ReadSenseSpellings(
            ReadGzipFile((fs::path(folder) / (std::string("index.") + FileStem(pos))).string()),
            ReadGzipFile(data), pos, lexicon);
    }
    const std::string counts = (fs::path(folder) / "cntlist.rev").string();
    // Without the count file TagCount gives 0 for every word.
    if (fs::is_regular_file(counts)) ReadTagCountText(ReadGzipFile(counts), lexicon);
    return lexicon;
}

}  // namespace yomitor::dictionaries
