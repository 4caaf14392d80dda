// A plain text document read a piece at a time, so that the memo can show
// its first screen before the rest is read. Put together, the pieces are
// exactly the text LoadDocumentLines gives for the whole file: decoded into
// the system code page as DecodeDocumentText decides, with CR LF line ends.
//
// That decision needs the whole file, and only the first bytes have been
// read when the first piece goes. ASCII reads the same in every encoding it
// can choose, so pieces up to the first byte above ASCII are final; from
// there on a piece is decoded by the decision the bytes read so far give,
// and marked provisional. Should the whole file decide otherwise, the text
// from the first provisional piece on is given again, decoded as decided.
// Pieces are cut after a line feed or between two ASCII bytes (never inside
// a CR LF), where every encoding concerned starts a character afresh and
// the Windows-1252 test sees the same neighbours as in the whole file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "DocumentFile.h"

namespace yomitor::import {

class DocumentPieces {
  public:
    // Opens the file as ReadDocumentBytes does and raises as it does when the
    // file is missing, not a regular file, unreadable or larger than limit.
    explicit DocumentPieces(const std::string& path, unsigned long long limit = kMaxPlainTextBytes);
    ~DocumentPieces();
    DocumentPieces(const DocumentPieces&) = delete;
    DocumentPieces& operator=(const DocumentPieces&) = delete;

    struct Piece {
        std::string text;  // system code page, CR LF
        // Decoded by what the bytes read so far say; may be given again.
        bool provisional = false;
        // Stands for the text from the first provisional piece on, which
        // the whole file decoded otherwise: that text goes first.
        bool replacesProvisional = false;
    };
    // The next piece, from about `bytes` bytes of the file (more when no
    // place to cut lies in them; a UTF-16 file comes whole); nullopt after
    // the last. Raises ComponentError when reading fails and
    // DocumentTooLarge when the file grew past the limit.
    std::optional<Piece> Next(std::size_t bytes);

    // Bytes of the file given so far.
    unsigned long long Offset() const { return offset_; }

  private:
    enum class Encoding { Undecided, Whole, Utf8Bom, Windows1252, System, Utf8, ShiftJis, Bytes };
    // What the bytes so far say about the whole file's encoding.
    struct Evidence {
        bool highByte = false;
        bool windows1252 = true;
        bool system = true;
        bool utf8 = true;
        bool cp932 = true;
        void Add(std::string_view bytes);
        Encoding Decision() const;
    };

    static bool SameDecoding(Encoding a, Encoding b);
    // Reads at least `wanted` more bytes into buffer_ unless the file ends.
    void ReadMore(std::size_t wanted);
    std::size_t CutNear(std::size_t target) const;
    std::string Decoded(std::string_view bytes, Encoding encoding) const;
    void StartAgainFrom(unsigned long long offset);

    std::string path_;
    unsigned long long limit_;
    int fd_ = -1;
    unsigned long long size_ = 0;  // as the open found it
    bool started_ = false;
    bool endOfFile_ = false;
    std::optional<unsigned long long> againUpTo_;  // reading again: where the first reading ended
    std::string buffer_;                           // read, not yet given
    unsigned long long offset_ = 0;                // of buffer_'s first byte in the file
    Encoding fixed_ = Encoding::Undecided;         // a byte-order mark's, or the whole file's
    Evidence evidence_;
    std::optional<unsigned long long> firstProvisional_;  // its offset in the file
    std::optional<Encoding> provisionalEncoding_;
    bool provisionalAgrees_ = true;  // every provisional piece by one decision
    bool replacing_ = false;         // the next piece stands for the provisional ones
};

}  // namespace yomitor::import
