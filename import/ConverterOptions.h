// How the document readers that run an outside program run it: which
// program, how long it may take, and what a reader of its own kind adds. A
// value handed to the reader where the open is started; the defaults are
// the program's own.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace yomitor::import {

// What every converter child is run with.
struct ConverterOptions {
    std::string executable;                       // empty: its usual name looked up on PATH
    std::chrono::milliseconds timeLimit{120000};  // then the child is killed
};

// pdftotext ("pdftotext" on PATH; pdfinfo is the one beside it).
struct PdfOptions : ConverterOptions {
    // How many pdftotext children may read one PDF at once; 0 takes the
    // number of processors this process may run on (at most 8).
    unsigned childLimit = 0;
};

// LibreOffice ("soffice" on PATH) behind the Word and Excel layer.
struct OfficeOptions : ConverterOptions {
    // Receives one line per automation call ("CreateObject Word.Application",
    // "Documents", "Open <path>", "SaveAs <path> 2", "Close", "Quit").
    std::function<void(const std::string& call)> trace;
};

// Everything opening a document may need.
struct DocumentOptions {
    PdfOptions pdf;
    OfficeOptions office;
};

}  // namespace yomitor::import
