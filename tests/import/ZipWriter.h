// Writing small zip archives for tests with libzip: EPUBs made to order,
// damaged or protected, and archives that are no EPUB at all.
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace yomitor::import::testing {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // name, bytes

inline void WriteZip(const std::string& path, const ZipEntries& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw std::runtime_error("zip_open failed");
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("zip_file_add failed");
    }
    // The buffers are read here, while entries still holds them.
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

// The files of a one-chapter-per-text EPUB 3 with its spine in the given
// order; chapters are named c1.xhtml, c2.xhtml, ... under OEBPS/text/.
inline ZipEntries MakeEpub(const std::vector<std::string>& chapterBodies) {
    ZipEntries entries = {
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml",
         "<?xml version=\"1.0\"?><container version=\"1.0\" "
         "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
         "<rootfile full-path=\"OEBPS/content.opf\" "
         "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"}};
    std::string manifest;
    std::string spine;
    for (std::size_t i = 0; i < chapterBodies.size(); ++i) {
        const std::string id = "c" + std::to_string(i + 1);
        manifest += "<item id=\"" + id + "\" href=\"text/" + id +
                    ".xhtml\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"" + id + "\"/>";
        entries.push_back({"OEBPS/text/" + id + ".xhtml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><html "
                           "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Book</title>"
                           "<style>p { margin: 0 }</style></head><body>" +
                               chapterBodies[i] + "</body></html>"});
    }
    entries.push_back({"OEBPS/content.opf",
                       "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
                       "version=\"3.0\"><metadata/><manifest>" +
                           manifest + "</manifest><spine>" + spine + "</spine></package>"});
    return entries;
}

}  // namespace yomitor::import::testing
