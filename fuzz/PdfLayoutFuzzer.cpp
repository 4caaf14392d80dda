// Fuzz target: a PDF's word boxes, as pdftotext's XHTML and as the layout
// helper's records, read into pages and laid out as paragraphs: never
// longer than the input, never a line end at either end. And the records'
// numbers: written as printf's "%f" writes them, read as from_chars reads
// them, whatever follows.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzChecks.h"
#include "import/PdfFlow.h"
#include "import/PdfLayoutText.h"
#include "import/PdfWordRecords.h"

namespace {

using yomitor::fuzz::Check;
using namespace yomitor::import;

void CheckText(const std::string& text, std::size_t inputSize) {
    Check(text.size() <= inputSize);
    Check(!text.ends_with("\r\n") && !text.starts_with("\r\n"));
}

// The first eight bytes as a double: its record number is printf's; the
// written number, followed by the rest of the input, reads back as
// from_chars reads it.
void CheckNumbers(std::string_view input) {
    double value;
    std::memcpy(&value, input.data(), sizeof value);
    if (std::isfinite(value)) {
        std::string written;
        AppendPdfRecordNumber(written, value);
        char expected[400];
        std::snprintf(expected, sizeof expected, " %f", value);
        Check(written == expected);
    }
    for (const std::string& text :
         {std::string(input.substr(sizeof value)),
          std::string(std::to_string(value)) + std::string(input.substr(sizeof value))}) {
        const PdfNumber read = ReadPdfNumber(text);
        double general = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), general);
        if (result.ec == std::errc::invalid_argument) {
            Check(read.length == 0 && read.value == 0);
            continue;
        }
        Check(read.length == static_cast<std::size_t>(result.ptr - text.data()));
        if (result.ec == std::errc())
            Check(std::memcmp(&read.value, &general, sizeof general) == 0 ||
                  (std::isnan(read.value) && std::isnan(general)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Every tag is longer than what it adds, and an entity shrinks.
    CheckText(PdfLayoutToText(input), input.size());
    // Every record is longer than what it adds. Input that is no records
    // yet is read as records too.
    const std::string records = input.starts_with(kPdfWordRecordsHeader)
                                    ? std::string(input)
                                    : std::string(kPdfWordRecordsHeader) + std::string(input);
    CheckText(PdfPagesToText(ParsePdfWordRecords(records)), records.size());
    if (size >= sizeof(double)) CheckNumbers(input);
    return 0;
}
