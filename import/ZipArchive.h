// A zip archive read in-process with libzip (never by running an unzip
// program), with every read counted against a byte budget so that an
// archive that unpacks to far more than it holds (a zip bomb) is stopped.
#pragma once

#include <string>

#include "files/ComponentError.h"

struct zip;

namespace yomitor::import {

// Reading an entry would pass the budget.
class ZipTooLarge : public ComponentError {
  public:
    using ComponentError::ComponentError;
};

class ZipArchive {
  public:
    // Opens the archive read-only. Raises ComponentError when the file
    // cannot be read or is no zip archive (its directory is missing or
    // damaged).
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Whether the archive holds an entry of exactly this name (UTF-8).
    bool Has(const std::string& name) const;

    // The entry's bytes, checked against their CRC. budget is what all reads
    // together may still unpack; it is lowered by what this read takes.
    // Raises ZipTooLarge when the entry's size, declared or found while
    // unpacking, passes the budget; ComponentError when the entry is
    // missing, encrypted or damaged; ConversionAbandoned when the wait hook
    // (ChildWait.h) gives the open up while it unpacks.
    std::string Read(const std::string& name, unsigned long long& budget) const;

  private:
    ::zip* archive_ = nullptr;
};

}  // namespace yomitor::import
