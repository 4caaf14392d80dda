// libzip, loaded the first time an archive is opened. Every program that can
// read an EPUB links the import library, but most runs never open one, and
// loading libzip with what it brings (libcrypto, libbz2, ...) costs each
// process about 3 ms at start: a lookup from the shell would pay it for
// every word.
#pragma once

#include <zip.h>

namespace yomitor::import {

// The functions of libzip the zip archive reader calls.
struct LibZip {
    decltype(&zip_open) open;
    decltype(&zip_discard) discard;
    decltype(&zip_name_locate) nameLocate;
    decltype(&zip_stat_init) statInit;
    decltype(&zip_stat_index) statIndex;
    decltype(&zip_fopen_index) fopenIndex;
    decltype(&zip_fread) fread;
    decltype(&zip_fclose) fclose;
    decltype(&zip_strerror) strerror;
    decltype(&zip_file_strerror) fileStrerror;
    decltype(&zip_error_init_with_code) errorInitWithCode;
    decltype(&zip_error_strerror) errorStrerror;
    decltype(&zip_error_fini) errorFini;
};

// libzip's functions, loaded once. Raises ComponentError when the library or
// one of its functions cannot be found (libzip4 not installed).
const LibZip& LoadedLibZip();

}  // namespace yomitor::import
