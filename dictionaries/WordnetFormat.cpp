// WordNet entries as popup text.
#include "dictionaries/WordnetFormat.h"

#include <algorithm>
#include <map>
#include <vector>

#include "dictionaries/TextParts.h"
#include "files/AsciiText.h"

namespace yomitor::dictionaries {

namespace {

// Rewrites WordNet entries in two steps. FormatWordnetEntry takes the raw text, gathers wrapped
// lines into whole senses, and has FormatSense shorten each to a definition, a few examples and
// capped word lists. SplitWordnetEntryBySpelling then works on that output and deals the senses
// out to one entry per spelling, numbering them anew. The second step depends on the first giving
// exactly one line per sense, which is why line breaks are collapsed in every part of a sense.
constexpr size_t kMaxExamples = 1;
constexpr size_t kMaxSynonyms = 5;
constexpr size_t kMaxAntonyms = 3;

// True when the (trimmed) line opens a sense: "n 1: ...", "adj 2: ...",
// "3: ...".
bool OpensSense(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && files::IsAsciiLetter(line[i])) ++i;
    if (i > 0) {
        // A part of speech is at most four letters followed by a space, so longer words at the
        // start of a wrapped line are ruled out early.
        if (i > 4 || i >= line.size() || line[i] != ' ') return false;
        ++i;
    }
    size_t digits = i;
    while (i < line.size() && files::IsAsciiDigit(line[i])) ++i;
    // The colon directly after the digits is what separates a sense from running text: "adj 2: x"
    // opens one, "see 3 types" does not.
    return i > digits && i < line.size() && line[i] == ':';
}

// Appends a wrapped line, joining "so-" + "so}" without a space.
void AppendWrapped(std::string& sense, std::string_view line) {
    if (sense.empty()) {
        sense = line;
    } else if (sense.back() == '-') {
        sense += line;
    } else {
        sense += ' ';
        sense += line;
    }
}

std::string WithoutBraces(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '{' && c != '}') out += c;
    return out;
}

// "[syn: {a}, {b}, {c}]" list, the headword itself left out, at most cap
// items and "..." when more.
std::string TrimmedList(std::string_view items, std::string_view headword, size_t cap) {
    std::vector<std::string> kept;
    size_t more = 0;
    const std::string lowerHead = AsciiLower(headword);
    for (std::string_view item : Split(items, ',')) {
        std::string word = CollapseSpaces(WithoutBraces(item));
        // Adjective position markers: "so-so(p)", "galore(ip)", "elect(a)".
        for (std::string_view marker : {"(p)", "(a)", "(ip)"})
            if (EndsWith(word, marker)) word.resize(word.size() - marker.size());
        // Skipped before the cap is tested, so the headword neither takes up a place nor causes
        // the "...".
        if (word.empty() || AsciiLower(word) == lowerHead) continue;
        // With a cap of 5 and seven words left, five are kept and more becomes 2, which only adds
        // ", ..." at the end.
        if (kept.size() == cap) {
            ++more;
            continue;
        }
        kept.push_back(word);
    }
    std::string out;
    for (const auto& word : kept) {
        if (!out.empty()) out += ", ";
        out += word;
    }
    if (more > 0) out += ", ...";
    return out;
}

// One joined sense: definition, at most kMaxExamples quoted examples, then
// the trimmed [syn: ...] and [ant: ...] lists.
std::string FormatSense(std::string_view sense, std::string_view headword) {
    std::string body;
    std::string lists;
    // Bracketed lists come last in each sense.
    size_t bracket = sense.find(" [");
    // With no bracket the position is npos and main is the whole sense.
    std::string_view main = sense.substr(0, bracket);
    while (bracket != std::string_view::npos) {
        size_t close = sense.find(']', bracket);
        if (close == std::string_view::npos) break;
        // The 2 skips the space and the bracket, so " [syn: {a}]" gives "syn: {a}".
        std::string_view group = sense.substr(bracket + 2, close - bracket - 2);
        size_t colon = group.find(':');
        if (colon != std::string_view::npos) {
            // Collapsed like the rest of the sense, so no line break inside a
            // malformed list name can split the sense's line.
            const std::string kind = CollapseSpaces(group.substr(0, colon));
            // Any kind other than "ant" gets the synonyms' cap.
            size_t cap = kind == "ant" ? kMaxAntonyms : kMaxSynonyms;
            std::string list = TrimmedList(group.substr(colon + 1), headword, cap);
            if (!list.empty()) lists += " [" + kind + ": " + list + "]";
        }
        // Searching on from the closing bracket finds the next list, such as an [ant: ...] after a
        // [syn: ...].
        bracket = sense.find(" [", close);
    }

    // Examples are the "quoted" parts after the definition.
    size_t quote = main.find("; \"");
    // The definition ends at the first "; \"". Without examples quote is npos, so all of main is
    // taken and the loop below does not run.
    body = WithoutBraces(main.substr(0, quote));
    size_t examples = 0;
    while (quote != std::string_view::npos && examples < kMaxExamples) {
        // Steps over the semicolon and space to the opening quote. The search for the closing one
        // must start one further, or it would find this same character.
        size_t open = quote + 2;
        size_t close = main.find('"', open + 1);
        if (close == std::string_view::npos) break;
        body += "; " + WithoutBraces(main.substr(open, close - open + 1));
        ++examples;
        quote = main.find("; \"", close);
    }
    return CollapseSpaces(body) + lists;
}

std::optional<PartOfSpeech> PartOfSpeechNamed(std::string_view name) {
    if (name == "n") return PartOfSpeech::Noun;
    if (name == "v") return PartOfSpeech::Verb;
    if (name == "adj") return PartOfSpeech::Adjective;
    if (name == "adv") return PartOfSpeech::Adverb;
    return std::nullopt;
}

}  // namespace

std::vector<WordnetEntry> SplitWordnetEntryBySpelling(const WordnetEntry& entry,
                                                      const std::string& indexKey,
                                                      const SenseSpellings& spellings) {
    struct Group {
        WordnetEntry entry;
        std::map<PartOfSpeech, int> numbers;  // senses so far per part of speech
    };
    // A vector and not a map, because the entries must come out in the order their spellings first
    // appear.
    std::vector<Group> groups;
    // Both outlive the line that sets them, since a line such as "2: ..." names no part of speech
    // and belongs to the last one named.
    std::optional<PartOfSpeech> pos;
    std::string posName;
    for (std::string_view line : Split(entry.text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // "n 1: ..." opens a part of speech, "2: ..." goes on with it.
        size_t i = 0;
        while (i < line.size() && files::IsAsciiLetter(line[i])) ++i;
        std::string_view name = line.substr(0, i);
        size_t digits = i < line.size() && line[i] == ' ' ? i + 1 : i;
        size_t end = digits;
        while (end < line.size() && files::IsAsciiDigit(line[end])) ++end;
        // One line that is no numbered sense makes the whole split unsure, so the entry is
        // returned uncut and the groups built so far are dropped. Past this test there is at least
        // one digit, which std::stoi needs.
        if (end == digits || end >= line.size() || line[end] != ':') return {entry};
        if (!name.empty()) {
            pos = PartOfSpeechNamed(name);
            posName = std::string(name);
        }
        const int number = std::stoi(std::string(line.substr(digits, end - digits)));
        std::string spelling = indexKey;
        if (pos) {
            // Sense numbers count from 1 and the vector from 0. A number outside the vector, or a
            // part of speech without spellings, leaves the index key as the spelling.
            if (auto found = spellings.find(*pos);
                found != spellings.end() && number >= 1 &&
                static_cast<size_t>(number) <= found->second.size())
                spelling = found->second[static_cast<size_t>(number) - 1];
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.entry.headword == spelling; });
        if (group == groups.end()) group = groups.insert(groups.end(), Group{{spelling, {}}, {}});
        // A new map item starts at 0, so the first sense gets 1. With the noun spellings March,
        // march, March, senses 1 to 3 become "n 1" under March, "n 1" under march and "2" under
        // March. Names that PartOfSpeechNamed does not know are counted with the nouns.
        const int renumbered = ++group->numbers[pos.value_or(PartOfSpeech::Noun)];
        std::string text = renumbered == 1 && !posName.empty() ? posName + " " : std::string();
        text += std::to_string(renumbered);
        // The rest of the line begins with the colon, so only the number and its prefix are
        // rewritten.
        text += line.substr(end);
        if (!group->entry.text.empty()) group->entry.text += "\r\n";
        group->entry.text += text;
    }
    std::vector<WordnetEntry> out;
    for (Group& group : groups) out.push_back(std::move(group.entry));
    return out;
}

std::optional<WordnetEntry> FormatWordnetEntry(std::string_view text) {
    auto lines = Split(text, '\n');
    WordnetEntry entry;
    entry.headword = CollapseSpaces(lines.front());
    if (entry.headword.empty()) return std::nullopt;

    std::vector<std::string> senses;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i]);
        if (line.empty()) continue;
        // The first line with text starts a sense even if it does not look like one, because there
        // is no earlier sense to append to.
        if (OpensSense(line) || senses.empty())
            senses.emplace_back(line);
        else
            AppendWrapped(senses.back(), line);
    }
    if (senses.empty()) return std::nullopt;
    for (const auto& sense : senses) {
        if (!entry.text.empty()) entry.text += "\r\n";
        // Formatting waits until all lines are joined, since brackets and quoted examples may run
        // over a line break.
        entry.text += FormatSense(sense, entry.headword);
    }
    return entry;
}

}  // namespace yomitor::dictionaries
