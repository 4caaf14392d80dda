// The document file as the import reads it: only a regular file (links
// followed) is opened, since a FIFO would block the reader for good and a
// device such as /dev/zero never ends; and never more of it is read than
// the program is willing to show, even when the file grows meanwhile.
#pragma once

#include <string>

#include "files/ComponentError.h"

namespace yomitor::import {

// The largest document the memo is given, in bytes of the chosen file. A
// document read whole is read into memory, decoded and converted, several
// times its size in all; above this the open is refused rather than leaving
// the program thrashing or killed.
inline constexpr unsigned long long kMaxDocumentBytes = 256ull << 20;

// The same for a plain text document, which is read in pieces into a memo
// that holds about its size: four times as much. The memo's positions count
// UTF-16 code units in an int, which this keeps far from their end.
inline constexpr unsigned long long kMaxPlainTextBytes = 1024ull << 20;

// A document that holds more than kMaxDocumentBytes; its message is for the
// user.
class DocumentTooLarge : public ComponentError {
  public:
    using ComponentError::ComponentError;
};

// Raises ComponentError with a message the user can read when the file at
// path is a FIFO, a device or a socket once links are followed, and
// DocumentTooLarge when it is larger than limit. A name that leads nowhere,
// a folder and a file whose kind cannot be read pass: opening them fails on
// its own, as for any file that cannot be read.
void RequireOpenableDocument(const std::string& path, unsigned long long limit = kMaxDocumentBytes);

// Raises DocumentRefused ("文書を開けません（reason）: name") when the file at
// path cannot be opened for reading: missing, not permitted, a folder. For
// a file named from outside the open dialog (the command line, a drop),
// whose dialog would never have offered such a name; anything that can be
// opened passes, and the open then goes as the dialog's would.
void RefuseUnreadableDocument(const std::string& path);

// The bytes of the regular file at path (links followed), read through one
// descriptor opened without waiting, so that a FIFO put in its place after
// the check still cannot block. Raises DocumentTooLarge when it holds more
// than limit bytes, also when it grew past that while being read (or said
// it had fewer, as files of /proc do), and ComponentError when it is
// missing, not a regular file or not readable.
std::string ReadDocumentBytes(const std::string& path,
                              unsigned long long limit = kMaxDocumentBytes);

// The file at path opened for reading as ReadDocumentBytes opens it, its
// size in `size`; raises as ReadDocumentBytes does when it is missing, not
// a regular file, unreadable or larger than limit. The caller closes the
// descriptor.
int OpenDocumentForReading(const std::string& path, unsigned long long limit,
                           unsigned long long& size);

// The refusal of a file that grew past limit while it was being read.
[[noreturn]] void FailGrewTooLarge(const std::string& path, unsigned long long limit);

// ReadDocumentBytes for the readers that take a missing, unreadable or
// empty file as no text, as ReadTextFile does: those give the empty text,
// and only DocumentTooLarge passes.
std::string ReadDocumentIfAny(const std::string& path);

}  // namespace yomitor::import
