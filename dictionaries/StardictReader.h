// Reader of StarDict dictionaries: the .ifo (versions 2.4.2 and 3.0.0), the
// .idx (32- or 64-bit offsets; .idx.gz too), the .dict or .dict.dz data and
// the optional .syn synonyms, which become further headwords of the entry
// they name. Every entry's fields are made plain text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/UserDictionary.h"

namespace yomitor::dictionaries {

struct StardictInfo {
    std::string version;        // "2.4.2" or "3.0.0"
    uint64_t wordCount = 0;     // entries of the .idx
    uint64_t synWordCount = 0;  // entries of the .syn
    bool hasSynWordCount = false;
    uint64_t idxFileSize = 0;                   // bytes of the (uncompressed) .idx
    int idxOffsetBits = 32;                     // 64 only in version 3.0.0
    std::string sameTypeSequence;               // empty: every entry names its fields' types
    std::map<std::string, std::string> fields;  // every key=value line, as written
};

struct StardictIndexEntry {
    std::string word;
    uint64_t offset = 0;
    uint32_t size = 0;
};

struct StardictSynonym {
    std::string word;
    uint32_t entry = 0;  // position in the .idx
};

// The .ifo's fields. Raises ComponentError naming `name` for a file that
// does not start with StarDict's magic line, an unknown version, a missing
// or non-numeric wordcount or idxfilesize, idxoffsetbits other than 32 or
// 64 (or 64 in version 2.4.2), or a sametypesequence holding no type whose
// text this reader shows.
StardictInfo ParseStardictIfo(std::string_view text, const std::string& name);

// Every entry of the .idx bytes. Raises ComponentError naming `name` for an
// entry cut short by the file's end, an empty headword or one that is not
// UTF-8.
std::vector<StardictIndexEntry> ParseStardictIdx(std::string_view bytes, int offsetBits,
                                                 const std::string& name);

// Every synonym of the .syn bytes. Raises ComponentError naming `name` for
// an entry cut short, a headword that is not UTF-8, or an entry number not
// below wordCount.
std::vector<StardictSynonym> ParseStardictSyn(std::string_view bytes, uint64_t wordCount,
                                              const std::string& name);

// The plain text of one entry's data under the .ifo's sametypesequence
// (empty: types written in the data). Text fields are shown one after the
// other, one line break between; pictures, sounds and resource lists are
// left out. Raises ComponentError naming `name` and the headword for data
// whose fields run past its end or whose text is not UTF-8.
std::string StardictEntryText(std::string_view data, std::string_view sameTypeSequence,
                              const std::string& name, const std::string& word);

// The files of the dictionary whose .ifo is ifoPath, as they exist: the
// .ifo, the .idx (or .idx.gz), the .dict.dz (or .dict) and the .syn (or
// .syn.dz) if there is one. Raises ComponentError when the .idx or the data
// file is missing.
std::vector<std::string> StardictFiles(const std::string& ifoPath);

// The whole dictionary. Besides the failures above, refuses (ComponentError
// naming the file) an .idx whose size or count disagrees with the .ifo, an
// entry that points past the end of the data, a .syn without synwordcount in
// the .ifo or with another count, and data that ReadDictzipFile refuses.
UserDictionary ReadStardictDictionary(const std::string& ifoPath);

}  // namespace yomitor::dictionaries
