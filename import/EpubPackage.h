// What an EPUB's XML says about its book: where the package document is
// (META-INF/container.xml), the reading order (the package document's spine,
// resolved through its manifest) and which files are encrypted
// (META-INF/encryption.xml). Plain text in, plain values out; reading the
// archive is ZipArchive's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yomitor::import {

// The most items a spine may list, a chapter listed twice counted twice:
// a book lists a few hundred, and each costs a look-up in the archive even
// when it is empty.
inline constexpr std::size_t kMaxSpineItems = 10000;

// The container's name for the package document: the full-path of its
// first rootfile of type "application/oebps-package+xml" (or of its first
// rootfile when none says so). Empty when there is none.
std::string PackagePathOf(std::string_view containerXml);

struct EpubSpineItem {
    std::string id;         // the itemref's idref
    std::string path;       // the item's path in the archive; empty when the manifest lacks it
    std::string mediaType;  // as the manifest gives it
};

// The spine of the package document at packagePath (an archive path), in
// reading order, every item's href resolved against the package's folder.
// Reading stops after maxItems + 1 items, so that a spine longer than
// maxItems shows as such without being held whole.
std::vector<EpubSpineItem> ReadSpine(std::string_view packageXml, const std::string& packagePath,
                                     std::size_t maxItems = kMaxSpineItems);

// The archive paths of the files that encryption.xml says are encrypted (its
// CipherReference URIs, which are relative to the archive's root).
std::vector<std::string> EncryptedPaths(std::string_view encryptionXml);

// href (a relative URL) resolved against the folder of the archive path
// base: percent escapes decoded, the fragment dropped, "." and ".." steps
// taken (never above the root).
std::string ResolveHref(const std::string& base, std::string_view href);

}  // namespace yomitor::import
