// Fuzz target: the dictd readers. The input is an options byte, the index
// text, "\n%%\n" and the data file's bytes (written as .dict, or as .dict.dz
// to go through the gzip reader). Numbers decode and encode back; the index
// parses or raises ComponentError; every entry read lies inside the data.
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionaries/DictdReader.h"
#include "files/ComponentError.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzTempFolder.h"

namespace {

using namespace yomitor::dictionaries;
using yomitor::ComponentError;
using yomitor::fuzz::Check;

const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string EncodeDictdNumber(uint64_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value % 64]);
        value /= 64;
    } while (value != 0);
    return digits;
}

void CheckNumbers(std::string_view text) {
    for (size_t start = 0; start < text.size() && start < 64; start += 11) {
        const std::string_view digits = text.substr(start, 11);
        for (size_t n = 0; n <= digits.size(); ++n) {
            const auto value = DecodeDictdNumber(digits.substr(0, n));
            if (!value) continue;
            // Leading "A" digits are zeros.
            std::string_view significant = digits.substr(0, n);
            while (significant.size() > 1 && significant[0] == 'A') significant.remove_prefix(1);
            Check(EncodeDictdNumber(*value) == significant);
        }
    }
}

size_t NonEmptyLines(std::string_view text) {
    size_t count = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) ++count;
        start = end + 1;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool compressed = data[0] & 1;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckNumbers(rest);

    const size_t separator = rest.find("\n%%\n");
    const std::string_view indexText = rest.substr(0, separator);
    const std::string_view dataBytes =
        separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 4);

    std::vector<DictdIndexEntry> index;
    bool parsed = true;
    try {
        index = ParseDictdIndex(indexText);
    } catch (const ComponentError&) {
        parsed = false;
    }
    if (parsed) {
        Check(index.size() == NonEmptyLines(indexText));
        for (const auto& entry : index) {
            Check(!entry.headword.empty());
            Check(entry.headword.find_first_of("\t\n") == std::string::npos);
        }
    }

    using yomitor::fuzz::RemoveScratchFile;
    using yomitor::fuzz::WriteScratchFile;
    RemoveScratchFile("db.dict");
    RemoveScratchFile("db.dict.dz");
    WriteScratchFile("db.index", indexText);
    WriteScratchFile(compressed ? "db.dict.dz" : "db.dict", dataBytes);
    try {
        const auto entries = ReadDictdDatabase(yomitor::fuzz::ScratchFolder() + "/db");
        Check(parsed && entries.size() <= index.size());
        if (!compressed && dataBytes.substr(0, 2) != "\x1f\x8b") {
            // Each entry is the bytes its index line names (a plain file
            // that starts like gzip is read as gzip).
            size_t k = 0;
            for (const auto& item : index) {
                if (item.headword.rfind("00-database-", 0) == 0 ||
                    item.headword.rfind("00database", 0) == 0)
                    continue;
                Check(k < entries.size() && entries[k].indexHeadword == item.headword);
                Check(entries[k].text == dataBytes.substr(item.offset, item.length));
                ++k;
            }
            Check(k == entries.size());
        }
    } catch (const ComponentError&) {
    }
    return 0;
}
