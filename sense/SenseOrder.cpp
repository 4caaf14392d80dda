// Ordering a result's entries and blocks for the use of the clicked word.
#include "sense/SenseOrder.h"

#include <algorithm>
#include <cassert>

#include "sense/BaseForms.h"
#include "sense/TagCounts.h"
#include "sense/Words.h"

namespace yomitor::sense {
namespace {

// The parts of speech a form row's kind stands for.
ClassSet ClassesOfKind(std::string_view kind) {
    for (std::string_view xpos : {"VBD", "VBN", "VBG", "VBZ"}) {
        if (KindFitsTag(kind, xpos)) return ClassBit(WordClass::Verb);
    }
    if (KindFitsTag(kind, "NNS")) return ClassBit(WordClass::Noun);
    if (KindFitsTag(kind, "JJR") || KindFitsTag(kind, "JJS")) {
        return ClassBit(WordClass::Adjective) | ClassBit(WordClass::Adverb);
    }
    return 0;
}

bool IsWordsFormRow(const Entry& entry, const std::string& word) {
    return entry.formOf && EqualsIgnoringAsciiCase(entry.headword, word);
}

// The use to order by: a sure tag, else the label of the word's own form
// row when the result opens with one ("took → take（過去形）": a verb).
struct OrderingUse {
    ClassSet classes = 0;
    std::string xpos;                // empty when the use comes from a form row
    std::vector<std::string> bases;  // the word's base forms under the tag
    // Only the bases are the word's base forms: a form row of a fitting
    // kind naming another is not ("better → good" for the adverb "better").
    bool onlyTheseBases = false;
};

std::optional<OrderingUse> UseToOrderBy(const std::vector<Entry>& entries, const std::string& word,
                                        const std::optional<WordUse>& use) {
    if (use && use->confidence >= kSureUse) {
        OrderingUse ordering{ClassBit(use->cls), use->xpos, {}, false};
        const std::string_view adverbBase =
            use->xpos == "RBR" || use->xpos == "RBS" ? IrregularAdverbBase(word) : "";
        if (!adverbBase.empty()) {
            ordering.bases.emplace_back(adverbBase);
            ordering.onlyTheseBases = true;
        } else if (IsInflectedTag(use->xpos)) {
            ordering.bases = RegularBaseForms(word, use->xpos);
            for (const Entry& entry : entries) {
                if (IsWordsFormRow(entry, word) && KindFitsTag(entry.formOf->kind, use->xpos)) {
                    ordering.bases.push_back(AsciiLower(entry.formOf->base));
                }
            }
        } else {
            // "are", "am" as verbs in the present: the form row of "be".
            for (const Entry& entry : entries) {
                if (use->xpos == "VBP" && IsWordsFormRow(entry, word) &&
                    KindFitsTag(entry.formOf->kind, use->xpos)) {
                    ordering.bases.push_back(AsciiLower(entry.formOf->base));
                }
            }
            if (ordering.bases.empty()) ordering.bases.push_back(word);
        }
        return ordering;
    }
    if (!entries.empty() && IsWordsFormRow(entries.front(), word)) {
        const ClassSet classes = ClassesOfKind(entries.front().formOf->kind);
        if (classes != 0)
            return OrderingUse{classes, {}, {AsciiLower(entries.front().formOf->base)}, false};
    }
    return std::nullopt;
}

bool Contains(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// 0 the base form's entry for the use with a block of its part of speech,
// 1 the base form's entry without one, 2 another entry with such a block,
// 3 the rest.
int Rank(const Entry& entry, const std::string& word, const OrderingUse& use) {
    const std::string headword = AsciiLower(entry.headword);
    bool base = false;
    ClassSet classes = entry.Classes();
    if (entry.formOf) {
        if (headword == word) {
            const std::string formBase = AsciiLower(entry.formOf->base);
            base = Contains(use.bases, formBase) || (!use.xpos.empty() && !use.onlyTheseBases &&
                                                     KindFitsTag(entry.formOf->kind, use.xpos));
            classes |= ClassesOfKind(entry.formOf->kind);
        }
        // A form row reached through a rule's candidate is no form of the
        // clicked word: it is never its base form's entry.
    } else {
        base = Contains(use.bases, headword);
    }
    const bool fits = (classes & use.classes) != 0;
    if (base) return fits ? 0 : 1;
    return fits ? 2 : 3;
}

// Among entries of one rank, base forms in the order the rules make them
// likely ("do" before "doe" for "doing"), and a headword in lower case
// before one with capitals ("do" before "DOE").
int Tiebreak(const Entry& entry, const OrderingUse& use) {
    const std::string lemma = AsciiLower(entry.formOf ? entry.formOf->base : entry.headword);
    const auto found = std::find(use.bases.begin(), use.bases.end(), lemma);
    const int place = found == use.bases.end() ? static_cast<int>(use.bases.size())
                                               : static_cast<int>(found - use.bases.begin());
    const bool capitals = entry.headword != AsciiLower(entry.headword);
    return place * 2 + (capitals ? 1 : 0);
}

// Blocks of the use's classes first, the others after them, each in the
// order they came.
void PartitionBlocks(std::vector<Block>& blocks, ClassSet classes) {
    std::stable_partition(blocks.begin(), blocks.end(),
                          [classes](const Block& block) { return (block.classes & classes) != 0; });
}

// Blocks in the order of WordNet's tag counts for the entry's lemma; blocks
// it never met (or of no known class) after those it did, in their order.
void SortBlocksByCounts(std::vector<Block>& blocks, const TagCounts& counts) {
    std::stable_sort(blocks.begin(), blocks.end(), [&counts](const Block& a, const Block& b) {
        return counts.OfClasses(a.classes) > counts.OfClasses(b.classes);
    });
}

void OrderBlocks(Entry& entry, const std::optional<OrderingUse>& use) {
    if (use) {
        PartitionBlocks(entry.blocks, use->classes);
        if (entry.edict) PartitionBlocks(entry.edict->blocks, use->classes);
        // Where only EDICT's part has the use ("handle" as a verb), that
        // part comes first, its heading with it.
        auto fits = [&use](const Block& block) { return (block.classes & use->classes) != 0; };
        entry.edictFirst =
            entry.edict && std::none_of(entry.blocks.begin(), entry.blocks.end(), fits) &&
            std::any_of(entry.edict->blocks.begin(), entry.edict->blocks.end(), fits);
        return;
    }
    const std::string lemma = entry.formOf ? entry.formOf->base : entry.headword;
    const std::optional<TagCounts> counts = WordnetTagCounts(lemma);
    if (!counts) return;
    SortBlocksByCounts(entry.blocks, *counts);
    if (entry.edict) SortBlocksByCounts(entry.edict->blocks, *counts);
}

// Within each run of entries of one headword other than the word (a rule's
// candidate), the candidate's own rows before its form rows: "founded"
// finds "found", whose form row "found → find" is no form of "founded".
void CandidatesOwnRowsFirst(std::vector<Entry>& entries, const std::string& word) {
    size_t start = 0;
    while (start < entries.size()) {
        size_t end = start + 1;
        while (end < entries.size() &&
               EqualsIgnoringAsciiCase(entries[end].headword, entries[start].headword))
            ++end;
        if (!EqualsIgnoringAsciiCase(entries[start].headword, word)) {
            std::stable_partition(entries.begin() + static_cast<std::ptrdiff_t>(start),
                                  entries.begin() + static_cast<std::ptrdiff_t>(end),
                                  [](const Entry& entry) { return !entry.formOf; });
        }
        start = end;
    }
}

// The entry text a form row holds after its own line: its base's entries.
std::string_view FormRowBaseText(const std::string& body) {
    const size_t lineEnd = body.find("\r\n");
    return lineEnd == std::string::npos ? std::string_view()
                                        : std::string_view(body).substr(lineEnd + 2);
}

// Whether text holds lines as whole lines: "[v]\r\n運ぶ" is not held by
// "[v]\r\n運ぶこと", whose last line only starts the same.
bool HoldsWholeLines(std::string_view text, std::string_view lines) {
    for (size_t at = text.find(lines); at != std::string_view::npos;
         at = text.find(lines, at + 1)) {
        const size_t end = at + lines.size();
        const bool startsLine = at == 0 || text.substr(0, at).ends_with("\r\n");
        const bool endsLine = end == text.size() || text.substr(end).starts_with("\r\n");
        if (startsLine && endsLine) return true;
    }
    return false;
}

// Leaves out an entry whose text is already shown above it: the same
// headword with the same text, or a base's entry that a form row above
// holds whole ("carried → carry" and then "carry" again).
void ShowEachOnce(std::vector<Entry>& entries) {
    std::vector<Entry> kept;
    std::vector<std::string> bodies;
    for (Entry& entry : entries) {
        const std::string body = entry.Body();
        bool shown = false;
        for (size_t k = 0; k < kept.size() && !shown; ++k) {
            if (EqualsIgnoringAsciiCase(kept[k].headword, entry.headword) && bodies[k] == body) {
                shown = true;
            } else if (kept[k].formOf &&
                       EqualsIgnoringAsciiCase(kept[k].formOf->base, entry.headword) &&
                       !body.empty() && HoldsWholeLines(FormRowBaseText(bodies[k]), body)) {
                shown = true;
            }
        }
        if (shown) continue;
        bodies.push_back(body);
        kept.push_back(std::move(entry));
    }
    entries = std::move(kept);
}

}  // namespace

std::vector<std::string> MissingBaseForms(const std::vector<Entry>& entries,
                                          const std::string& word,
                                          const std::optional<WordUse>& use) {
    if (!use || use->confidence < kSureUse || !IsInflectedTag(use->xpos)) return {};
    const std::optional<OrderingUse> ordering = UseToOrderBy(entries, word, use);
    assert(ordering);
    for (const Entry& entry : entries) {
        if (Rank(entry, word, *ordering) <= 1) return {};
    }
    return ordering->bases;
}

bool HoldsBaseForm(const std::vector<Entry>& entries, const std::string& word,
                   const std::optional<WordUse>& use) {
    if (!use || use->confidence < kSureUse || !IsInflectedTag(use->xpos)) return false;
    const std::optional<OrderingUse> ordering = UseToOrderBy(entries, word, use);
    assert(ordering);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& entry) { return Rank(entry, word, *ordering) <= 1; });
}

std::vector<std::string> FormRowBases(const std::vector<Entry>& entries, const std::string& word) {
    std::vector<std::string> bases;
    for (const Entry& entry : entries) {
        if (!IsWordsFormRow(entry, word)) continue;
        std::string base = AsciiLower(entry.formOf->base);
        if (!Contains(bases, base)) bases.push_back(std::move(base));
    }
    return bases;
}

OrderedEntries OrderEntries(std::vector<Entry> entries, const std::string& word,
                            const std::optional<WordUse>& use, std::vector<Entry> phrases) {
    OrderedEntries ordered;
    const std::optional<OrderingUse> ordering = UseToOrderBy(entries, word, use);
    CandidatesOwnRowsFirst(entries, word);
    if (ordering) {
        std::vector<std::pair<int, int>> keys;
        keys.reserve(entries.size());
        for (const Entry& entry : entries) {
            const int rank = Rank(entry, word, *ordering);
            keys.emplace_back(rank, rank <= 1 ? Tiebreak(entry, *ordering) : 0);
        }
        std::vector<size_t> order(entries.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
        std::vector<Entry> sorted;
        sorted.reserve(entries.size());
        for (size_t i : order) sorted.push_back(std::move(entries[i]));
        entries = std::move(sorted);
    }
    for (Entry& phrase : phrases)
        OrderBlocks(phrase, OrderingUse{ClassBit(WordClass::Verb), {}, {}, false});
    for (Entry& entry : entries) OrderBlocks(entry, ordering);
    ordered.phraseFirst = !phrases.empty();
    entries.insert(entries.begin(), std::make_move_iterator(phrases.begin()),
                   std::make_move_iterator(phrases.end()));
    ShowEachOnce(entries);
    if (ordering && !entries.empty() && !ordered.phraseFirst) {
        const Entry& first = entries.front();
        ClassSet firstClasses = first.blocks.empty() ? 0 : first.blocks.front().classes;
        if ((first.blocks.empty() || first.edictFirst) && first.edict &&
            !first.edict->blocks.empty())
            firstClasses = first.edict->blocks.front().classes;
        const ClassSet shown = firstClasses & ordering->classes;
        for (WordClass cls :
             {WordClass::Verb, WordClass::Noun, WordClass::Adjective, WordClass::Adverb}) {
            if (shown & ClassBit(cls)) {
                ordered.orderedFor = cls;
                break;
            }
        }
    }
    ordered.entries = std::move(entries);
    return ordered;
}

std::string PhraseNote(bool englishEnglish) {
    return englishEnglish ? "as a phrase" : "熟語として";
}

std::string UseNote(WordClass cls, bool englishEnglish) {
    switch (cls) {
        case WordClass::Noun:
            return englishEnglish ? "as a noun" : "名詞として";
        case WordClass::Verb:
            return englishEnglish ? "as a verb" : "動詞として";
        case WordClass::Adjective:
            return englishEnglish ? "as an adjective" : "形容詞として";
        case WordClass::Adverb:
            return englishEnglish ? "as an adverb" : "副詞として";
        default:
            return {};
    }
}

}  // namespace yomitor::sense
