// Cutting a result text into entries and blocks, and joining them again.
#include "sense/ResultEntries.h"

#include "sense/Words.h"

namespace yomitor::sense {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The first CR LF closes the entry's last line and the second is the empty line after it, so a
// body cut just before this mark has no line end of its own.
constexpr std::string_view kEntryEnd = "\r\n\r\n";
constexpr std::string_view kEdictHeading = "EDICT:";

// Returns at least one line, even for an empty body, which ParseEntry relies on when it reads
// lines[0]. A body ending in CR LF gives a last empty line, so joining the lines with CR LF
// restores the body exactly.
std::vector<std::string> LinesOf(std::string_view body) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = body.find(kLineEnd, start);
        if (end == std::string_view::npos) {
            lines.emplace_back(body.substr(start));
            return lines;
        }
        lines.emplace_back(body.substr(start, end - start));
        start = end + kLineEnd.size();
    }
}

// The classes of a FreeDict or function word heading "[n]", "[v] /teɪk/",
// "[adv, prep] 上へ"; nullopt when the line is no such heading.
std::optional<ClassSet> BracketHeading(std::string_view line) {
    if (!line.starts_with('[')) return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    const std::string_view names = line.substr(1, close - 1);
    for (char c : names) {
        if (!IsAsciiLetter(c) && c != ',' && c != ' ') return std::nullopt;
    }
    if (close + 1 < line.size() && line[close + 1] != ' ') return std::nullopt;
    // Names the table doesn't know give 0, not nullopt: "[foo]" still opens a block of its own,
    // one without a class.
    return ClassesOfNames(names);
}

// The class of a line that opens a WordNet block: "n 1: ...", "v 1: ...",
// "adj 1: ...", "adv 1: ..." ("s" marks an adjective satellite).
std::optional<ClassSet> WordnetHeading(std::string_view line) {
    const size_t space = line.find(' ');
    // The longest names accepted below, "adj" and "adv", have three letters, so a space further in
    // rules the line out early.
    if (space == std::string_view::npos || space == 0 || space > 3) return std::nullopt;
    const std::string_view name = line.substr(0, space);
    size_t i = space + 1;
    const size_t digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    // At least one digit must stand between the space and the colon. In "n 1: x" the space is at
    // 1, digits is 2 and i stops at 3, on the colon.
    if (i == digits || i >= line.size() || line[i] != ':') return std::nullopt;
    if (name == "n") return ClassBit(WordClass::Noun);
    if (name == "v") return ClassBit(WordClass::Verb);
    if (name == "adj" || name == "s") return ClassBit(WordClass::Adjective);
    if (name == "adv") return ClassBit(WordClass::Adverb);
    return std::nullopt;
}

// The English-English function word's line "adv: in what way", "v, aux:
// present tense of be": known names only, then a colon and a space.
std::optional<ClassSet> NamedLineHeading(std::string_view line) {
    const size_t colon = line.find(": ");
    if (colon == std::string_view::npos || colon == 0 || colon > 24) return std::nullopt;
    const std::string_view names = line.substr(0, colon);
    size_t count = 1;
    for (char c : names) {
        if (c == ',')
            ++count;
        else if (!IsAsciiLetter(c) && c != ' ')
            return std::nullopt;
    }
    const ClassSet classes = ClassesOfNames(names);
    size_t known = 0;
    // Each round clears the lowest set bit, so known counts the distinct classes. "v, aux" has
    // count 2 and two bits and passes; "n, foo" has count 2 but one bit, so it stays an ordinary
    // line of text.
    for (ClassSet bits = classes; bits != 0; bits &= static_cast<ClassSet>(bits - 1)) ++known;
    if (classes == 0 || known < count) return std::nullopt;
    return classes;
}

// A FreeDict entry without a part of speech opens with its pronunciation.
bool IsPronunciationLine(std::string_view line) {
    // The length check keeps a bare "//", where both slashes are present but nothing lies between
    // them, from counting as a pronunciation.
    return line.size() > 2 && line.front() == '/' && line.back() == '/';
}

// The caller passes the same first flag to every call for one body, so CR LF goes between all
// lines, across blocks too, and none follows the last.
void AppendLines(std::string& out, const std::vector<std::string>& lines, bool& first) {
    for (const std::string& line : lines) {
        if (!first) out += kLineEnd;
        out += line;
        first = false;
    }
}

}  // namespace

// Splits at commas, trims spaces and matches each name exactly, case included; unknown names add
// nothing. "det, pron" gives the Determiner and Pronoun bits together.
ClassSet ClassesOfNames(std::string_view names) {
    struct Name {
        std::string_view name;
        WordClass cls;
    };
    static constexpr Name kNames[] = {
        {"n", WordClass::Noun},
        {"v", WordClass::Verb},
        {"adj", WordClass::Adjective},
        {"adv", WordClass::Adverb},
        {"pn", WordClass::ProperNoun},
        {"prep", WordClass::Preposition},
        {"conj", WordClass::Conjunction},
        {"pron", WordClass::Pronoun},
        {"det", WordClass::Determiner},
        {"art", WordClass::Determiner},
        {"interj", WordClass::Interjection},
        {"num", WordClass::Numeral},
        {"aux", WordClass::Auxiliary},
        {"part", WordClass::Particle},
        {"suffix", WordClass::Affix},
        {"prefix", WordClass::Affix},
    };
    ClassSet set = 0;
    size_t start = 0;
    // With <= an empty list still takes one round, whose empty name matches nothing. After the
    // last name start becomes size + 1, which ends the loop.
    while (start <= names.size()) {
        size_t end = names.find(',', start);
        if (end == std::string_view::npos) end = names.size();
        std::string_view name = names.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        for (const Name& known : kNames) {
            if (known.name == name) set |= ClassBit(known.cls);
        }
        start = end + 1;
    }
    return set;
}

ClassSet Entry::Classes() const {
    ClassSet set = 0;
    for (const Block& block : blocks) set |= block.classes;
    if (edict) {
        for (const Block& block : edict->blocks) set |= block.classes;
    }
    return set;
}

std::string Entry::Body() const {
    std::string out;
    bool first = true;
    if (formOf) AppendLines(out, {lead}, first);
    auto appendEdict = [&] {
        if (!edict) return;
        // An empty heading is skipped, as appending it would put an empty line into the body.
        if (!edict->heading.empty()) AppendLines(out, {edict->heading}, first);
        for (const Block& block : edict->blocks) AppendLines(out, block.lines, first);
    };
    if (edictFirst) appendEdict();
    for (const Block& block : blocks) AppendLines(out, block.lines, first);
    if (!edictFirst) appendEdict();
    return out;
}

std::string Entry::Text() const {
    std::string out = headword;
    out += kLineEnd;
    out += Body();
    out += kEntryEnd;
    return out;
}

Entry ParseEntry(std::string headword, std::string_view body) {
    Entry entry;
    entry.headword = std::move(headword);
    std::vector<std::string> lines = LinesOf(body);
    size_t i = 0;
    // A form row counts only when its form is the headword itself, ignoring case; otherwise the
    // line is left to the loop below as ordinary text.
    if (auto form = lookup::ParseFormRowLine(lines[0]);
        form && EqualsIgnoringAsciiCase(form->form, entry.headword)) {
        entry.formOf = std::move(form);
        // The line is kept as it was read, so Body() writes it back unchanged instead of
        // rebuilding it from the parsed parts.
        entry.lead = lines[0];
        i = 1;
    }
    // Points to the list that receives new blocks: the entry's own at first, the EDICT part's once
    // its heading is met. The part is created only once, so the pointer stays valid through the
    // loop.
    std::vector<Block>* blocks = &entry.blocks;
    for (; i < lines.size(); ++i) {
        std::string& line = lines[i];
        // Only the first such line starts the part; a later one is kept as a line of the current
        // block.
        if (!entry.edict && line == kEdictHeading) {
            entry.edict = EdictPart{line, {}};
            blocks = &entry.edict->blocks;
            continue;
        }
        std::optional<ClassSet> heading = BracketHeading(line);
        if (!heading) heading = WordnetHeading(line);
        // Named lines and pronunciations open blocks only before the EDICT part; inside it only
        // bracket and WordNet headings do.
        if (!heading && blocks == &entry.blocks) heading = NamedLineHeading(line);
        if (!heading && blocks == &entry.blocks && IsPronunciationLine(line)) heading = 0;
        // The first line of a list opens a block even when it is no heading, with class 0, so
        // back() below has a block to return.
        if (heading || blocks->empty()) {
            blocks->push_back({{}, heading.value_or(0)});
        }
        blocks->back().lines.push_back(std::move(line));
    }
    return entry;
}

// All or nothing: if the text breaks off before a headword's line end or an entry's end mark, the
// entries already cut are dropped too and the result is empty.
std::vector<Entry> SplitResult(std::string_view result) {
    std::vector<Entry> entries;
    size_t start = 0;
    while (start < result.size()) {
        const size_t headEnd = result.find(kLineEnd, start);
        if (headEnd == std::string_view::npos) return {};
        const size_t bodyStart = headEnd + kLineEnd.size();
        // An empty entry text leaves the headword followed by three line ends.
        size_t bodyEnd;
        if (result.substr(bodyStart).starts_with(kEntryEnd)) {
            bodyEnd = bodyStart;
        } else {
            bodyEnd = result.find(kEntryEnd, bodyStart);
            if (bodyEnd == std::string_view::npos) return {};
        }
        std::string headword(result.substr(start, headEnd - start));
        if (bodyEnd == bodyStart) {
            Entry empty;
            empty.headword = std::move(headword);
            // One block with one empty line makes Body() empty, so Text() writes the headword and
            // three line ends, just as they were read.
            empty.blocks.push_back({{""}, 0});
            entries.push_back(std::move(empty));
        } else {
            entries.push_back(
                ParseEntry(std::move(headword), result.substr(bodyStart, bodyEnd - bodyStart)));
        }
        start = bodyEnd + kEntryEnd.size();
    }
    return entries;
}

// Each Text() brings its own end mark, so nothing is added between entries. No entries give an
// empty string, so a text SplitResult could not cut can't be restored from here.
std::string JoinEntries(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& entry : entries) out += entry.Text();
    return out;
}

}  // namespace yomitor::sense
