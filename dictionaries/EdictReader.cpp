// Reader of EDICT (EUC-JP, one entry a line).
#include "dictionaries/EdictReader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dictionaries/TextParts.h"
#include "files/AsciiText.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::dictionaries {

namespace {

// Takes the leading "(tag,tag) " groups off a gloss field. A group holding a
// space is an English note ("(e.g. a gun)"), not a tag, and stays. Sets
// newSense when a sense number "(2)" was among them.
std::vector<std::string> TakeLeadingTags(std::string_view& field, bool& newSense) {
    std::vector<std::string> tags;
    // Each pass takes one group and trims, so the next "(" comes to the front: "(v5r,vi) (2) to
    // run" yields the tags "v5r" and "vi", sets newSense and leaves "to run" in the caller's
    // field.
    while (!field.empty() && field.front() == '(') {
        size_t close = field.find(')');
        if (close == std::string_view::npos) break;
        std::string_view group = field.substr(1, close - 1);
        // Stopping, rather than skipping the group, leaves the note at the front of the gloss,
        // where GlossToHeadword can take it off.
        if (group.empty() || group.find_first_of(" (") != std::string_view::npos) break;
        for (std::string_view tag : Split(group, ',')) {
            if (files::IsDigitsOnly(tag))
                newSense = true;
            else if (!tag.empty())
                tags.emplace_back(tag);
        }
        field = Trim(field.substr(close + 1));
    }
    return tags;
}

}  // namespace

bool IsVerbTag(std::string_view tag) {
    // "vulg" has the shape of a verb tag and would pass the letter check below, so it is named
    // here.
    if (tag.size() < 2 || tag.size() > 6 || tag.front() != 'v' || tag == "vulg") return false;
    for (char c : tag.substr(1))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

std::optional<EdictEntry> ParseEdictLine(std::string_view line) {
    line = Trim(line);
    size_t slash = line.find(" /");
    // A match at 0 would leave no word. The final "/" is required because the length of body below
    // counts on it.
    if (slash == std::string_view::npos || slash == 0 || line.back() != '/') return std::nullopt;
    std::string_view head = Trim(line.substr(0, slash));
    // The 3 stands for the " /" and the closing "/": in "A /b/c/" slash is 1 and the size 7, so
    // body is 3 bytes, "b/c".
    std::string_view body = line.substr(slash + 2, line.size() - slash - 3);

    EdictEntry entry;
    size_t bracket = head.find(" [");
    if (bracket != std::string_view::npos && head.back() == ']') {
        entry.word = std::string(Trim(head.substr(0, bracket)));
        // Drops " [" and "]" in the same way: "B [C]" has size 5 and bracket 1, which leaves 1
        // byte, "C".
        entry.reading = std::string(head.substr(bracket + 2, head.size() - bracket - 3));
    } else {
        entry.word = std::string(head);
    }
    // The file's own first line is "<ideographic space>??? /EDICT, ..."
    if (entry.word.empty() || StartsWith(entry.word, "\xE3\x80\x80")) return std::nullopt;

    for (std::string_view field : Split(body, '/')) {
        field = Trim(field);
        if (field.empty()) continue;
        // Must come before TakeLeadingTags, which would take "(P)" for a tag named "P".
        if (field == "(P)") {
            entry.common = true;
            continue;
        }
        if (StartsWith(field, "EntL")) continue;  // EDICT2 sequence numbers
        bool newSense = false;
        std::vector<std::string> tags = TakeLeadingTags(field, newSense);
        // The first field opens a sense with or without a number, so "(1)" there doesn't open a
        // second one. Later fields without a number add their glosses and tags to the current
        // sense.
        if (entry.senses.empty() || newSense) entry.senses.emplace_back();
        EdictSense& sense = entry.senses.back();
        sense.tags.insert(sense.tags.end(), tags.begin(), tags.end());
        if (!field.empty()) sense.glosses.emplace_back(field);
    }
    // A field holding nothing but tags can leave a sense without glosses. Dropping those, and then
    // entries left with no sense, guarantees that every returned entry has a sense with a gloss.
    std::erase_if(entry.senses, [](const EdictSense& s) { return s.glosses.empty(); });
    if (entry.senses.empty()) return std::nullopt;
    return entry;
}

std::vector<EdictEntry> ParseEdict(std::string_view utf8Text) {
    std::vector<EdictEntry> entries;
    for (std::string_view line : Split(utf8Text, '\n')) {
        auto entry = ParseEdictLine(line);
        if (!entry) continue;
        // Set before the push, so order equals the entry's index in the result; skipped lines
        // leave no gaps.
        entry->order = entries.size();
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::vector<EdictEntry> ReadEdictFile(const std::string& path) {
    if (!std::filesystem::is_regular_file(path))
        throw ComponentError("EDICT file not found: " + path);
    // Binary mode hands the EUC-JP bytes to the converter unchanged. Parsing waits until after the
    // conversion, since ParseEdictLine compares against UTF-8 bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ComponentError("cannot open " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return ParseEdict(files::ConvertText(bytes.str(), "EUC-JP", "UTF-8"));
}

}  // namespace yomitor::dictionaries
