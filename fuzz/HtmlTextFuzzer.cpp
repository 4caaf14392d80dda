// Fuzz target: HTML text extraction over the regular-expression layer,
// compared byte for byte with a plain scan of the same rule.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/HtmlText.h"
#include "tests/import/SimpleHtmlScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string text = yomitor::import::HtmlSourceToText(page);
    if (text != yomitor::import::testing::SimpleHtmlToText(page)) std::abort();
    if (text.size() > page.size()) std::abort();  // every rewrite shortens
    return 0;
}
