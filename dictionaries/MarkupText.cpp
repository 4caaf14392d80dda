// Markup of StarDict entries made plain text.
#include "dictionaries/MarkupText.h"

#include <cstdint>

#include "dictionaries/TextParts.h"

namespace yomitor::dictionaries {

namespace {

// Turns HTML, XDXF or Pango markup into plain text in one forward walk. MarkupToPlainText decides
// whether the bytes at its position are an entity, a comment, a tag or ordinary text, and passes
// what is to be kept to a PlainWriter, which holds the output and the white space state. Entities
// go through DecodeEntity, which looks in the table below or parses a number and encodes it as
// UTF-8; an empty answer leaves the '&' as written. Tags vanish except for the line breaks or
// brackets that their lower-case names call for.
struct NamedEntity {
    const char* name;
    const char* text;
};

// The entities dictionaries use; numeric references cover the rest.
constexpr NamedEntity kEntities[] = {
    {"amp", "&"},         {"lt", "<"},          {"gt", ">"},         {"quot", "\""},
    {"apos", "'"},        {"nbsp", " "},        {"ndash", "\u2013"}, {"mdash", "\u2014"},
    {"hellip", "\u2026"}, {"lsquo", "\u2018"},  {"rsquo", "\u2019"}, {"ldquo", "\u201C"},
    {"rdquo", "\u201D"},  {"middot", "\u00B7"}, {"copy", "\u00A9"},  {"reg", "\u00AE"},
    {"deg", "\u00B0"},    {"times", "\u00D7"},  {"laquo", "\u00AB"}, {"raquo", "\u00BB"},
};

// Does no range check of its own: the caller must already have ruled out surrogates and values
// past 0x10FFFF, as NumericEntity does. Each continuation byte carries six bits. U+263A takes the
// three-byte branch: the top bits 2 give E2, the middle 0x18 gives 98 and the low 0x3A gives BA.
std::string Utf8Of(uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string NumericEntity(std::string_view digits) {
    const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    if (hex) digits.remove_prefix(1);
    // Eight digits at most keep the sum within 32 bits: hex FFFFFFFF just fits and decimal
    // 99999999 is far below it. The range test after the loop therefore sees the true value, not a
    // wrapped one.
    if (digits.empty() || digits.size() > 8) return {};
    uint32_t code = 0;
    for (char c : digits) {
        const int digit = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) return {};
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
    // No NUL, no surrogates, nothing past Unicode's end: the text stays UTF-8.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
    return Utf8Of(code);
}

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

// The tag's name in lower case, without a leading '/'.
std::string TagName(std::string_view tag) {
    size_t at = 0;
    if (at < tag.size() && tag[at] == '/') ++at;
    // Stops at the first byte that is no letter or digit, so "br/" gives "br" and "P class=x"
    // gives "p". "!DOCTYPE" gives an empty name, which matches no rule, so the tag just
    // disappears.
    size_t end = at;
    while (end < tag.size() &&
           ((tag[end] >= 'a' && tag[end] <= 'z') || (tag[end] >= 'A' && tag[end] <= 'Z') ||
            (tag[end] >= '0' && tag[end] <= '9')))
        ++end;
    return AsciiLower(tag.substr(at, end - at));
}

bool IsBlock(const std::string& name, Markup kind) {
    // In XDXF "tr" marks a transcription, so the names below may break lines in HTML alone.
    if (kind != Markup::Html) return false;
    return name == "p" || name == "div" || name == "li" || name == "tr" || name == "hr" ||
           name == "h1" || name == "h2" || name == "h3" || name == "h4" || name == "blockquote" ||
           name == "dt" || name == "dd" || name == "ol" || name == "ul" || name == "table";
}

// Holds white space back until it is known to be needed. In HTML a run of it sets pendingSpace_,
// and the one space is written by Flush when a visible character follows; a line break or the end
// of the text drops it. So "a \n b" gives "a b", and no line ends in a collapsed space.
class PlainWriter {
  public:
    explicit PlainWriter(Markup kind) : kind_(kind) {}

    void Text(std::string_view text) {
        for (char c : text) Char(c);
    }
    void Char(char c) {
        if (kind_ == Markup::Html && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            // White space at the start of the text or of a line leaves no trace, since there is
            // nothing before it to part from.
            pendingSpace_ = !out_.empty() && out_.back() != '\n';
            return;
        }
        Flush();
        out_ += c;
    }
    // Entity text is never markup and never collapsed.
    void Literal(std::string_view text) {
        Flush();
        out_ += text;
    }
    void Break() {
        // Two <br> in a row give an empty line, unlike BlockBreak, where "</p><p>" gives one line
        // break for both edges.
        pendingSpace_ = false;
        out_ += '\n';
    }
    // A block's edge: a line break unless the line is already new.
    void BlockBreak() {
        pendingSpace_ = false;
        if (!out_.empty() && out_.back() != '\n') out_ += '\n';
    }
    // Moves the text out, so it must be the last call on the writer.
    std::string Take() { return std::move(out_); }

  private:
    void Flush() {
        if (pendingSpace_) out_ += ' ';
        pendingSpace_ = false;
    }
    Markup kind_;
    std::string out_;
    bool pendingSpace_ = false;
};

bool StartsWithFolded(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerPrefix[i]) return false;
    }
    return true;
}

// Where the content of <script> or <style> ends: past its closing tag, or
// the text's end.
size_t SkipRawContent(std::string_view markup, size_t from, const std::string& name) {
    const std::string closing = "</" + name;
    // Any other '<' in the content, such as a comparison in a script, is passed over until one
    // begins the closing tag in either letter case.
    for (size_t at = markup.find('<', from); at != std::string_view::npos;
         at = markup.find('<', at + 1)) {
        if (!StartsWithFolded(markup.substr(at), closing)) continue;
        const size_t end = markup.find('>', at);
        return end == std::string_view::npos ? markup.size() : end + 1;
    }
    return markup.size();
}

}  // namespace

std::string DecodeEntity(std::string_view name) {
    if (!name.empty() && name[0] == '#') return NumericEntity(name.substr(1));
    for (const auto& entity : kEntities)
        if (name == entity.name) return entity.text;
    return {};
}

std::string MarkupToPlainText(std::string_view markup, Markup kind) {
    PlainWriter out(kind);
    // The next '>' at or after a position, found once for every '<' before
    // it: a text of many '<' and no '>' is read once, not once a '<'.
    size_t nextClose = 0;
    // The start value 0 forces a search on the first call, as positions asked for begin at 1. Once
    // the answer is npos it stays npos. This holds only because the positions never go backwards.
    auto closeAfter = [&](size_t from) {
        if (nextClose != std::string_view::npos && nextClose < from)
            nextClose = markup.find('>', from);
        return nextClose;
    };
    size_t at = 0;
    while (at < markup.size()) {
        const char c = markup[at];
        if (c == '&') {
            // Reads at most ten name bytes, enough for the longest names in the table and for
            // "#x10FFFF", so a stray '&' costs little.
            size_t end = at + 1;
            while (end < markup.size() && end - at <= 10 && IsNameByte(markup[end])) ++end;
            if (end < markup.size() && markup[end] == ';') {
                const std::string text = DecodeEntity(markup.substr(at + 1, end - at - 1));
                if (!text.empty()) {
                    out.Literal(text);
                    at = end + 1;
                    continue;
                }
            }
            // With no ';' in reach or no known name, only the '&' itself is written and the bytes
            // after it are read again as ordinary input.
            out.Char(c);
            ++at;
            continue;
        }
        if (c != '<') {
            out.Char(c);
            ++at;
            continue;
        }
        // Must come before the tag test: "<!" also passes as a tag, which would end at the first
        // '>' even when that stands inside the comment.
        if (markup.substr(at, 4) == "<!--") {
            const size_t end = markup.find("-->", at + 4);
            at = end == std::string_view::npos ? markup.size() : end + 3;
            continue;
        }
        const size_t close = closeAfter(at + 1);
        const bool isTag = close != std::string_view::npos && at + 1 < markup.size() &&
                           (IsNameByte(markup[at + 1]) || markup[at + 1] == '/' ||
                            markup[at + 1] == '!' || markup[at + 1] == '?');
        if (!isTag) {
            out.Char(c);  // a lone '<', as in "a < b"
            ++at;
            continue;
        }
        const std::string_view tag = markup.substr(at + 1, close - at - 1);
        const std::string name = TagName(tag);
        const bool closing = !tag.empty() && tag[0] == '/';
        // Moves past the '>' before any rule is applied, so each branch below can simply go on
        // with the loop.
        at = close + 1;
        if (!closing && kind == Markup::Html && (name == "script" || name == "style")) {
            at = SkipRawContent(markup, at, name);
            continue;
        }
        if (kind == Markup::Xdxf && name == "tr") {
            out.Literal(closing ? "]" : "[");
            continue;
        }
        if (name == "br") {
            out.Break();
        } else if (IsBlock(name, kind)) {
            out.BlockBreak();
        }
    }
    return out.Take();
}

}  // namespace yomitor::dictionaries
