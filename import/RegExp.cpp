// The regular-expression object over PCRE2 (8-bit, JIT when the library has it).
#include "RegExp.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>

#include "files/ComponentError.h"

namespace yomitor::import {

Match MatchCollection::Item(std::size_t index) const {
    if (index >= spans_.size())
        throw ComponentError("Match index " + std::to_string(index) + " out of range (Count is " +
                             std::to_string(spans_.size()) + ")");
    return Match(subject_.get(), spans_[index].first, spans_[index].second);
}

// A compiled pattern with its match data.
class RegExp::Engine {
  public:
    Engine(const std::string& pattern, bool ignoreCase) {
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        const uint32_t options = ignoreCase ? PCRE2_CASELESS : 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                              &errorCode, &errorOffset, nullptr);
        if (!code_) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(errorCode, message, sizeof message);
            throw ComponentError("Syntax error in regular expression \"" + pattern +
                                 "\" at offset " + std::to_string(errorOffset) + ": " +
                                 reinterpret_cast<const char*>(message));
        }
        // Without JIT the interpreter gives the same matches, only slower.
        jit_ = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
        data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
        if (!data_) {
            pcre2_code_free(code_);
            throw ComponentError("Out of memory for regular expression \"" + pattern + "\"");
        }
    }
    ~Engine() {
        pcre2_match_data_free(data_);
        pcre2_code_free(code_);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Matches at or after start; false when there is none. Engine errors
    // (match limit, memory) raise.
    bool MatchFrom(std::string_view text, std::size_t start, uint32_t options) {
        const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
        // The JIT entry skips the interpreter's per-call checks, which count
        // when a page has hundreds of thousands of matches.
        const int rc =
            jit_ ? pcre2_jit_match(code_, subject, text.size(), start, options, data_, nullptr)
                 : pcre2_match(code_, subject, text.size(), start, options, data_, nullptr);
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        if (rc < 0) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(rc, message, sizeof message);
            throw ComponentError(std::string("Regular expression match failed: ") +
                                 reinterpret_cast<const char*>(message));
        }
        return true;
    }
    // Whether a match starting at an offset reads nothing before it, so the
    // bytes there may be rewritten between matches (no lookbehind, \b, \B
    // or \A, which PCRE2 counts as a one-character lookbehind).
    bool ReadsOnlyForward() const {
        uint32_t lookBehind = 1;
        return pcre2_pattern_info(code_, PCRE2_INFO_MAXLOOKBEHIND, &lookBehind) == 0 &&
               lookBehind == 0;
    }
    const PCRE2_SIZE* Offsets() const { return pcre2_get_ovector_pointer(data_); }
    uint32_t Pairs() const { return pcre2_get_ovector_count(data_); }

  private:
    pcre2_code* code_ = nullptr;
    pcre2_match_data* data_ = nullptr;
    bool jit_ = false;
};

RegExp::RegExp() = default;
RegExp::~RegExp() = default;

void RegExp::SetPattern(const std::string& pattern) {
    pattern_ = pattern;
    engine_.reset();
}

void RegExp::SetGlobal(bool global) { global_ = global; }

void RegExp::SetIgnoreCase(bool ignoreCase) {
    if (ignoreCase != ignoreCase_) engine_.reset();
    ignoreCase_ = ignoreCase;
}

RegExp::Engine& RegExp::Compiled() {
    if (!engine_) engine_ = std::make_unique<Engine>(pattern_, ignoreCase_);
    return *engine_;
}

template <typename Found>
void RegExp::ForEachMatch(std::string_view text, std::size_t start, Found&& found) {
    Engine& engine = Compiled();
    while (start <= text.size() && engine.MatchFrom(text, start, 0)) {
        const PCRE2_SIZE* offsets = engine.Offsets();
        const std::size_t begin = offsets[0];
        const std::size_t end = offsets[1];
        // \K in a lookbehind can put the end before the start; treat the
        // match as empty at its start so the scan always moves forward.
        if (!found(begin, end < begin ? begin : end, start)) return;
        if (!global_) return;
        start = end > begin ? end : begin + 1;
    }
}

MatchCollection RegExp::Execute(const std::string& text) {
    return ExecuteOn(std::make_unique<const std::string>(text));
}

MatchCollection RegExp::Execute(std::string&& text) {
    return ExecuteOn(std::make_unique<const std::string>(std::move(text)));
}

MatchCollection RegExp::ExecuteOn(std::unique_ptr<const std::string> subject) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    ForEachMatch(*subject, 0, [&](std::size_t begin, std::size_t end, std::size_t) {
        spans.emplace_back(begin, end - begin);
        return true;
    });
    return MatchCollection(std::move(subject), std::move(spans));
}

std::string RegExp::Replace(std::string&& text, const std::string& replacement) {
    Engine& engine = Compiled();
    if (!engine.MatchFrom(text, 0, 0)) return std::move(text);
    if (replacement.find('$') != std::string::npos || !engine.ReadsOnlyForward())
        return Replace(static_cast<const std::string&>(text), replacement);
    // A literal replacement no longer than its match can be written over the
    // text itself: the write position never passes the read position, and
    // the pattern never looks behind where its search starts. A large page
    // then needs no second buffer for each pass.
    std::size_t write = 0;
    std::size_t read = 0;
    std::size_t resumeAt = std::string::npos;  // a search start, once a match does not fit
    ForEachMatch(text, 0, [&](std::size_t begin, std::size_t end, std::size_t searchStart) {
        if (replacement.size() > end - begin) {
            resumeAt = searchStart;
            return false;
        }
        if (write != read) std::memmove(text.data() + write, text.data() + read, begin - read);
        write += begin - read;
        std::memcpy(text.data() + write, replacement.data(), replacement.size());
        write += replacement.size();
        read = end;
        return true;
    });
    if (resumeAt != std::string::npos) {
        // The compacted part is final; from read on the text is untouched.
        std::string out = text.substr(0, write);
        AppendReplaced(out, text, read, resumeAt, replacement);
        return out;
    }
    if (write != read) std::memmove(text.data() + write, text.data() + read, text.size() - read);
    text.resize(write + (text.size() - read));
    return std::move(text);
}

std::string RegExp::Replace(const std::string& text, const std::string& replacement) {
    std::string out;
    out.reserve(text.size());
    AppendReplaced(out, text, 0, 0, replacement);
    return out;
}

void RegExp::AppendReplaced(std::string& out, std::string_view text, std::size_t copied,
                            std::size_t searchStart, const std::string& replacement) {
    const bool literal = replacement.find('$') == std::string::npos;
    ForEachMatch(text, searchStart, [&](std::size_t begin, std::size_t end, std::size_t) {
        out.append(text, copied, begin - copied);
        copied = end;
        if (literal) {
            out += replacement;
            return true;
        }
        const PCRE2_SIZE* offsets = engine_->Offsets();
        const uint32_t pairs = engine_->Pairs();
        for (std::size_t i = 0; i < replacement.size(); ++i) {
            const char c = replacement[i];
            const char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
            if (c != '$' || next == '\0') {
                out += c;
            } else if (next == '$') {
                out += '$';
                ++i;
            } else if (next == '&') {
                out.append(text, begin, end - begin);
                ++i;
            } else if (next >= '1' && next <= '9') {
                // A group the pattern does not have stays as written.
                const uint32_t group = static_cast<uint32_t>(next - '0');
                if (group >= pairs) {
                    out += c;
                    continue;
                }
                if (offsets[2 * group] != PCRE2_UNSET)
                    out.append(text, offsets[2 * group],
                               offsets[2 * group + 1] - offsets[2 * group]);
                ++i;
            } else {
                out += c;
            }
        }
        return true;
    });
    out.append(text, copied, std::string::npos);
}

}  // namespace yomitor::import
