// What the Office applications take a file for, by its content, as Word and
// Excel do: Word opens its own documents, RTF, and also an HTML page or a
// plain text file under a Word name; Excel opens its workbooks only.
#pragma once

#include <string>

namespace yomitor::import {

enum class OfficeContent {
    Document,   // a binary or zipped Office document (or RTF, for Word)
    Html,       // an HTML page (Word only)
    PlainText,  // text without markup (Word only)
    Refused,    // nothing the application opens
};

// Judged by the first bytes: a signature, or (for Word, and only when the
// file is named as a Word 97-2003 document, ".doc", as Word saves such pages)
// markup that opens an HTML page, or text without the control bytes of a
// binary file. Any other name (a ".docx", an ".rtf") must hold what it
// claims. An empty file is refused: there is nothing to convert.
OfficeContent ClassifyOfficeContent(const std::string& bytes, bool excel, bool namedDoc);

}  // namespace yomitor::import
