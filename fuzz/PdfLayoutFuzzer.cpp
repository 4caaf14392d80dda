// Fuzz target: pdftotext's word boxes read into pages and laid out as
// paragraphs: never longer than the boxes, never a line end at either end.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "import/PdfLayoutText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view boxes(reinterpret_cast<const char*>(data), size);
    const std::string text = yomitor::import::PdfLayoutToText(boxes);
    // Every tag is longer than what it adds, and an entity shrinks.
    if (text.size() > boxes.size()) std::abort();
    if (text.ends_with("\r\n") || text.starts_with("\r\n")) std::abort();
    return 0;
}
