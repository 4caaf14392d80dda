// Fuzz target: the assembly of pdftotext's word boxes into lines, and the
// join of two page ranges' texts.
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
    if (text.ends_with("\r\n\r\n")) std::abort();
    // Joined, each range's text stands as it is, the first at the start.
    const std::size_t cut = boxes.find("<page");
    if (cut != std::string_view::npos) {
        const std::string first = yomitor::import::PdfLayoutToText(boxes.substr(0, cut));
        const std::string second = yomitor::import::PdfLayoutToText(boxes.substr(cut));
        const std::string joined = yomitor::import::JoinPdfPartTexts({first, second});
        if (!joined.starts_with(first) || !joined.ends_with(second)) std::abort();
        if (joined.size() > first.size() + second.size() + 4) std::abort();
    }
    if (yomitor::import::JoinPdfPartTexts({text}) != text) std::abort();
    return 0;
}
