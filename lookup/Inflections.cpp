// Inflection and derivation search by suffix rules on letters, not grammar:
// every candidate of the applying rule is tried, found or not, and every
// entry found is kept, so a headword may appear more than once.
#include "lookup/Inflections.h"

#include "lookup/EntryQueries.h"
#include "lookup/SuffixRules.h"

namespace yomitor::lookup {
namespace {

// One call's queries and the text collected so far.
class InflectionSearch {
  public:
    InflectionSearch(storage::Connection& connection, storage::Recordset& recordset,
                     const std::string& word)
        : connection_(connection), recordset_(recordset), word_(word), length_(word.size()) {}

    // The word without its last k letters.
    std::string Cut(size_t k) const {
        return length_ <= k ? std::string() : word_.substr(0, length_ - k);
    }
    size_t L() const { return length_; }

    void Try(const std::string& candidate) {
        text_ = QueryExact(connection_, recordset_, candidate, text_);
    }
    void PrefixTry(const std::string& stem) {
        text_ = QueryPrefix(connection_, recordset_, stem, text_);
    }
    void Idioms() {
        text_ = AppendEntryBlocks(connection_, recordset_,
                                  {storage::HeadwordQueryKind::Idioms, word_}, text_);
    }
    bool NothingFound() const { return text_.empty(); }
    std::string TakeText() { return std::move(text_); }

  private:
    storage::Connection& connection_;
    storage::Recordset& recordset_;
    const std::string& word_;
    const size_t length_;
    std::string text_;
};

}  // namespace

std::string FindWithInflections(storage::Connection& connection, storage::Recordset& recordset,
                                const std::string& word, bool withIdioms) {
    InflectionSearch s(connection, recordset, word);

    s.Try(word);
    const bool foundExact = !s.NothingFound();
    if (s.L() <= 2) return s.TakeText();

    for (const std::string& candidate : RuleCandidates(word)) s.Try(candidate);

    // Shorter forms, only while nothing at all has been found.
    if (s.NothingFound()) s.Try(s.Cut(1));
    if (s.NothingFound()) s.Try(s.Cut(2));
    if (s.NothingFound() && s.L() > 3) s.Try(s.Cut(3));
    if (s.NothingFound()) s.PrefixTry(s.Cut(1));
    if (s.NothingFound()) s.PrefixTry(s.Cut(2));
    if (s.NothingFound() && s.L() > 3) s.PrefixTry(s.Cut(3));

    if (foundExact && withIdioms && s.L() > 3) s.Idioms();
    return s.TakeText();
}

}  // namespace yomitor::lookup
