// The one error type that every layer standing in for an outside component
// (file system, database, regular expressions, Office, speech) raises.
// Callers catch it exactly where the program's behaviour says they do.
#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>

namespace yomitor {

class ComponentError : public std::runtime_error {
  public:
    // Where the trouble lay. Data: in what was asked for or in the file
    // itself (no database, a missing table, a refused statement), or nothing
    // more is known. System: in the machine around it (a full disk, an I/O
    // error, a read-only file or folder, a lock another program holds), so
    // the same work may well succeed later on the very same file.
    enum class Cause { Data, System };

    explicit ComponentError(const std::string& message, Cause cause = Cause::Data)
        : std::runtime_error(message), cause_(cause) {}

    Cause WhereCaused() const { return cause_; }
    bool IsSystemFailure() const { return cause_ == Cause::System; }

  private:
    Cause cause_;
};

// The cause of a failed system call by its errno: a name that does not lead
// to what was asked for (missing, not a folder, a folder, a loop of links,
// taken already) lies in the request; everything else (no space, I/O,
// permissions, a read-only file system, no descriptors or memory left) in
// the system.
inline ComponentError::Cause CauseOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EEXIST:
        case EINVAL:
            return ComponentError::Cause::Data;
        default:
            return ComponentError::Cause::System;
    }
}

}  // namespace yomitor
