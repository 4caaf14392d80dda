// The suffix rules on letters, not grammar: every candidate of the applying
// rule is listed, whether or not it is a word.
#include "lookup/SuffixRules.h"

#include <initializer_list>

namespace yomitor::lookup {
namespace {

// One word with the letter arithmetic the rules are written in, and the
// candidates listed so far.
class RuleCandidateList {
  public:
    explicit RuleCandidateList(const std::string& word) : word_(word), length_(word.size()) {}

    // The last k letters; empty when the word is shorter.
    std::string S(size_t k) const {
        return length_ < k ? std::string() : word_.substr(length_ - k);
    }
    // The k-th letter from the end; empty when the word is shorter.
    std::string C(size_t k) const {
        return length_ < k ? std::string() : word_.substr(length_ - k, 1);
    }
    // The word without its last k letters.
    std::string Cut(size_t k) const {
        return length_ <= k ? std::string() : word_.substr(0, length_ - k);
    }
    size_t L() const { return length_; }

    void Try(const std::string& candidate) { candidates_.push_back(candidate); }
    std::vector<std::string> Take() { return std::move(candidates_); }

    bool EndsInOneOf(size_t k, std::initializer_list<const char*> suffixes) const {
        const std::string tail = S(k);
        if (tail.empty()) return false;
        for (const char* suffix : suffixes) {
            if (tail == suffix) return true;
        }
        return false;
    }
    // A doubled final consonant: the k-th and (k+1)-th letters from the end
    // are equal and the (k+1)-th is no vowel.
    bool DoubledBefore(size_t k) const { return !IsVowel(C(k + 1)) && C(k) == C(k + 1); }

  private:
    const std::string& word_;
    const size_t length_;
    std::vector<std::string> candidates_;
};

void TryGroupY(RuleCandidateList& s) {
    const size_t L = s.L();
    if (s.S(2) == "ly") {
        if (s.S(3) == "ily") {
            s.Try(s.Cut(3) + "y");
        } else if (s.S(3) == "lly") {
            s.Try(s.Cut(1));
            s.Try(s.Cut(2));
            if (s.S(5) == "fully" && L > 5) s.Try(s.Cut(5));
        } else if (s.S(5) == "ingly") {
            if (L > 5) {
                s.Try(s.Cut(5) + "e");
                s.Try(s.Cut(5));
                if (L > 6) {
                    s.Try(s.Cut(6) + "e");
                    s.Try(s.Cut(6));
                }
            }
        } else {
            s.Try(s.Cut(1) + "e");
            s.Try(s.Cut(1));
            s.Try(s.Cut(2));
        }
    } else if (s.S(2) == "ty") {
        if (s.S(3) == "ity") {
            if (s.S(6) == "bility") {
                s.Try(s.Cut(6) + "ble");
            } else if (L > 3) {
                s.Try(s.Cut(3) + "e");
                s.Try(s.Cut(3));
            }
        } else {
            s.Try(s.Cut(1));
            s.Try(s.Cut(2));
        }
    } else {
        s.Try(s.Cut(1));
    }
}

void TryGroupEdErEs(RuleCandidateList& s) {
    if (s.EndsInOneOf(3, {"ied", "ier", "ies"})) {
        s.Try(s.Cut(3) + "y");
    } else if (s.DoubledBefore(3)) {
        s.Try(s.Cut(3));
    } else {
        s.Try(s.Cut(1));
        s.Try(s.Cut(2));
        if (s.S(3) == "ves") {
            s.Try(s.Cut(3) + "fe");
            s.Try(s.Cut(3) + "f");
        }
    }
}

// Lists cut(k) + "o", cut(k) + "e", cut(k): the base forms before "ing",
// "est", "ist" and the like.
void TryStemEndings(RuleCandidateList& s, size_t k) {
    s.Try(s.Cut(k) + "o");
    s.Try(s.Cut(k) + "e");
    s.Try(s.Cut(k));
}

void TryGroupIngEst(RuleCandidateList& s) {
    if (s.S(4) == "iest") {
        s.Try(s.Cut(4) + "y");
    } else if (s.DoubledBefore(4)) {
        TryStemEndings(s, 4);
    } else if (s.L() > 3) {
        TryStemEndings(s, 3);
    }
}

void TryGroupIngsIsts(RuleCandidateList& s) {
    if (s.DoubledBefore(5)) {
        TryStemEndings(s, 5);
    } else if (s.L() > 3) {
        TryStemEndings(s, 4);
    }
}

void TryGroupFullNess(RuleCandidateList& s) {
    s.Try(s.Cut(4));
    if (s.L() > 5 && s.C(5) == "i") s.Try(s.Cut(5) + "y");
}

// The first suffix group whose condition holds, and in it the first branch.
void TrySuffixGroups(RuleCandidateList& s) {
    if (s.S(1) == "y") {
        TryGroupY(s);
    } else if (s.EndsInOneOf(2, {"ed", "er", "es"})) {
        TryGroupEdErEs(s);
    } else if (s.EndsInOneOf(3, {"ing", "est", "ist", "ers", "ors"})) {
        TryGroupIngEst(s);
    } else if (s.EndsInOneOf(4, {"ings", "ists"})) {
        TryGroupIngsIsts(s);
    } else if (s.EndsInOneOf(4, {"full", "ness", "less", "able", "ment"})) {
        TryGroupFullNess(s);
    } else if (s.S(5) == "ments" && s.L() > 5) {
        s.Try(s.Cut(5));
    }
}

}  // namespace

bool IsVowel(const std::string& letter) {
    return letter.empty() || letter == "a" || letter == "e" || letter == "i" || letter == "o" ||
           letter == "u";
}

std::vector<std::string> RuleCandidates(const std::string& word) {
    RuleCandidateList s(word);
    if (s.L() <= 2) return {};
    if (s.S(1) == "s") s.Try(s.Cut(1));
    TrySuffixGroups(s);
    return s.Take();
}

}  // namespace yomitor::lookup
