// OfficeToText: a Word, RTF or Excel document's text, by having the Office
// application save it as plain text into the scratch file.
#pragma once

#include <string>

#include "OfficeApplication.h"

namespace yomitor::import {

// The scratch file's name in the program's folder.
inline constexpr const char* kScratchFileName = "tmp00.txt";

// Has Word (excel false; also for RTF) or Excel (excel true) open the
// document at path and save it as text to appDir + "tmp00.txt", quits the
// application, and returns the scratch file's text (empty when the export
// left it empty or missing). When opening, saving or closing fails, the
// result is the raw text of the document file itself and the scratch file
// is not touched. Either text is decoded into the system code page (see
// DocumentText.h). Raises ComponentError only when the application cannot
// be created (LibreOffice missing) or its Quit fails; never deletes the
// scratch file. An abandoned conversion (ChildWait.h) passes through as
// ConversionAbandoned, with nothing shown. options: which LibreOffice, and
// its time limit (ConverterOptions.h).
std::string OfficeToText(const std::string& path, bool excel, const std::string& appDir,
                         const OfficeOptions& options = {});

// OfficeToText's automation steps on an application already created: the
// document collection, Open, SaveAs into scratch in the text format of the
// application's kind, Close. Raises ComponentError when any of them fails.
void ExportAsText(OfficeApplication& application, const std::string& path, bool excel,
                  const std::string& scratch);

}  // namespace yomitor::import
