// Reading a plain text document in pieces that add up to its whole text.
#include "DocumentPieces.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "DocumentText.h"
#include "files/CodePage.h"
#include "files/ComponentError.h"

namespace yomitor::import {
namespace {

bool IsAscii(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {  // eight bytes a step
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Bytes valid in no encoding stay as they are, as valid system text does.
bool DocumentPieces::SameDecoding(Encoding a, Encoding b) {
    auto asIs = [](Encoding e) { return e == Encoding::Bytes ? Encoding::System : e; };
    return asIs(a) == asIs(b);
}

void DocumentPieces::Evidence::Add(std::string_view bytes) {
    highByte = true;
    const files::CodePage& page = files::SystemCodePage();
    // With a byte above ASCII in them, the test of the bytes alone is the
    // test of their bytes' neighbours, which the cut leaves as they were.
    if (windows1252) windows1252 = LooksLikeWindows1252(bytes);
    if (system) system = IsValidAs(bytes, page.kind, page.iconvName);
    if (page.kind != files::CodePageKind::Utf8 && utf8) utf8 = files::IsValidUtf8(bytes);
    if (page.kind != files::CodePageKind::ShiftJis && cp932)
        cp932 = files::IsValidIn(bytes, "CP932");
}

// DecodeDocumentText's order of tests, each over everything read so far.
DocumentPieces::Encoding DocumentPieces::Evidence::Decision() const {
    const files::CodePage& page = files::SystemCodePage();
    if (highByte && windows1252) return Encoding::Windows1252;
    if (system) return Encoding::System;
    if (page.kind != files::CodePageKind::Utf8 && utf8) return Encoding::Utf8;
    if (page.kind != files::CodePageKind::ShiftJis && cp932) return Encoding::ShiftJis;
    return Encoding::Bytes;
}

DocumentPieces::DocumentPieces(const std::string& path, unsigned long long limit)
    : path_(path), limit_(limit) {
    fd_ = OpenDocumentForReading(path, limit, size_);
}

DocumentPieces::~DocumentPieces() {
    if (fd_ >= 0) ::close(fd_);
}

void DocumentPieces::ReadMore(std::size_t wanted) {
    const std::size_t start = buffer_.size();
    // Bytes given again are read only as far as the first reading went.
    const unsigned long long position = offset_ + start;
    if (againUpTo_) {
        if (position >= *againUpTo_) {
            endOfFile_ = true;
            return;
        }
        wanted =
            static_cast<std::size_t>(std::min<unsigned long long>(wanted, *againUpTo_ - position));
    }
    // No more room than the file has left (and a little for one that grows).
    constexpr unsigned long long kSlack = 64 * 1024;
    const unsigned long long left = size_ > position ? size_ - position : 0;
    wanted = static_cast<std::size_t>(std::min<unsigned long long>(wanted, left + kSlack));
    buffer_.resize(start + wanted);
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t read = ::read(fd_, buffer_.data() + start + got, wanted - got);
        if (read == 0) {
            endOfFile_ = true;
            break;
        }
        if (read < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            buffer_.resize(start + got);
            throw ComponentError("Cannot read \"" + path_ + "\": " + std::strerror(error),
                                 CauseOfErrno(error));
        }
        got += static_cast<std::size_t>(read);
    }
    buffer_.resize(start + got);
    if (!againUpTo_ && offset_ + buffer_.size() > limit_) FailGrewTooLarge(path_, limit_);
    if (againUpTo_ && offset_ + buffer_.size() >= *againUpTo_) endOfFile_ = true;
}

// A place near target to cut buffer_: after a line feed, else between two
// ASCII bytes that are not a CR LF; 0 when the bytes up to target hold none.
std::size_t DocumentPieces::CutNear(std::size_t target) const {
    if (endOfFile_ && buffer_.size() <= target) return buffer_.size();
    const std::size_t end = std::min(target, buffer_.size());
    constexpr std::size_t kLookBack = 64 * 1024;
    const std::size_t from = end > kLookBack ? end - kLookBack : 0;
    for (std::size_t i = end; i > from; --i)
        if (buffer_[i - 1] == '\n') return i;
    for (std::size_t i = std::min(end, buffer_.size() - 1); i > from; --i) {
        const auto x = static_cast<unsigned char>(buffer_[i - 1]);
        const auto y = static_cast<unsigned char>(buffer_[i]);
        if (x < 0x80 && y < 0x80 && !(x == '\r' && y == '\n')) return i;
    }
    return 0;
}

std::string DocumentPieces::Decoded(std::string_view bytes, Encoding encoding) const {
    switch (encoding) {
        case Encoding::Utf8Bom:
        case Encoding::Utf8:
            return ToSystem(bytes, "UTF-8");
        case Encoding::Windows1252:
            return ToSystem(bytes, "CP1252");
        case Encoding::ShiftJis:
            return ToSystem(bytes, "CP932");
        default:
            return std::string(bytes);
    }
}

void DocumentPieces::StartAgainFrom(unsigned long long offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
        const int error = errno;
        throw ComponentError("Cannot read \"" + path_ + "\": " + std::strerror(error),
                             CauseOfErrno(error));
    }
    againUpTo_ = offset_ + buffer_.size();
    buffer_.clear();
    offset_ = offset;
    endOfFile_ = false;
    fixed_ = evidence_.Decision();
    firstProvisional_.reset();
    replacing_ = true;
}

std::optional<DocumentPieces::Piece> DocumentPieces::Next(std::size_t bytes) {
    bytes = std::max<std::size_t>(bytes, 4);
    if (fixed_ == Encoding::Whole) return std::nullopt;  // given whole already
    if (!started_) {
        started_ = true;
        ReadMore(bytes);
        if (StartsWith(buffer_, "\xFF\xFE") || StartsWith(buffer_, "\xFE\xFF")) {
            // UTF-16 has no byte to cut at that every reading agrees on:
            // it is read whole, as a document of one piece.
            fixed_ = Encoding::Whole;
            while (!endOfFile_) ReadMore(std::max<std::size_t>(buffer_.size(), 1 << 20));
            Piece piece{ToCrLf(DecodeDocumentText(buffer_))};
            offset_ += buffer_.size();
            buffer_.clear();
            if (piece.text.empty()) return std::nullopt;
            return piece;
        }
        if (StartsWith(buffer_, "\xEF\xBB\xBF")) {
            fixed_ = Encoding::Utf8Bom;
            buffer_.erase(0, 3);
            offset_ = 3;
        }
    }
    if (buffer_.size() < bytes && !endOfFile_) ReadMore(bytes - buffer_.size());
    std::size_t cut = 0;
    while ((cut = CutNear(bytes)) == 0) {
        if (endOfFile_) {
            cut = buffer_.size();
            break;
        }
        ReadMore(std::max(bytes, buffer_.size()));
        bytes = buffer_.size();
    }
    if (cut == 0) {
        // The end of the file: the guesses stand unless the whole file
        // decided otherwise, and then their text comes again.
        const bool overturned =
            firstProvisional_ &&
            (!provisionalAgrees_ || !SameDecoding(*provisionalEncoding_, evidence_.Decision()));
        if (!overturned) return std::nullopt;
        StartAgainFrom(*firstProvisional_);
        return Next(bytes);
    }
    const std::string_view raw(buffer_.data(), cut);
    Piece piece;
    Encoding encoding = fixed_;
    if (encoding == Encoding::Undecided) {
        const bool ascii = IsAscii(raw);
        if (!ascii) evidence_.Add(raw);
        encoding = ascii && !firstProvisional_ ? Encoding::System : evidence_.Decision();
        if (!ascii && !firstProvisional_) {
            firstProvisional_ = offset_;
            provisionalEncoding_ = encoding;
        } else if (!ascii && !SameDecoding(encoding, *provisionalEncoding_)) {
            provisionalAgrees_ = false;
        }
        piece.provisional = firstProvisional_.has_value();
    }
    piece.text = ToCrLf(Decoded(raw, encoding));
    piece.replacesProvisional = std::exchange(replacing_, false);
    buffer_.erase(0, cut);
    offset_ += cut;
    return piece;
}

}  // namespace yomitor::import
