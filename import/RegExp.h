// The regular-expression object: Pattern, Global, IgnoreCase, Execute and
// Replace over PCRE2's 8-bit library. Subjects are bytes: no UTF mode, so a
// byte of 0x80 or more is a character of its own and only ASCII letters fold
// under IgnoreCase. Every failure is raised as ComponentError.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::import {

// One match. It points into its collection's copy of the subject, so it is
// to be used while that collection lives, as the loops over Item do.
class Match {
  public:
    Match(const std::string* subject, std::size_t firstIndex, std::size_t length)
        : subject_(subject), firstIndex_(firstIndex), length_(length) {}
    std::string_view Value() const {
        return std::string_view(*subject_).substr(firstIndex_, length_);
    }
    std::size_t FirstIndex() const { return firstIndex_; }
    std::size_t Length() const { return length_; }

  private:
    const std::string* subject_;
    std::size_t firstIndex_;
    std::size_t length_;
};

// The matches of one Execute, left to right. Holds one copy of the subject
// and an offset pair per match, so a page with millions of runs costs no
// string per match. Movable, not copyable: its matches point into it.
class MatchCollection {
  public:
    MatchCollection(std::unique_ptr<const std::string> subject,
                    std::vector<std::pair<std::size_t, std::size_t>> spans)
        : subject_(std::move(subject)), spans_(std::move(spans)) {}
    std::size_t Count() const { return spans_.size(); }
    // Index from 0 to Count() - 1; an error outside that range.
    Match Item(std::size_t index) const;

  private:
    std::unique_ptr<const std::string> subject_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
};

class RegExp {
  public:
    RegExp();
    ~RegExp();
    RegExp(const RegExp&) = delete;
    RegExp& operator=(const RegExp&) = delete;

    // Setting a property recompiles on the next Execute or Replace; a pattern
    // that does not compile raises there, naming the pattern and the offset.
    void SetPattern(const std::string& pattern);
    void SetGlobal(bool global);
    void SetIgnoreCase(bool ignoreCase);
    const std::string& Pattern() const { return pattern_; }
    bool Global() const { return global_; }
    bool IgnoreCase() const { return ignoreCase_; }

    // Every non-overlapping match from left to right (only the first unless
    // Global). An empty match moves the search on by one byte.
    MatchCollection Execute(const std::string& text);
    MatchCollection Execute(std::string&& text);  // keeps the text without a copy

    // The text with every match (only the first unless Global) replaced. In
    // the replacement "$&" is the match, "$1".."$9" a group, "$$" a dollar;
    // any other byte is copied as it stands.
    std::string Replace(const std::string& text, const std::string& replacement);
    // The same; a text without any match is handed back without a copy.
    std::string Replace(std::string&& text, const std::string& replacement);

  private:
    class Engine;
    Engine& Compiled();
    // Calls found(begin, end, searchStart) for each match from start on,
    // while it returns true.
    template <typename Found>
    void ForEachMatch(std::string_view text, std::size_t start, Found&& found);
    // Appends text from copied on, every match from searchStart replaced.
    void AppendReplaced(std::string& out, std::string_view text, std::size_t copied,
                        std::size_t searchStart, const std::string& replacement);
    MatchCollection ExecuteOn(std::unique_ptr<const std::string> subject);

    std::string pattern_;
    bool global_ = false;
    bool ignoreCase_ = false;
    std::unique_ptr<Engine> engine_;
};

}  // namespace yomitor::import
