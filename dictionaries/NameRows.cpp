// Katakana readings of names, from ENAMDICT.
#include "dictionaries/NameRows.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "lookup/NameRows.h"

namespace yomitor::dictionaries {
namespace {

// Turns ENAMDICT's katakana entries into rows from an English spelling to its readings. One pass
// over the entries counts how often each katakana part occurs in names joined by a middle dot; a
// second collects the undotted names under each gloss that looks like a single name. The counts
// then rank the readings of a spelling, so they must be complete before the sorting starts.
constexpr std::string_view kMiddleDot = "\xE3\x83\xBB";  // ・ between a name's parts

// True when the word is katakana (U+30A0..U+30FF: E3 82 A0 .. E3 83 BF in
// UTF-8), the middle dot and the long vowel mark included.
bool IsKatakana(std::string_view word) {
    if (word.empty()) return false;
    // Steps by three because each katakana character takes three bytes. A length that is no
    // multiple of three fails at the last, cut-off step.
    for (size_t i = 0; i < word.size(); i += 3) {
        if (i + 2 >= word.size() || static_cast<unsigned char>(word[i]) != 0xE3) return false;
        const auto b1 = static_cast<unsigned char>(word[i + 1]);
        const auto b2 = static_cast<unsigned char>(word[i + 2]);
        if (!((b1 == 0x82 && b2 >= 0xA0) || b1 == 0x83)) return false;
    }
    return true;
}

// "Powell": one capitalised word of letters.
bool IsNameSpelling(std::string_view gloss) {
    if (gloss.size() < 2 || !(gloss[0] >= 'A' && gloss[0] <= 'Z')) return false;
    return std::all_of(gloss.begin() + 1, gloss.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// What kind of name ENAMDICT's tag says, in Japanese.
const char* KindOfName(const std::vector<std::string>& tags) {
    // The first tag that is recognised decides; a name with none of these tags, or no tags at all,
    // counts as a person's.
    for (const std::string& tag : tags) {
        if (tag == "p" || tag == "st") return "地名";
        if (tag == "c" || tag == "o") return "組織名";
        if (tag == "pr") return "製品名";
        if (tag == "wk") return "作品名";
    }
    return "人名";
}

struct Reading {
    std::string katakana;
    const char* kind;
    size_t order;
};

}  // namespace

std::vector<DictionaryRow> EnamdictNameRows(const std::vector<EdictEntry>& enamdict) {
    // How often each katakana part stands in a longer name.
    std::unordered_map<std::string, size_t> partCounts;
    for (const EdictEntry& entry : enamdict) {
        if (!entry.reading.empty() || entry.word.find(kMiddleDot) == std::string::npos) continue;
        std::string_view rest = entry.word;
        while (!rest.empty()) {
            const size_t dot = rest.find(kMiddleDot);
            // On the last part dot is npos and substr takes all that is left. "コリン・パウエル" adds one
            // each to コリン and パウエル.
            const std::string_view part = rest.substr(0, dot);
            if (IsKatakana(part)) ++partCounts[std::string(part)];
            if (dot == std::string_view::npos) break;
            rest.remove_prefix(dot + kMiddleDot.size());
        }
    }
    std::map<std::string, std::vector<Reading>> byName;
    size_t order = 0;
    for (const EdictEntry& entry : enamdict) {
        if (!entry.reading.empty() || !IsKatakana(entry.word) ||
            entry.word.find(kMiddleDot) != std::string::npos)
            continue;
        for (const EdictSense& sense : entry.senses) {
            for (const std::string& gloss : sense.glosses) {
                if (!IsNameSpelling(gloss)) continue;
                auto& readings = byName[gloss];
                // The same reading may come again under another sense or entry; the first one
                // stays, with its kind and its place in the order.
                if (std::none_of(readings.begin(), readings.end(),
                                 [&](const Reading& r) { return r.katakana == entry.word; }))
                    readings.push_back({entry.word, KindOfName(sense.tags), order++});
            }
        }
    }
    std::vector<DictionaryRow> rows;
    rows.reserve(byName.size());
    for (auto& [name, readings] : byName) {
        // A higher part count wins and file order settles ties, so a reading never met in a longer
        // name counts 0 and follows those that were.
        std::stable_sort(readings.begin(), readings.end(), [&](const Reading& a, const Reading& b) {
            const size_t ca = partCounts.contains(a.katakana) ? partCounts.at(a.katakana) : 0;
            const size_t cb = partCounts.contains(b.katakana) ? partCounts.at(b.katakana) : 0;
            return ca != cb ? ca > cb : a.order < b.order;
        });
        std::string line;
        for (size_t i = 0; i < readings.size() && i < kMaxNameReadings; ++i) {
            if (i > 0) line += ", ";
            line += readings[i].katakana;
        }
        // The list of readings is never empty, since a spelling enters the map together with its
        // first reading. The kind shown is that of the top-ranked reading, even if others differ.
        line += std::string(" (") + readings.front().kind + ")";
        rows.push_back({lookup::NameHeadword(name), "[pn]\r\n" + line});
    }
    return rows;
}

}  // namespace yomitor::dictionaries
