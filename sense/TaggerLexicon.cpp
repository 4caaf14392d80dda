// Building the tagger model's word list from WordNet's files.
#include "sense/TaggerLexicon.h"

#include "sense/FileBytes.h"
#include "sense/TaggerFeatures.h"

namespace yomitor::sense {

namespace {

// Builds the word list the tagger's features consult, from rule-made and listed English word
// forms. ReadWordNetForms gathers single-word lemmas, spells out their regular inflections with
// the helpers here, then adds the irregular forms. Each step only ORs bits into a map from form to
// facts, so one spelling can hold several roles. MakeWordList then turns that map into the sorted,
// parallel key and fact arrays a model stores, optionally cut down to the words ReadWordList
// returned.
bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
bool EndsWith(const std::string& w, std::string_view end) { return w.ends_with(end); }

// -s or -es or -ies, as English spells a plural or a third person.
std::string WithS(const std::string& w) {
    if (EndsWith(w, "s") || EndsWith(w, "x") || EndsWith(w, "z") || EndsWith(w, "ch") ||
        EndsWith(w, "sh"))
        return w + "es";
    // Only a y after a consonant changes: "city" gives "cities", but "day" falls through to
    // "days". The size test keeps the index of the letter before it valid.
    if (w.size() >= 2 && w.back() == 'y' && !IsVowel(w[w.size() - 2]))
        return w.substr(0, w.size() - 1) + "ies";
    return w + "s";
}

// A short word ending consonant, vowel, consonant doubles its consonant
// ("stop" -> "stopped"); both spellings are listed, as the rule depends
// on stress.
bool MayDouble(const std::string& w) {
    // Looks at the last three letters only: "stop" ends t, o, p and passes, "need" ends e, e, d
    // and fails. Shorter words leave first, since the test reads w[n - 3].
    const size_t n = w.size();
    if (n < 3) return false;
    const char last = w[n - 1];
    return !IsVowel(last) && last != 'w' && last != 'x' && last != 'y' && IsVowel(w[n - 2]) &&
           !IsVowel(w[n - 3]);
}

void AddVerbForms(const std::string& w, std::map<std::string, uint8_t>& forms) {
    // ORs the bit in, so a form that is also a lemma or another part's inflection keeps its
    // earlier facts.
    auto add = [&](const std::string& f) { forms[f] |= kVerbInflection; };
    add(WithS(w));
    // A final e is shared with the ending: "bake" gives "baked" and "baking". Returning here keeps
    // the plain "-ed" and "-ing" spellings out.
    if (EndsWith(w, "e")) {
        add(w + "d");
        add(w.substr(0, w.size() - 1) + "ing");
        return;
    }
    if (w.size() >= 2 && w.back() == 'y' && !IsVowel(w[w.size() - 2])) {
        add(w.substr(0, w.size() - 1) + "ied");
        add(w + "ing");
        return;
    }
    add(w + "ed");
    add(w + "ing");
    // "stop" thus yields "stoped" and "stopped", "stoping" and "stopping".
    if (MayDouble(w)) {
        add(w + w.back() + "ed");
        add(w + w.back() + "ing");
    }
}

void AddAdjectiveForms(const std::string& w, std::map<std::string, uint8_t>& forms) {
    // Comparison by -er and -est belongs to short adjectives.
    if (w.size() > 7) return;
    auto add = [&](const std::string& f) { forms[f] |= kAdjectiveInflection; };
    if (EndsWith(w, "e")) {
        add(w + "r");
        add(w + "st");
    } else if (w.size() >= 2 && w.back() == 'y' && !IsVowel(w[w.size() - 2])) {
        add(w.substr(0, w.size() - 1) + "ier");
        add(w.substr(0, w.size() - 1) + "iest");
    } else {
        add(w + "er");
        add(w + "est");
        if (MayDouble(w)) {
            add(w + w.back() + "er");
            add(w + w.back() + "est");
        }
    }
}

// Calls `take` with each line of the text, without its line end.
template <typename Take>
void ForEachLine(const std::string& text, Take take) {
    // A final line end yields no extra empty line, but blank lines in between are passed on, so
    // the callers test for empty.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        take(line);
        start = end + 1;
    }
}

}  // namespace

std::map<std::string, uint8_t> ReadWordNetForms(const std::string& folder) {
    struct Part {
        const char* name;
        uint8_t lemma;
        uint8_t inflection;
    };
    const Part kParts[] = {{"noun", kNounLemma, kNounInflection},
                           {"verb", kVerbLemma, kVerbInflection},
                           {"adj", kAdjectiveLemma, kAdjectiveInflection},
                           {"adv", kAdverbLemma, 0}};
    // Collected across all four indexes before any inflection: a word in both the noun and verb
    // index holds 1 | 2 = 3.
    std::map<std::string, uint8_t> lemmas;
    for (const Part& part : kParts) {
        ForEachLine(ReadFileBytes(folder + "index." + part.name), [&](const std::string& line) {
            // The licence at the top is indented; a lemma line starts with the lemma.
            if (line.empty() || line[0] == ' ') return;
            const std::string lemma = line.substr(0, line.find(' '));
            if (lemma.find('_') == std::string::npos) lemmas[lemma] |= part.lemma;
        });
    }
    // Inflections go into a copy, so the loop below walks lemmas alone and never inflects a form
    // it has just made.
    std::map<std::string, uint8_t> forms = lemmas;
    for (const auto& [lemma, facts] : lemmas) {
        if (facts & kNounLemma) forms[WithS(lemma)] |= kNounInflection;
        if (facts & kVerbLemma) AddVerbForms(lemma, forms);
        if (facts & kAdjectiveLemma) AddAdjectiveForms(lemma, forms);
    }
    for (const Part& part : kParts) {
        if (part.inflection == 0) continue;
        ForEachLine(ReadFileBytes(folder + part.name + ".exc"), [&](const std::string& line) {
            // The inflected form is the first field of the line; the lemma after it is not needed.
            // Regular spellings already added stay beside the irregular one.
            const std::string form = line.substr(0, line.find(' '));
            if (!form.empty() && form.find('_') == std::string::npos)
                forms[form] |= part.inflection;
        });
    }
    return forms;
}

std::unordered_set<std::string> ReadWordList(const std::string& path) {
    std::unordered_set<std::string> words;
    ForEachLine(ReadFileBytes(path), [&](const std::string& line) {
        if (!line.empty() && line[0] != '#') words.insert(line.substr(0, line.find('\t')));
    });
    return words;
}

void MakeWordList(const std::map<std::string, uint8_t>& forms,
                  const std::unordered_set<std::string>& keep, std::vector<uint32_t>& keys,
                  std::vector<uint8_t>& facts) {
    std::map<uint32_t, uint8_t> byKey;
    for (const auto& [form, bits] : forms) {
        // `keep` is matched against the form as spelled in `forms`, before normalisation.
        if (!keep.empty() && keep.count(form) == 0) continue;
        // The ordered map gives the strictly increasing keys WordFactTable and the model file
        // require. Forms that normalise alike, such as "10th" and "20th" (both "00th"), share one
        // entry with their bits joined.
        byKey[WordListKey(NormalisedForm(form))] |= bits;
    }
    keys.clear();
    facts.clear();
    for (const auto& [key, bits] : byKey) {
        keys.push_back(key);
        facts.push_back(bits);
    }
}

}  // namespace yomitor::sense
