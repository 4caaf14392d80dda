// Fuzz target: pdftotext's word boxes read into pages and laid out as
// paragraphs, and the pages of two ranges read apart and laid out together.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "import/PdfFlow.h"
#include "import/PdfLayoutText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view boxes(reinterpret_cast<const char*>(data), size);
    const std::string text = yomitor::import::PdfLayoutToText(boxes);
    // Every tag is longer than what it adds, and an entity shrinks.
    if (text.size() > boxes.size()) std::abort();
    if (text.ends_with("\r\n") || text.starts_with("\r\n")) std::abort();
    // Read apart at a page, the pages are those of the whole.
    const std::size_t cut = boxes.find("<page");
    if (cut != std::string_view::npos) {
        std::vector<yomitor::import::PdfPage> pages =
            yomitor::import::ParsePdfBoxes(boxes.substr(0, cut));
        for (yomitor::import::PdfPage& page : yomitor::import::ParsePdfBoxes(boxes.substr(cut)))
            pages.push_back(std::move(page));
        if (yomitor::import::PdfPagesToText(pages) != text) std::abort();
    }
    return 0;
}
