// The ARPAbet-to-IPA table and the syllables' stress marks.
#include "wordfacts/Arpabet.h"

#include <array>
#include <cassert>

namespace yomitor::wordfacts {
namespace {

struct PhoneIpa {
    const char* phone;
    const char* stressed;    // in a syllable with stress
    const char* unstressed;  // in a syllable without
    bool vowel;
};

// Vowels reduce where the syllable has no stress: "ah" is /ʌ/ in "cup" and
// /ə/ in "button"'s second syllable, "er" /ɝː/ in "bird" and /ɚ/ in "water",
// the tense /iː/ and /uː/ lose their length at a word's weak end ("happy").
constexpr std::array<PhoneIpa, 39> kPhones = {{
    {"aa", "ɑː", "ɑː", true}, {"ae", "æ", "æ", true},   {"ah", "ʌ", "ə", true},
    {"ao", "ɔː", "ɔː", true}, {"aw", "aʊ", "aʊ", true}, {"ax", "ʌ", "ə", true},
    {"ay", "aɪ", "aɪ", true}, {"eh", "ɛ", "ɛ", true},   {"er", "ɝː", "ɚ", true},
    {"ey", "eɪ", "eɪ", true}, {"ih", "ɪ", "ɪ", true},   {"iy", "iː", "i", true},
    {"ow", "oʊ", "oʊ", true}, {"oy", "ɔɪ", "ɔɪ", true}, {"uh", "ʊ", "ʊ", true},
    {"uw", "uː", "u", true},  {"b", "b", "b", false},   {"ch", "tʃ", "tʃ", false},
    {"d", "d", "d", false},   {"dh", "ð", "ð", false},  {"f", "f", "f", false},
    {"g", "ɡ", "ɡ", false},   {"hh", "h", "h", false},  {"jh", "dʒ", "dʒ", false},
    {"k", "k", "k", false},   {"l", "l", "l", false},   {"m", "m", "m", false},
    {"n", "n", "n", false},   {"ng", "ŋ", "ŋ", false},  {"p", "p", "p", false},
    {"r", "r", "r", false},   {"s", "s", "s", false},   {"sh", "ʃ", "ʃ", false},
    {"t", "t", "t", false},   {"th", "θ", "θ", false},  {"v", "v", "v", false},
    {"w", "w", "w", false},   {"y", "j", "j", false},   {"z", "z", "z", false},
}};
// "zh" is the 40th phone; kept apart so the table above stays in columns.
constexpr PhoneIpa kZh = {"zh", "ʒ", "ʒ", false};

const PhoneIpa* FindPhone(std::string_view phone) {
    if (phone == kZh.phone) return &kZh;
    for (const PhoneIpa& entry : kPhones)
        if (phone == entry.phone) return &entry;
    return nullptr;
}

}  // namespace

bool IsVowelPhone(std::string_view phone) {
    const PhoneIpa* entry = FindPhone(phone);
    return entry != nullptr && entry->vowel;
}

std::optional<Phones> ParsePhones(std::string_view text) {
    Phones phones;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('.', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        Syllable syllable;
        bool stressSeen = false;
        size_t at = 0;
        while (at < part.size()) {
            size_t space = part.find(' ', at);
            if (space == std::string_view::npos) space = part.size();
            std::string_view phone = part.substr(at, space - at);
            at = space + 1;
            if (phone.empty()) return std::nullopt;
            const char last = phone.back();
            if (last >= '0' && last <= '2') {
                if (stressSeen) return std::nullopt;
                stressSeen = true;
                syllable.stress = last - '0';
                phone.remove_suffix(1);
            }
            if (FindPhone(phone) == nullptr) return std::nullopt;
            syllable.phones.emplace_back(phone);
        }
        if (syllable.phones.empty() || !stressSeen) return std::nullopt;
        phones.push_back(std::move(syllable));
        start = end + 1;
    }
    if (phones.empty()) return std::nullopt;
    return phones;
}

std::string FormatPhones(const Phones& phones) {
    std::string text;
    for (const Syllable& syllable : phones) {
        if (!text.empty()) text += '.';
        // The digit goes on the nucleus, or on the last phone of a
        // syllable without a vowel.
        size_t nucleus = syllable.phones.size() - 1;
        for (size_t i = 0; i < syllable.phones.size(); ++i)
            if (IsVowelPhone(syllable.phones[i])) {
                nucleus = i;
                break;
            }
        for (size_t i = 0; i < syllable.phones.size(); ++i) {
            if (i > 0) text += ' ';
            text += syllable.phones[i];
            if (i == nucleus) text += static_cast<char>('0' + syllable.stress);
        }
    }
    return text;
}

std::string PhonesToIpa(const Phones& phones) {
    std::string ipa;
    const bool marked = phones.size() > 1;
    for (const Syllable& syllable : phones) {
        if (marked && syllable.stress == 1) ipa += "ˈ";
        if (marked && syllable.stress == 2) ipa += "ˌ";
        for (const std::string& phone : syllable.phones) {
            const PhoneIpa* entry = FindPhone(phone);
            assert(entry != nullptr);
            // A word of one syllable is shown in its full form even where
            // the dictionary gives its weak one ("her" /hɝː/, "use" /juːs/),
            // but for the schwa of "the" and "a", which is their form.
            const bool full = syllable.stress > 0 || (!marked && phone != "ax");
            ipa += full ? entry->stressed : entry->unstressed;
        }
    }
    return ipa;
}

}  // namespace yomitor::wordfacts
