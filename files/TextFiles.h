// The program's two text-file helpers over the file system object.
#pragma once

#include <string>

#include "FileSystemObject.h"

namespace yomitor::files {

// The whole file as bytes. Never raises: a missing, unopenable or empty file
// gives the empty text.
std::string ReadTextFile(const std::string& path);

// Replaces the file at path with exactly the given bytes, through the
// caller's object. Errors are not caught; the stream is closed either way.
void WriteTextFile(const FileSystemObject& fso, const std::string& text, const std::string& path);

}  // namespace yomitor::files
