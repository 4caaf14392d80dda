// EpubToText over the zip reader, the package document and HtmlSourceToText.
#include "EpubText.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ChildWait.h"
#include "DocumentFile.h"
#include "DocumentRefusal.h"
#include "DocumentText.h"
#include "EpubLayout.h"
#include "EpubPackage.h"
#include "HtmlText.h"
#include "XmlTags.h"
#include "ZipArchive.h"
#include "files/CodePage.h"

namespace yomitor::import {
namespace {

// Turns an EPUB into a single text by following the chain from container to package document to
// spine, then converting the spine's HTML items one after another. The structural and protection
// checks run before the first chapter is read, though a chapter that cannot be unpacked still
// refuses the book later. One byte budget is handed by reference to every entry read, so the small
// control files draw on the same allowance as the chapters. Failures become refusals through
// RefuseDocument, which the code relies on never to return.
constexpr const char* kContainer = "META-INF/container.xml";
constexpr const char* kEncryption = "META-INF/encryption.xml";
constexpr const char* kRights = "META-INF/rights.xml";

// A file that cannot be opened or is shorter than the signature gives a short read count, and so
// false.
bool StartsWithBytes(const std::string& path, std::string_view signature) {
    std::ifstream in(path, std::ios::binary);
    std::string head(signature.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in.gcount() == static_cast<std::streamsize>(head.size()) && head == signature;
}

// Bytes without a mark come back unchanged and may not be UTF-8 at all; ChapterPage tests for that
// later.
std::string Utf8Of(std::string bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    if (bytes.starts_with("\xFF\xFE"))
        return files::ConvertText(std::string_view(bytes).substr(2), "UTF-16LE", "UTF-8");
    if (bytes.starts_with("\xFE\xFF"))
        return files::ConvertText(std::string_view(bytes).substr(2), "UTF-16BE", "UTF-8");
    return bytes;
}

// An item that declares no media type is taken as HTML.
bool IsHtml(const std::string& mediaType) {
    return mediaType.empty() || mediaType == "application/xhtml+xml" || mediaType == "text/html";
}

// The archive's entry, or a refusal saying why it cannot be had.
std::string ReadEntry(const std::string& path, const ZipArchive& archive, const std::string& name,
                      unsigned long long& budget) {
    // Both handlers must end in a throw, since nothing is returned after them.
    try {
        return archive.Read(name, budget);
    } catch (const ZipTooLarge&) {
        // The shift by 20 turns bytes into MB: 67108864 would show as 64.
        RefuseDocument(path, "EPUB を展開すると " + std::to_string(kMaxDocumentBytes >> 20) +
                                 " MB を超えます");
    } catch (const ComponentError&) {
        RefuseDocument(path, "EPUB が壊れています（" + name + " が読めません）");
    }
}

void RefuseProtectedBook(const std::string& path, const ZipArchive& archive,
                         const std::vector<EpubSpineItem>& spine, unsigned long long& budget) {
    if (archive.Has(kRights)) RefuseDocument(path, "EPUB が DRM で保護されています");
    if (!archive.Has(kEncryption)) return;
    const std::vector<std::string> paths =
        EncryptedPaths(ReadEntry(path, archive, kEncryption, budget));
    // Paths are compared as exact strings, so EncryptedPaths and ReadSpine have to spell an
    // entry's path the same way.
    const std::unordered_set<std::string> encrypted(paths.begin(), paths.end());
    for (const EpubSpineItem& item : spine)
        if (encrypted.contains(item.path)) RefuseDocument(path, "EPUB が DRM で保護されています");
}

}  // namespace

// Character references are decoded after the layout step, while the text is still Unicode. A
// chapter that is not valid UTF-8 by then, such as unmarked Shift_JIS, goes to DecodeDocumentText
// instead.
std::string ChapterPage(std::string xhtml) {
    std::string page = DecodeXmlEntities(ChapterReadingMarkup(Utf8Of(std::move(xhtml))), true);
    if (files::IsValidUtf8(page)) return files::Utf8ToSystem(page);
    return DecodeDocumentText(page);
}

std::string EpubToText(const std::string& path) {
    RefuseEmptyDocument(path);
    // The optional lets the archive be built inside the try block and still live for the rest of
    // the function.
    std::optional<ZipArchive> archive;
    try {
        archive.emplace(path);
    } catch (const ComponentError&) {
        // The zip signature decides the message: with it the file is a damaged book, without it no
        // EPUB.
        if (StartsWithBytes(path, "PK\x03\x04")) RefuseDocument(path, "EPUB が壊れています");
        RefuseDocument(path, "EPUB ではありません");
    }
    unsigned long long budget = kMaxDocumentBytes;
    if (!archive->Has(kContainer))
        RefuseDocument(path, "EPUB ではありません（META-INF/container.xml がありません）");
    if (archive->Has("mimetype")) {
        // Trailing white space and control bytes are cut, so a type followed by a line feed still
        // matches; a book without this entry is let through.
        std::string type = ReadEntry(path, *archive, "mimetype", budget);
        while (!type.empty() && static_cast<unsigned char>(type.back()) <= 32) type.pop_back();
        if (type != "application/epub+zip") RefuseDocument(path, "EPUB ではありません");
    }
    const std::string packagePath = PackagePathOf(ReadEntry(path, *archive, kContainer, budget));
    if (packagePath.empty() || !archive->Has(packagePath))
        RefuseDocument(path, "EPUB が壊れています（パッケージ文書がありません）");
    const std::vector<EpubSpineItem> spine =
        ReadSpine(ReadEntry(path, *archive, packagePath, budget), packagePath, kMaxSpineItems);
    if (spine.empty()) RefuseDocument(path, "EPUB が壊れています（spine が空です）");
    if (spine.size() > kMaxSpineItems)
        RefuseDocument(path, "EPUB の spine の項目が多すぎます（" + std::to_string(kMaxSpineItems) +
                                 " まで）");
    // Items that are not HTML are checked too, although their contents are never read.
    for (const EpubSpineItem& item : spine)
        if (item.path.empty() || !archive->Has(item.path))
            RefuseDocument(path, "EPUB が壊れています（spine の項目 " + item.id.substr(0, 60) +
                                     " がありません）");
    RefuseProtectedBook(path, *archive, spine, budget);

    std::string book;
    std::unordered_set<std::string> read;  // a chapter listed twice is shown once
    for (const EpubSpineItem& item : spine) {
        // The type test comes first, so only HTML paths enter the set; a spine of a, b, a yields
        // a, b.
        if (!IsHtml(item.mediaType) || !read.insert(item.path).second) continue;
        CheckAbandoned();  // the window paints, and a close stops the book here
        const std::string chapter = CleanChapterLines(
            ToCrLf(HtmlSourceToText(ChapterPage(ReadEntry(path, *archive, item.path, budget)))));
        // Skipping before the separator is added keeps a chapter without text, such as a picture
        // page, from leaving a double gap.
        if (chapter.empty()) continue;
        if (!book.empty()) book += "\r\n\r\n";
        book += chapter;
    }
    if (book.empty()) RefuseDocument(path, "EPUB に本文がありません");
    return book;
}

}  // namespace yomitor::import
