// The one error type that every layer standing in for an outside component
// (file system, database, regular expressions, Office, speech) raises.
// Callers catch it exactly where the program's behaviour says they do.
#pragma once

#include <stdexcept>
#include <string>

namespace yomitor {

class ComponentError : public std::runtime_error {
public:
    explicit ComponentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace yomitor
