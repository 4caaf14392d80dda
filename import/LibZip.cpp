// Loading libzip at its first use.
#include "import/LibZip.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "files/ComponentError.h"

namespace yomitor::import {
namespace {

// The library this code is built against: libzip's ABI 4 (Debian's libzip4).
constexpr const char* kLibraryName = "libzip.so.4";

// Fills a table of libzip's functions by looking each one up by name, once per process, with any
// missing piece raised as ComponentError before the table is handed out.
template <typename Function>
void Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function) throw ComponentError(std::string("libzip has no function ") + name);
}

LibZip Load() {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw ComponentError(std::string("cannot load ") + kLibraryName + ": " + ::dlerror());
    LibZip zip{};
    // The cast hides a wrong pairing of name and member from the compiler, and a member without a
    // line here would stay null.
    Resolve(library, "zip_open", zip.open);
    Resolve(library, "zip_discard", zip.discard);
    Resolve(library, "zip_name_locate", zip.nameLocate);
    Resolve(library, "zip_stat_init", zip.statInit);
    Resolve(library, "zip_stat_index", zip.statIndex);
    Resolve(library, "zip_fopen_index", zip.fopenIndex);
    Resolve(library, "zip_fread", zip.fread);
    Resolve(library, "zip_fclose", zip.fclose);
    Resolve(library, "zip_strerror", zip.strerror);
    Resolve(library, "zip_file_strerror", zip.fileStrerror);
    Resolve(library, "zip_error_init_with_code", zip.errorInitWithCode);
    Resolve(library, "zip_error_strerror", zip.errorStrerror);
    Resolve(library, "zip_error_fini", zip.errorFini);
    return zip;  // the library stays loaded for the process's life
}

}  // namespace

const LibZip& LoadedLibZip() {
    static std::once_flag once;
    static LibZip zip{};
    // If Load throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] { zip = Load(); });
    return zip;
}

}  // namespace yomitor::import
