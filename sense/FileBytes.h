// A whole file's bytes in one read, for the tagger's model and the
// annotated data it is made from.
#pragma once

#include <string>

namespace yomitor::sense {

// The file's bytes. Raises ComponentError naming the path when it is
// missing, not a regular file (a folder, a device) or cannot be read.
std::string ReadFileBytes(const std::string& path);

}  // namespace yomitor::sense
