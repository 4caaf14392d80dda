// Reader of dictzip files (.dict.dz): gzip with a chunk table in the header's
// extra field ("RA"), each chunk deflated on its own so that dictionary
// programs can read any entry without inflating the file from its start.
// Reading a user's dictionary through the chunk table proves the table
// sound, so a file that other dictionary programs would misread is refused
// here too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/UserDictionary.h"

namespace yomitor::dictionaries {

struct DictzipHeader {
    bool hasChunkTable = false;        // false: a plain gzip file
    uint32_t chunkLength = 0;          // uncompressed bytes per chunk (the last may be shorter)
    std::vector<uint32_t> chunkSizes;  // compressed bytes of each chunk, in order
    size_t dataOffset = 0;             // where the deflate data begins
};

// The gzip header of the bytes, with the chunk table when there is one.
// Raises ComponentError naming `name` when the bytes are not gzip, the
// header is cut short, or the "RA" field is malformed (unknown version, a
// length that does not fit its chunk count, chunks without a length).
DictzipHeader ParseDictzipHeader(std::string_view bytes, const std::string& name);

// The whole uncompressed data of a dictzip file, inflated chunk by chunk; a
// gzip file without a chunk table is inflated as plain gzip, and a file that
// is not gzip at all is returned as it is (a plain .dict). Raises
// ComponentError naming the file when it cannot be read, when a chunk does
// not inflate to the chunk length, when the chunks run past the data, or
// when the length or checksum in the trailer disagrees with what the chunks
// gave, or when the data would inflate to more than `limit` bytes.
std::string ReadDictzipFile(const std::string& path, uint64_t limit = kMaxInflatedBytes);

// The same, on bytes already read; `name` is used in messages.
std::string InflateDictzip(std::string_view bytes, const std::string& name,
                           uint64_t limit = kMaxInflatedBytes);

}  // namespace yomitor::dictionaries
