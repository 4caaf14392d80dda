// One scratch folder per fuzzing process, made on first use and removed at
// exit, for targets whose routine reads files.
#pragma once

#include <string>
#include <string_view>

namespace yomitor::fuzz {

// The folder's path, without a trailing '/'.
const std::string& ScratchFolder();

// Writes the bytes to ScratchFolder()/name, replacing the file.
void WriteScratchFile(const std::string& name, std::string_view bytes);

// Removes ScratchFolder()/name if it is there.
void RemoveScratchFile(const std::string& name);

}  // namespace yomitor::fuzz
