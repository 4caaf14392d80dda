// The tagger's features: the words' normalised forms, shapes and word-list
// facts, hashed once per sentence, then combined per position into 32-bit
// keys.
#include "sense/TaggerFeatures.h"

#include <cassert>

namespace yomitor::sense {

namespace {

// Hashes words and their surroundings into the 32-bit keys under which a model's weights are
// stored. The constructor of SentenceFeatures does the string work once for each word; Keys then
// only combines those hashes with the labels chosen so far, as it is called for each position in
// turn. The word list's facts pass through a hash table of their own, keyed by the normalised
// form. Normalising, hashing and template numbers together decide each key, so a change to them
// parts the code from models made with the old keys.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t HashBytes(std::string_view bytes, uint64_t seed = kFnvOffset) {
    uint64_t h = seed;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
    return h;
}

// Each step can be undone (a shifted xor, or a product with an odd number), so different inputs
// stay different here; values can only fall together later, in Fold.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

uint32_t Fold(uint64_t x) {
    const auto key = static_cast<uint32_t>(x ^ (x >> 32));
    // A result of 0 becomes 1, because 0 marks a free place in the word table.
    return key == 0 ? 1 : key;
}

// The key of a feature: its template and up to two hashed values. Key 0
// never occurs, so a model's tables can use it for an empty place.
uint32_t Key(uint32_t feature, uint64_t a, uint64_t b = 0) {
    // The first value is mixed in before the second, so swapping them gives another key: "a"
    // followed by "b" is not "b" followed by "a". The added constant keeps a second value of 0
    // from leaving x as it was.
    uint64_t x = Mix(feature * 0x9E3779B97F4A7C15ull ^ a);
    return Fold(Mix(x ^ (b + 0x632BE59BD9B4E019ull)));
}

uint64_t LabelValue(int label) { return static_cast<uint64_t>(label + 2) * 0x51ED27u; }

// The templates; their numbers are part of the feature set.
enum Feature : uint32_t {
    // The number is hashed into the key, so a template put in between would shift the later ones
    // and cut them off from their trained weights.
    kBias = 1,
    kForm,
    kSuffix,
    kPrefix,
    kShape,
    kFormBefore,
    kFormBefore2,
    kFormAfter,
    kFormAfter2,
    kSuffixBefore,
    kSuffixAfter,
    kLabelBefore,
    kLabelBefore2,
    kLabelsBefore,
    kLabelBeforeForm,
    kFormFormAfter,
    kFormBeforeForm,
    kLabelBeforeFormAfter,
    kShapeFirst,
    kShapeAfter,
    kShapeBefore,
    kExactForm,
    kFacts,
    kFactsShape,
    kFactsAfter,
    kFactsBefore,
    // From here on the templates need the labels of a first pass and are used only when Keys is
    // given them.
    kFirstStageHere,
    kFirstStageAfter,
    kFirstStageAfter2,
    kFirstStageAfterBoth,
    kFormFirstStageAfter,
    kLabelBeforeFirstStageAfter,
    kFirstStageBeforeHereAfter,
};

// The shape of a word: capitals as X, small letters as x, digits as d,
// other bytes from 0x80 as u, anything else as itself, each run as one
// ("McDonald's" -> "XxXx'x", "1,500" -> "d,d").
std::string Shape(std::string_view word) {
    std::string shape;
    for (char ch : word) {
        const auto c = static_cast<unsigned char>(ch);
        char s;
        if (c >= 'A' && c <= 'Z') {
            s = 'X';
        } else if (c >= 'a' && c <= 'z') {
            s = 'x';
        } else if (c >= '0' && c <= '9') {
            s = 'd';
        } else if (c >= 0x80) {
            s = 'u';
        } else {
            s = ch;
        }
        // Only the four classes shrink to one sign; punctuation is kept in full, so "..." stays
        // "..." while "2019" becomes "d".
        if (shape.empty() || shape.back() != s || !(s == 'X' || s == 'x' || s == 'd' || s == 'u'))
            shape += s;
    }
    return shape;
}

}  // namespace

std::string NormalisedForm(std::string_view word) {
    std::string form;
    form.reserve(word.size());
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (c >= 'A' && c <= 'Z') {
            form += static_cast<char>(c + 0x20);
        } else if (c >= '0' && c <= '9') {
            // All digits become 0, so "1984" and "2019" share one form, while the length still
            // counts: "1,500" gives "0,000".
            form += '0';
        } else if (c == '\xE2' && word.substr(i, 3) == "\xE2\x80\x99") {
            // The three UTF-8 bytes of the curly apostrophe become a plain one, so both spellings
            // of "don't" share a form; the index then skips the two bytes left.
            form += '\'';
            i += 2;
        } else {
            form += c;
        }
    }
    return form;
}

uint32_t WordListKey(std::string_view normalisedForm) {
    return Fold(Mix(HashBytes(normalisedForm)));
}

WordFactTable::WordFactTable(const std::vector<uint32_t>& keys, const std::vector<uint8_t>& facts)
    : facts_(facts) {
    assert(keys.size() == facts.size());
    size_t size = 16;
    while (size < 2 * keys.size()) size *= 2;
    slots_.assign(size, 0);
    mask_ = static_cast<uint32_t>(size - 1);
    std::vector<uint8_t> placed(size, 0);
    for (size_t k = 0; k < keys.size(); ++k) {
        // The keys must rise strictly, which also rules out duplicates, and 0 is taken as the sign
        // of a free place.
        assert(keys[k] != 0 && (k == 0 || keys[k - 1] < keys[k]));
        uint32_t slot = keys[k] & mask_;
        while (slots_[slot] != 0) slot = (slot + 1) & mask_;
        slots_[slot] = keys[k];
        placed[slot] = facts[k];
    }
    // The facts came in the order of the keys; from here on they lie by slot, so one slot number
    // reads both arrays.
    facts_ = std::move(placed);
}

uint8_t WordFactTable::Facts(std::string_view normalisedForm) const {
    if (slots_.empty()) return 0;
    const uint32_t key = WordListKey(normalisedForm);
    // The loop has no bound of its own: it ends because the table is at least half empty. A form
    // that is not listed gives 0, the same as one listed without facts.
    for (uint32_t slot = key & mask_;; slot = (slot + 1) & mask_) {
        if (slots_[slot] == key) return facts_[slot];
        if (slots_[slot] == 0) return 0;
    }
}

SentenceFeatures::SentenceFeatures(const std::vector<std::string_view>& words,
                                   const WordFactTable& wordList) {
    words_.reserve(words.size());
    for (std::string_view word : words) {
        const std::string form = NormalisedForm(word);
        Word w{};
        w.form = HashBytes(form);
        w.exact = HashBytes(word);
        w.shape = HashBytes(Shape(word));
        // A suffix or prefix is kept only when the form is longer than it, and 0 stands for none:
        // "the" has the suffixes "e" and "he" but not "the". Lengths are in bytes, not characters.
        for (size_t n = 1; n <= 4; ++n)
            w.suffix[n - 1] = form.size() > n ? HashBytes(form.substr(form.size() - n)) : 0;
        for (size_t n = 1; n <= 3; ++n)
            w.prefix[n - 1] = form.size() > n ? HashBytes(form.substr(0, n)) : 0;
        w.facts = wordList.Facts(form);
        words_.push_back(w);
    }
    for (int k = 0; k < 2; ++k) {
        const uint64_t b = HashBytes(k == 0 ? "<s>" : "<s2>", 7);
        const uint64_t a = HashBytes(k == 0 ? "</s>" : "</s2>", 7);
        before_[k] = Word{b, b, b, {b, b, b, b}, {b, b, b}, 0x100};
        after_[k] = Word{a, a, a, {a, a, a, a}, {a, a, a}, 0x200};
    }
}

const SentenceFeatures::Word& SentenceFeatures::At(std::ptrdiff_t i) const {
    const auto size = static_cast<std::ptrdiff_t>(words_.size());
    // Position -1 gives before_[0], and anything further out before_[1]; the far end works the
    // same way.
    if (i < 0) return before_[-i - 1 > 1 ? 1 : -i - 1];
    if (i >= size) return after_[i - size > 1 ? 1 : i - size];
    return words_[static_cast<size_t>(i)];
}

uint32_t SentenceFeatures::FormKey(size_t i) const {
    assert(i < words_.size());
    // This must stay the same key that Keys makes for the form, since Tagger::KnowsForm looks for
    // it among the weights.
    return Key(kForm, words_[i].form);
}

void SentenceFeatures::Keys(size_t i, int previous, int beforePrevious,
                            const std::vector<int>* firstStage, std::vector<uint32_t>& keys) const {
    assert(i < words_.size());
    assert(!firstStage || firstStage->size() == words_.size());
    const auto p = static_cast<std::ptrdiff_t>(i);
    const Word& w = words_[i];
    const Word& before = At(p - 1);
    const Word& before2 = At(p - 2);
    const Word& after = At(p + 1);
    const Word& after2 = At(p + 2);
    const uint64_t label1 = LabelValue(previous);
    const uint64_t label2 = LabelValue(beforePrevious);
    keys.clear();
    keys.push_back(Key(kBias, 0));
    keys.push_back(Key(kForm, w.form));
    for (uint64_t n = 0; n < 4; ++n)
        if (w.suffix[n] != 0) keys.push_back(Key(kSuffix, w.suffix[n], n));
    for (uint64_t n = 0; n < 3; ++n)
        if (w.prefix[n] != 0) keys.push_back(Key(kPrefix, w.prefix[n], n));
    keys.push_back(Key(kShape, w.shape));
    keys.push_back(Key(kFormBefore, before.form));
    keys.push_back(Key(kFormBefore2, before2.form));
    keys.push_back(Key(kFormAfter, after.form));
    keys.push_back(Key(kFormAfter2, after2.form));
    // A neighbour of three bytes or fewer has no three-byte suffix, so its whole form is used
    // instead.
    keys.push_back(Key(kSuffixBefore, before.suffix[2] != 0 ? before.suffix[2] : before.form));
    keys.push_back(Key(kSuffixAfter, after.suffix[2] != 0 ? after.suffix[2] : after.form));
    keys.push_back(Key(kLabelBefore, label1));
    keys.push_back(Key(kLabelBefore2, label2));
    keys.push_back(Key(kLabelsBefore, label1, label2));
    keys.push_back(Key(kLabelBeforeForm, label1, w.form));
    keys.push_back(Key(kFormFormAfter, w.form, after.form));
    keys.push_back(Key(kFormBeforeForm, before.form, w.form));
    keys.push_back(Key(kLabelBeforeFormAfter, label1, after.form));
    // The first word has keys of its own here, so a capital that opens a sentence can weigh
    // differently from one inside it.
    keys.push_back(Key(kShapeFirst, w.shape, i == 0 ? 1 : 0));
    keys.push_back(Key(kShapeAfter, after.shape));
    keys.push_back(Key(kShapeBefore, before.shape));
    keys.push_back(Key(kExactForm, w.exact));
    keys.push_back(Key(kFacts, w.facts));
    keys.push_back(Key(kFactsShape, w.facts, w.shape));
    keys.push_back(Key(kFactsAfter, after.facts));
    keys.push_back(Key(kFactsBefore, before.facts));
    if (!firstStage) return;
    auto firstLabel = [&](std::ptrdiff_t at) {
        const auto size = static_cast<std::ptrdiff_t>(words_.size());
        if (at < 0) return LabelValue(kNoLabel);
        // The two places past the end get different values: for the last word, ahead is the
        // no-label value plus 1 and ahead2 the same plus 2.
        if (at >= size) return LabelValue(kNoLabel) + 1 + static_cast<uint64_t>(at - size);
        return LabelValue((*firstStage)[static_cast<size_t>(at)]);
    };
    const uint64_t here = firstLabel(p);
    const uint64_t ahead = firstLabel(p + 1);
    const uint64_t ahead2 = firstLabel(p + 2);
    keys.push_back(Key(kFirstStageHere, here));
    keys.push_back(Key(kFirstStageAfter, ahead));
    keys.push_back(Key(kFirstStageAfter2, ahead2));
    keys.push_back(Key(kFirstStageAfterBoth, ahead, ahead2));
    keys.push_back(Key(kFormFirstStageAfter, w.form, ahead));
    keys.push_back(Key(kLabelBeforeFirstStageAfter, label1, ahead));
    // Key takes two values, so the label before and the one here are first packed into one; the
    // factor keeps their order from being lost.
    keys.push_back(Key(kFirstStageBeforeHereAfter, label1 * 31 + here, ahead));
}

}  // namespace yomitor::sense
