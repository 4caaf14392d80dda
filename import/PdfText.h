// PDF text through Poppler's pdftotext, run as a child process like
// LibreOffice: an argument vector, a private scratch folder, a time limit.
// A child rather than Poppler in-process, because a hostile or broken PDF
// that crashes or hangs the parser then costs a failed open, not the
// program, and a conversion can be stopped when the window closes.
#pragma once

#include <chrono>
#include <string>

namespace yomitor::import {

// The pdftotext program to run; empty (the default) looks up "pdftotext" on
// PATH. Tests point it at a stand-in.
void SetPdfExecutable(const std::string& path);
// How long one PDF may take before pdftotext is killed; 120 s by default.
void SetPdfTimeLimit(std::chrono::milliseconds limit);

// The PDF's text in reading order, in the system code page: lines end in CR
// LF, a word hyphenated at a line end keeps its hyphen and line end, flows
// and pages are separated by a blank line (PdfLayoutText.h). Raises
// DocumentRefused with a reason for an empty file, a file that is no PDF or
// is damaged or truncated, an encrypted PDF, a PDF without text (pages
// that are only images), a text larger than the document size limit, and a
// pdftotext that fails or passes the time limit; ComponentError when
// pdftotext is not installed; ConversionAbandoned when the wait hook gave
// the conversion up. Leaves nothing behind in any case.
std::string PdfToText(const std::string& path);

}  // namespace yomitor::import
