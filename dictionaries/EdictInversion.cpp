// EDICT turned round into English headwords.
#include "dictionaries/EdictInversion.h"

#include <algorithm>
#include <set>

#include "dictionaries/TextParts.h"
#include "files/AsciiText.h"

namespace yomitor::dictionaries {

namespace {

constexpr size_t kMaxHeadwordWords = 4;
constexpr size_t kMaxHeadwordBytes = 32;
constexpr size_t kMaxNoteBytes = 24;

// Text that still holds a parenthesis, slash, comma or non-ASCII byte fails this test, so
// GlossToHeadword refuses it.
bool IsHeadwordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '\'' || c == '.';
}

// Index of the "(" that matches the ")" at the text's end, or npos.
size_t OpeningOfFinalGroup(std::string_view text) {
    int depth = 0;
    // Counting depth from the back keeps nested groups whole: in "run (a (b))" the inner "("
    // brings depth from 2 to 1, and the one at index 4 brings it to 0 and is returned.
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == ')') ++depth;
        if (text[i] == '(' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// Index just past the ")" that closes the "(" at the text's start, or npos.
size_t EndOfLeadingGroup(std::string_view text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        // The index is one past the ")", so for "(a) b" it is 3, and GlossToHeadword takes end - 2
        // = 1 byte as the note.
        if (text[i] == ')' && --depth == 0) return i + 1;
    }
    return std::string_view::npos;
}

// Notes join in the order they are taken off. Trailing groups come off from the end inward, so "x
// (a) (b)" gives "b; a".
void AddNote(std::string& notes, std::string_view note) {
    note = Trim(note);
    if (note.empty()) return;
    if (!notes.empty()) notes += "; ";
    notes += note;
}

// Tags that mark words a reader should not meet first: child language,
// onomatopoeia, archaic, obscure, slang and vulgar words, dialects ("ksb:"),
// and irregular or outdated spellings.
bool IsNoiseTag(std::string_view tag) {
    static const std::set<std::string_view> kNoise = {"chn",  "on-mim", "arch", "obs",    "obsc",
                                                      "rare", "sl",     "m-sl", "net-sl", "vulg",
                                                      "iK",   "oK",     "io",   "ik",     "ok"};
    return kNoise.contains(tag) || EndsWith(tag, ":");
}

// True when every byte sequence is hiragana, katakana or the long-vowel mark
// (all in U+3040..U+30FF, which UTF-8 writes as E3 81 80 .. E3 83 BF).
bool IsKanaOnly(std::string_view word) {
    // Kana in this range take three bytes each, hence the step of 3. An empty word passes, and a
    // kanji such as 走 (E8 B5 B0) fails on its first byte.
    for (size_t i = 0; i < word.size();) {
        auto b0 = static_cast<unsigned char>(word[i]);
        if (b0 != 0xE3 || i + 2 >= word.size()) return false;
        auto b1 = static_cast<unsigned char>(word[i + 1]);
        if (b1 < 0x81 || b1 > 0x83) return false;
        i += 3;
    }
    return true;
}

// Reads entry.senses.front(), so the entry must have a sense. InvertEdict meets this by calling
// from inside its loop over the senses.
bool HasNoiseTag(const EdictEntry& entry, const EdictSense& sense) {
    for (const auto& tag : sense.tags)
        if (IsNoiseTag(tag)) return true;
    // Spelling tags are written on the first sense but hold for the word.
    for (const auto& tag : entry.senses.front().tags)
        if (tag == "iK" || tag == "oK" || tag == "io" || tag == "ik" || tag == "ok") return true;
    return false;
}

// EDICT's part-of-speech tags, as against its usage and field tags ("uk",
// "hon", "comp"), which leave the part of speech as the sense before said.
bool IsPartOfSpeechTag(const std::string& tag) {
    static const std::set<std::string_view> kTags = {
        "n",   "n-adv", "n-t", "n-suf", "n-pref",  "adv",    "adv-to",
        "pn",  "conj",  "int", "num",   "exp",     "prt",    "ctr",
        "suf", "pref",  "aux", "aux-v", "aux-adj", "cop-da", "unc"};
    // Adjective and verb tags are matched by shape, so "adj-na" or "v5r" needs no place in kTags.
    return kTags.contains(tag) || tag.starts_with("adj-") || IsVerbTag(tag);
}

}  // namespace

// Works by peeling: notes come off both ends first, then "to ", then one article, and what is left
// must pass the checks. With verb set, "to run (cable)" becomes "run" with note "cable", exact
// false and toVerb true.
std::optional<GlossHeadword> GlossToHeadword(std::string_view gloss, bool verb) {
    std::string text = CollapseSpaces(gloss);
    GlossHeadword result;
    result.exact = true;
    std::string notes;
    while (!text.empty() && text.front() == '(') {
        size_t end = EndOfLeadingGroup(text);
        // A group without its partner makes the whole gloss unusable, since there is no telling
        // where the note ends.
        if (end == std::string_view::npos) return std::nullopt;
        AddNote(notes, std::string_view(text).substr(1, end - 2));
        text = std::string(Trim(std::string_view(text).substr(end)));
        result.exact = false;
    }
    while (!text.empty() && text.back() == ')') {
        size_t open = OpeningOfFinalGroup(text);
        if (open == std::string_view::npos) return std::nullopt;
        // For "run (x)" the size is 7 and open is 4, so the note is 7 - 4 - 2 = 1 byte from index
        // 5.
        AddNote(notes, std::string_view(text).substr(open + 1, text.size() - open - 2));
        text = std::string(Trim(std::string_view(text).substr(0, open)));
        result.exact = false;
    }
    // This has to follow the note loops, because a leading note, as in "(of a horse) to run",
    // would hide the "to ". Exact is left alone here and for articles, so "to run" still counts as
    // an exact gloss.
    if (verb && StartsWith(text, "to ")) {
        text.erase(0, 3);
        result.toVerb = true;
    }
    for (std::string_view article : {"a ", "an ", "the "})
        if (StartsWith(text, article) && text.size() > article.size()) {
            text.erase(0, article.size());
            break;
        }
    // The length is measured after peeling, so notes, "to " and the article don't count towards
    // the limit.
    if (text.empty() || text.size() > kMaxHeadwordBytes) return std::nullopt;
    // A note in the middle, as in "run (fast) away", survives both loops and is refused here by
    // its parentheses.
    if (!std::all_of(text.begin(), text.end(), IsHeadwordByte)) return std::nullopt;
    if (!files::IsAsciiLetter(text.front()) && !(text.front() >= '0' && text.front() <= '9'))
        return std::nullopt;
    // At least one letter is required: "3D" passes, "100" does not.
    if (std::none_of(text.begin(), text.end(), [](char c) { return files::IsAsciiLetter(c); }))
        return std::nullopt;
    // Words are counted as spaces plus one, so three spaces are the most allowed. Collapsing the
    // spaces at the start is what makes this count hold.
    if (static_cast<size_t>(std::count(text.begin(), text.end(), ' ')) + 1 > kMaxHeadwordWords)
        return std::nullopt;
    result.headword = std::move(text);
    result.note = Shorten(notes, kMaxNoteBytes);
    return result;
}

// Verb tags are not looked at here, only toVerb is: a gloss "study" under the tags "n" and "vs" is
// a noun, while "to study" is a verb alone. Tags that match nothing, such as "exp", give 0.
EnglishClasses ClassesOfSenseTags(const std::vector<std::string>& tags, bool toVerb) {
    if (toVerb) return kEnglishVerb;
    EnglishClasses classes = 0;
    for (const std::string& tag : tags) {
        if (tag == "n" || tag == "n-t" || tag == "n-suf" || tag == "n-pref")
            classes |= kEnglishNoun;
        if (tag == "n-adv") classes |= kEnglishNoun | kEnglishAdverb;
        if (tag == "adv" || tag == "adv-to") classes |= kEnglishAdverb;
        if (tag.starts_with("adj-")) classes |= kEnglishAdjective;
        if (tag == "pn") classes |= kEnglishPronoun;
        if (tag == "conj") classes |= kEnglishConjunction;
        if (tag == "int") classes |= kEnglishInterjection;
        if (tag == "num") classes |= kEnglishNumeral;
    }
    return classes;
}

// Names come out in table order, not in the order the tags were met: 12 (4 + 8) gives "adj, adv",
// and 0 gives an empty string.
std::string ClassNames(EnglishClasses classes) {
    static constexpr std::pair<EnglishClasses, const char*> kNames[] = {
        {kEnglishNoun, "n"},
        {kEnglishVerb, "v"},
        {kEnglishAdjective, "adj"},
        {kEnglishAdverb, "adv"},
        {kEnglishPronoun, "pron"},
        {kEnglishConjunction, "conj"},
        {kEnglishInterjection, "interj"},
        {kEnglishNumeral, "num"},
    };
    std::string names;
    for (const auto& [bit, name] : kNames) {
        if (!(classes & bit)) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

// Entries are walked in order, so each headword's list is sorted by entry index, which the
// duplicate check below depends on. Items hold indexes into this vector, so later steps must be
// given the same entries in the same order.
EdictInversion InvertEdict(const std::vector<EdictEntry>& entries) {
    EdictInversion inversion;
    for (uint32_t e = 0; e < entries.size(); ++e) {
        const EdictEntry& entry = entries[e];
        const bool kanji = !IsKanaOnly(entry.word);
        bool verb = false;
        // Points at the tags of the latest sense that named a part of speech, and starts afresh
        // with each entry. It stays valid because the entries are not changed here.
        const std::vector<std::string>* partTags = nullptr;
        for (size_t s = 0; s < entry.senses.size(); ++s) {
            const EdictSense& sense = entry.senses[s];
            // A sense without tags of its own goes on as the one before it.
            if (!sense.tags.empty())
                verb = std::any_of(sense.tags.begin(), sense.tags.end(), IsVerbTag);
            // A sense tagged only "uk" leaves the pointer where it was, so its glosses take their
            // classes from the earlier sense.
            if (std::any_of(sense.tags.begin(), sense.tags.end(), IsPartOfSpeechTag))
                partTags = &sense.tags;
            const bool noise = HasNoiseTag(entry, sense);
            for (size_t g = 0; g < sense.glosses.size(); ++g) {
                auto headword = GlossToHeadword(sense.glosses[g], verb);
                if (!headword) continue;
                // The list is created only once the headword is known to be usable, so the map
                // holds no empty lists.
                auto& list = inversion[headword->headword];
                // One entry once per headword: its first (best-placed) gloss.
                if (!list.empty() && list.back().entry == e) {
                    // A later exact gloss lifts the item and clears its note: "run (cable)"
                    // followed by "run" ends up exact, without "cable". Sense, position and noise
                    // stay those of the first gloss.
                    if (!list.back().exact && headword->exact) {
                        list.back().exact = true;
                        list.back().note.clear();
                    }
                    // Classes add up over the senses: a noun gloss "run" and a verb gloss "to run"
                    // in one entry give 1 | 2 = 3.
                    if (partTags)
                        list.back().classes |= ClassesOfSenseTags(*partTags, headword->toVerb);
                    continue;
                }
                JapaneseEquivalent item;
                item.entry = e;
                item.note = std::move(headword->note);
                item.common = entry.common;
                item.noise = noise;
                item.exact = headword->exact;
                item.kanji = kanji;
                // Clamped before narrowing, because a plain cast would wrap: 70000 would become
                // 4464 and rank as an earlier place than it is.
                item.sense = static_cast<uint16_t>(std::min<size_t>(s, 0xFFFF));
                item.position = static_cast<uint16_t>(std::min<size_t>(g, 0xFFFF));
                item.senseGlosses =
                    static_cast<uint16_t>(std::min<size_t>(sense.glosses.size(), 0xFFFF));
                if (partTags) item.classes = ClassesOfSenseTags(*partTags, headword->toVerb);
                list.push_back(std::move(item));
            }
        }
    }
    return inversion;
}

std::vector<JapaneseEquivalent> ChooseEquivalents(std::vector<JapaneseEquivalent> candidates,
                                                  const std::vector<EdictEntry>& entries,
                                                  bool otherSourceHasHeadword, size_t cap) {
    // Each line decides only when the ones before it tie. The entry index comes last, so items of
    // different entries never tie and the unstable std::sort still gives one fixed order.
    auto rank = [](const JapaneseEquivalent& a, const JapaneseEquivalent& b) {
        if (a.noise != b.noise) return !a.noise;
        if (a.common != b.common) return a.common;
        if (a.sense != b.sense) return a.sense < b.sense;
        if (a.exact != b.exact) return a.exact;
        if (a.position != b.position) return a.position < b.position;
        if (a.kanji != b.kanji) return a.kanji;
        // A sense that says nothing but this gloss means it most nearly.
        if (a.senseGlosses != b.senseGlosses) return a.senseGlosses < b.senseGlosses;
        return a.entry < b.entry;
    };
    std::sort(candidates.begin(), candidates.end(), rank);
    const bool hasPlain = std::any_of(candidates.begin(), candidates.end(),
                                      [](const JapaneseEquivalent& c) { return !c.noise; });
    // Decided over the whole candidate list before choosing starts, so noise is shown only for a
    // headword that has nothing else, here or in the other source.
    const bool dropNoise = hasPlain || otherSourceHasHeadword;

    std::vector<JapaneseEquivalent> chosen;
    // These views point into the strings of entries, which outlive the set.
    std::set<std::string_view> readings;
    std::set<std::string> meanings;  // the glosses of the sense that matched
    for (auto& candidate : candidates) {
        // Skipped candidates don't use up the cap, and a cap of 0 gives an empty result.
        if (chosen.size() >= cap) break;
        if (candidate.noise && dropNoise) continue;
        const EdictEntry& entry = entries[candidate.entry];
        // A kana word is its own reading, so すし and 寿司 [すし] collide and the better ranked one is
        // kept.
        std::string_view reading = entry.reading.empty() ? entry.word : entry.reading;
        std::string meaning;
        // The "/" after each gloss keeps the boundaries apart: "a", "b" gives "a/b/", while "ab"
        // gives "ab/".
        for (const auto& gloss : entry.senses[candidate.sense].glosses) meaning += gloss + "/";
        // A kana spelling of a word already shown glosses its sense alike
        // (different words often share one short gloss, so only kana).
        if (readings.contains(reading) || (entry.reading.empty() && meanings.contains(meaning)))
            continue;
        readings.insert(reading);
        meanings.insert(std::move(meaning));
        chosen.push_back(std::move(candidate));
    }
    return chosen;
}

std::string FormatEquivalent(const JapaneseEquivalent& equivalent,
                             const std::vector<EdictEntry>& entries) {
    // The index is used unchecked, so entries must be the vector the inversion was made from.
    const EdictEntry& entry = entries[equivalent.entry];
    std::string line = entry.word;
    if (!entry.reading.empty()) line += " [" + entry.reading + "]";
    if (!equivalent.note.empty()) line += " (" + equivalent.note + ")";
    return line;
}

}  // namespace yomitor::dictionaries
