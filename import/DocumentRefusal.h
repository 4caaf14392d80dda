// A document the program will not show, and why: an encrypted or damaged
// book, a file that is not what its extension says. Opening reports it like
// the size guard does (the standard box with the reason), and nothing in the
// window changes; a failed conversion of a designed kind keeps its own,
// quieter outcome.
#pragma once

#include <string>

#include "files/ComponentError.h"

namespace yomitor::import {

class DocumentRefused : public ComponentError {
  public:
    using ComponentError::ComponentError;
};

// Raises DocumentRefused reading "文書を開けません（reason）: name", in the
// system code page; reason is UTF-8, name the file-name part of path.
[[noreturn]] void RefuseDocument(const std::string& path, const std::string& reasonUtf8);

// Raises DocumentRefused when the file at path holds no bytes: none of the
// added formats has an empty form. A size that cannot be read passes.
void RefuseEmptyDocument(const std::string& path);

}  // namespace yomitor::import
