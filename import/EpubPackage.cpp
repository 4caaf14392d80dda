// Reading an EPUB's container, package and encryption documents.
#include "EpubPackage.h"

#include <map>
#include <optional>
#include <type_traits>

#include "XmlTags.h"

namespace yomitor::import {
namespace {

// The value 0 to 15 of a hexadecimal digit in either case, or -1 for any other character, which
// PercentDecoded takes as no escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes byte by byte, so a UTF-8 character escaped as several bytes comes together again in the
// output. A '%' without two hexadecimal digits after it stays as it stands.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // For "%E3", high is 14 and low is 3, giving the byte 14 * 16 + 3 = 227.
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Calls visit(tag) for each opening or empty tag of the local name, while
// it returns true (a visit that returns nothing goes through them all).
template <typename Visit>
void ForEachTag(std::string_view xml, std::string_view localName, Visit visit) {
    std::size_t at = 0;
    while (const std::optional<XmlTag> tag = NextXmlTag(xml, at)) {
        // Moved on before the filter below, so that a skipped tag cannot be found again without
        // end.
        at = tag->end;
        if (tag->closing || LocalName(tag->name) != localName) continue;
        // Chosen at compile time, since a visit returning void has no result to test.
        if constexpr (std::is_same_v<decltype(visit(*tag)), bool>) {
            if (!visit(*tag)) return;
        } else {
            visit(*tag);
        }
    }
}

}  // namespace

std::string PackagePathOf(std::string_view containerXml) {
    std::string first;
    std::string package;
    ForEachTag(containerXml, "rootfile", [&](const XmlTag& tag) {
        const auto path = XmlAttribute(tag.attributes, "full-path");
        if (!path || path->empty()) return;
        // Kept as the fallback for a container in which no rootfile has the package media type.
        if (first.empty()) first = *path;
        if (package.empty() &&
            XmlAttribute(tag.attributes, "media-type") == "application/oebps-package+xml")
            package = *path;
    });
    return package.empty() ? first : package;
}

std::vector<EpubSpineItem> ReadSpine(std::string_view packageXml, const std::string& packagePath,
                                     std::size_t maxItems) {
    struct Item {
        std::string href;
        std::string mediaType;
    };
    // Filled completely before the spine is read, so an itemref finds its item wherever the
    // manifest stands.
    std::map<std::string, Item> manifest;
    ForEachTag(packageXml, "item", [&](const XmlTag& tag) {
        const auto id = XmlAttribute(tag.attributes, "id");
        const auto href = XmlAttribute(tag.attributes, "href");
        if (!id || !href) return;
        // emplace leaves an existing entry alone: of two items with the same id, the first counts.
        manifest.emplace(*id, Item{*href, XmlAttribute(tag.attributes, "media-type").value_or("")});
    });
    std::vector<EpubSpineItem> spine;
    ForEachTag(packageXml, "itemref", [&](const XmlTag& tag) {
        EpubSpineItem item;
        item.id = XmlAttribute(tag.attributes, "idref").value_or("");
        const auto found = manifest.find(item.id);
        if (found != manifest.end()) {
            item.path = ResolveHref(packagePath, found->second.href);
            item.mediaType = found->second.mediaType;
        }
        // An itemref with no manifest entry is still added, with path and mediaType empty, so it
        // keeps its place in the order and counts towards the limit.
        spine.push_back(std::move(item));
        // With maxItems 2, the third item makes this 3 <= 2 and ends the walk with three items
        // held.
        return spine.size() <= maxItems;
    });
    return spine;
}

std::vector<std::string> EncryptedPaths(std::string_view encryptionXml) {
    std::vector<std::string> paths;
    ForEachTag(encryptionXml, "CipherReference", [&](const XmlTag& tag) {
        // The empty base has no folder, so the URI resolves from the root and is spelled as
        // ReadSpine spells its paths.
        if (const auto uri = XmlAttribute(tag.attributes, "URI"))
            paths.push_back(ResolveHref("", *uri));
    });
    return paths;
}

std::string ResolveHref(const std::string& base, std::string_view href) {
    // Cut before decoding, so that an escaped "%23" stays part of the file name.
    href = href.substr(0, href.find('#'));
    const std::string decoded = PercentDecoded(href);
    std::vector<std::string> parts;
    // Both calls work on the same parts, so a ".." in href removes a folder that came from base.
    // From "OEBPS/a.opf", "../img/b%20c.png#x" gives "img/b c.png".
    auto take = [&](std::string_view path) {
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            const std::string_view part = path.substr(start, end - start);
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.emplace_back(part);
            }
            start = end + 1;
        }
    };
    // A leading slash means the archive's root, and base is then ignored.
    if (!decoded.starts_with('/')) {
        const std::size_t slash = base.rfind('/');
        if (slash != std::string::npos) take(std::string_view(base).substr(0, slash));
    }
    take(decoded);
    std::string path;
    for (const std::string& part : parts) {
        if (!path.empty()) path += '/';
        path += part;
    }
    return path;
}

}  // namespace yomitor::import
