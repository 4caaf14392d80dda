// Fuzz target: code page conversion and document text decoding under the
// system code pages UTF-8 and CP932. Conversions never fail and give text
// valid in the character set they were asked for.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/CodePage.h"
#include "import/DocumentText.h"

namespace {

using namespace yomitor::files;
using yomitor::import::DecodeDocumentText;
using yomitor::import::ToCrLf;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// Every CR LF, lone CR and lone LF written CR LF, by the plainest loop.
std::string ReferenceCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const bool shiftJis = provider.ConsumeBool();
    SetSystemCodePage(shiftJis ? "CP932" : "UTF-8");
    const std::string system = shiftJis ? "CP932" : "UTF-8";
    const std::string bytes = provider.ConsumeRemainingBytesAsString();

    // Into UTF-8 and into CP932, whatever the bytes: valid text out.
    Check(IsValidIn(ConvertText(bytes, "CP932", "UTF-8"), "UTF-8"));
    Check(IsValidIn(ConvertText(bytes, "UTF-8", "CP932"), "CP932"));
    Check(IsValidIn(ConvertText(bytes, "UTF-16LE", "UTF-8"), "UTF-8"));
    const std::string fromSystem = SystemToUtf8(bytes);
    const std::string toSystem = Utf8ToSystem(bytes);
    if (shiftJis) {
        Check(IsValidIn(fromSystem, "UTF-8"));
        Check(IsValidIn(toSystem, "CP932"));
    } else {
        Check(fromSystem == bytes && toSystem == bytes);
    }
    // Valid UTF-8 goes through UTF-16 and back unchanged.
    if (IsValidIn(bytes, "UTF-8"))
        Check(ConvertText(ConvertText(bytes, "UTF-8", "UTF-16LE"), "UTF-16LE", "UTF-8") == bytes);
    // Valid CP932 read as UTF-8 and written back stays valid CP932.
    if (IsValidIn(bytes, "CP932"))
        Check(IsValidIn(ConvertText(ConvertText(bytes, "CP932", "UTF-8"), "UTF-8", "CP932"),
                        "CP932"));

    const std::string decoded = DecodeDocumentText(bytes);
    const bool marked = StartsWith(bytes, "\xEF\xBB\xBF") || StartsWith(bytes, "\xFF\xFE") ||
                        StartsWith(bytes, "\xFE\xFF");
    // Valid text stays as it is, unless it reads as English in Windows-1252.
    const bool windows1252 = yomitor::import::LooksLikeWindows1252(bytes);
    if (!marked && !windows1252 && IsValidIn(bytes, system)) Check(decoded == bytes);
    if (!marked && windows1252) Check(IsValidIn(decoded, system));
    if (!marked && shiftJis && !IsValidIn(bytes, "CP932") && IsValidIn(bytes, "UTF-8"))
        Check(IsValidIn(decoded, "CP932"));
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"))
        Check(IsValidIn(decoded, system));

    Check(ToCrLf(bytes) == ReferenceCrLf(bytes));
    return 0;
}
