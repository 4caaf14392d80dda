// Fuzz target: one EPUB chapter's XHTML made reading text as the book
// reader makes it (its page, the HTML extraction, the clean lines): never a
// line of white space only, never two blank lines in a row, no blank line
// at either end, and no byte that stood for a preformatted space.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/CodePage.h"
#include "import/DocumentText.h"
#include "import/EpubLayout.h"
#include "import/EpubText.h"
#include "import/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool utf8 = (yomitor::files::SetSystemCodePage("UTF-8"), true);
    (void)utf8;
    const std::string xhtml(reinterpret_cast<const char*>(data), size);
    // Markup that holds the marker byte itself is read as white space: only
    // input without it must come out without it.
    const bool marked = xhtml.find(yomitor::import::kPreformattedSpace) != std::string::npos;
    const std::string text = yomitor::import::CleanChapterLines(yomitor::import::ToCrLf(
        yomitor::import::HtmlSourceToText(yomitor::import::ChapterPage(xhtml))));
    if (!marked && text.find(yomitor::import::kPreformattedSpace) != std::string::npos)
        std::abort();
    if (text.starts_with("\r\n") || text.ends_with("\r\n")) std::abort();
    if (text.find("\r\n\r\n\r\n") != std::string::npos) std::abort();
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
        if (blank && !line.empty()) std::abort();
        at = end + 2;
    }
    return 0;
}
