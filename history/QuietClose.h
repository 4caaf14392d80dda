// Closing a connection or recordset on a way out where a failure to close
// would change nothing the caller does next.
#pragma once

#include "files/ComponentError.h"

namespace yomitor::history {

// Closes the connection or recordset; an error of the component is ignored.
template <typename Closable>
void CloseQuietly(Closable& closable) {
    try {
        closable.Close();
    } catch (const ComponentError&) {
    }
}

}  // namespace yomitor::history
