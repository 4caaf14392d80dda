// Making the form rows from the exception lists, the irregular table and the
// regular inflections.
#include "dictionaries/FormRowBuilder.h"

#include <algorithm>
#include <tuple>

#include "dictionaries/TextParts.h"
#include "lookup/FormRows.h"
#include "lookup/SuffixRules.h"

namespace yomitor::dictionaries {
namespace {

// The kinds of form a regular inflection stands in for: an exception of any
// kind of a group replaces the regular forms of that group.
KindSet GroupOf(KindSet kinds) {
    const KindSet past = KindBit(FormKind::PastTense) | KindBit(FormKind::PastParticiple);
    const KindSet present =
        KindBit(FormKind::ThirdPersonSingular) | KindBit(FormKind::PresentTense);
    const KindSet grades = KindBit(FormKind::Comparative) | KindBit(FormKind::Superlative);
    KindSet group = 0;
    if (kinds & past) group |= past;
    if (kinds & present) group |= present;
    if (kinds & grades) group |= grades;
    group |= kinds & (KindBit(FormKind::PresentParticiple) | KindBit(FormKind::Plural));
    return group;
}

KindSet ExceptionKinds(const ExceptionForm& exception, const FormSources& sources) {
    switch (exception.pos) {
        case PartOfSpeech::Noun:
            return KindBit(FormKind::Plural);
        case PartOfSpeech::Verb:
            return VerbExceptionKinds(exception.form, exception.base, sources.irregularVerbs);
        case PartOfSpeech::Adjective:
        case PartOfSpeech::Adverb:
            return KindBit(exception.form.ends_with("st") ? FormKind::Superlative
                                                          : FormKind::Comparative);
    }
    return 0;
}

struct Candidate {
    KindSet kinds = 0;
    uint32_t baseCount = 0;  // the base's tag count in the form's part of speech
    bool exception = false;
};

class FormCollector {
  public:
    explicit FormCollector(const FormSources& sources) : sources_(sources) {}

    void Add(const std::string& form, const std::string& base, KindSet kinds, PartOfSpeech pos,
             bool exception) {
        if (kinds == 0) return;
        // "put put put" makes no row, but it still says there is no "putted".
        if (exception) covered_[base] |= GroupOf(kinds);
        if (form == base) return;
        Candidate& candidate = forms_[form][base];
        candidate.kinds |= kinds;
        candidate.baseCount = std::max(candidate.baseCount, sources_.lexicon.TagCount(base, pos));
        candidate.exception = candidate.exception || exception;
    }
    bool Covered(const std::string& base, FormKind kind) const {
        auto it = covered_.find(base);
        return it != covered_.end() && (it->second & KindBit(kind));
    }

    // The forms with their bases in row order, the forms that lose to a
    // headword of their own left out.
    std::map<std::string, std::vector<BaseOfForm>> Take(const std::set<std::string>& bases) {
        std::map<std::string, std::vector<BaseOfForm>> result;
        for (auto& [form, byBase] : forms_) {
            const uint32_t ownCount = bases.contains(form) ? sources_.lexicon.TagCount(form) : 0;
            std::vector<std::pair<std::string, Candidate>> kept;
            for (auto& [base, candidate] : byBase) {
                if (ownCount > candidate.baseCount) continue;
                kept.emplace_back(base, candidate);
            }
            std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
                return std::tuple(-static_cast<int64_t>(a.second.baseCount), !a.second.exception) <
                       std::tuple(-static_cast<int64_t>(b.second.baseCount), !b.second.exception);
            });
            if (kept.empty()) continue;
            auto& list = result[form];
            for (auto& [base, candidate] : kept)
                list.push_back({base, candidate.kinds, candidate.exception});
        }
        return result;
    }

  private:
    const FormSources& sources_;
    std::map<std::string, std::map<std::string, Candidate>> forms_;
    std::map<std::string, KindSet> covered_;
};

bool IsLowerLetterWord(const std::string& word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

PosSet PartsOfSpeech(const std::string& base, const FormSources& sources) {
    PosSet set = 0;
    if (auto it = sources.lexicon.partsOfSpeech.find(base);
        it != sources.lexicon.partsOfSpeech.end())
        set |= it->second;
    if (auto it = sources.ownPartsOfSpeech.find(base); it != sources.ownPartsOfSpeech.end())
        set |= it->second;
    return set;
}

// The headword (folded) whose rows a lookup of the word would show first
// when the word had no form row: the word itself, else the first candidate
// of the suffix rules that is a headword; empty when neither is.
std::string FirstFoundWithoutFormRows(const std::string& word, const std::set<std::string>& keys) {
    if (keys.contains(word)) return word;
    for (const std::string& candidate : lookup::RuleCandidates(word)) {
        if (!candidate.empty() && keys.contains(candidate)) return candidate;
    }
    return {};
}

}  // namespace

std::map<std::string, std::vector<BaseOfForm>> FormsOfBases(const std::set<std::string>& bases,
                                                            const FormSources& sources) {
    FormCollector collector(sources);
    for (const ExceptionForm& exception : sources.lexicon.exceptions) {
        if (!bases.contains(exception.base)) continue;
        collector.Add(exception.form, exception.base, ExceptionKinds(exception, sources),
                      exception.pos, true);
    }
    for (const auto& [base, verb] : sources.irregularVerbs) {
        if (!bases.contains(base)) continue;
        for (const std::string& past : verb.past)
            collector.Add(past, base, KindBit(FormKind::PastTense), PartOfSpeech::Verb, true);
        for (const std::string& participle : verb.participle)
            collector.Add(participle, base, KindBit(FormKind::PastParticiple), PartOfSpeech::Verb,
                          true);
    }
    for (const std::string& base : bases) {
        // Short words are mostly abbreviations ("wa", "ha"), whose plurals
        // would stand for "was" and "has"; only the short irregular verbs
        // ("do", "go", "be") get regular forms, and only as verbs.
        const bool shortVerb = base.size() < 3 && sources.irregularVerbs.contains(base);
        if (base.size() < 3 && !shortVerb) continue;
        const PosSet parts = shortVerb ? PosBit(PartOfSpeech::Verb) : PartsOfSpeech(base, sources);
        for (PartOfSpeech pos : kPartsOfSpeech) {
            if (!(parts & PosBit(pos))) continue;
            for (const Inflection& inflection : RegularInflections(base, pos)) {
                if (collector.Covered(base, inflection.kind)) continue;
                collector.Add(inflection.form, base, KindBit(inflection.kind), pos, false);
            }
        }
    }
    return collector.Take(bases);
}

std::vector<DictionaryRow> MakeFormRows(const std::vector<DictionaryRow>& rows,
                                        const FormSources& sources, bool japanese) {
    std::map<std::string, std::string> baseTexts;
    for (const DictionaryRow& row : rows) {
        if (!IsLowerLetterWord(row.headword)) continue;
        std::string& text = baseTexts[row.headword];
        if (!text.empty()) text += "\r\n";
        text += row.entryText;
    }
    std::set<std::string> bases;
    for (const auto& [base, text] : baseTexts) bases.insert(base);
    std::set<std::string> keys;
    for (const DictionaryRow& row : rows) keys.insert(AsciiLower(row.headword));

    std::vector<DictionaryRow> formRows;
    for (const auto& [form, list] : FormsOfBases(bases, sources)) {
        // Where the suffix rules already show the only base first, a form
        // row would add nothing but crowd the prefix matches.
        if (list.size() == 1 && FirstFoundWithoutFormRows(form, keys) == list.front().base)
            continue;
        for (const BaseOfForm& item : list) {
            // A headword in capitals only ("Windows") is no entry of the word.
            if (!item.irregular && bases.contains(form)) continue;
            std::string text = lookup::FormatFormRowLine(form, item.base,
                                                         KindNames(item.kinds, japanese), japanese);
            text += "\r\n";
            text += baseTexts[item.base];
            formRows.push_back({form, std::move(text), RowOrigin::Form});
        }
    }
    return formRows;
}

}  // namespace yomitor::dictionaries
