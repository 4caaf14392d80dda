// Letter-case comparison of names (tables, columns, schema.ini keys), which
// are ASCII in the engine's dialect.
#pragma once

#include <cctype>
#include <string_view>

namespace yomitor::storage {

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace yomitor::storage
