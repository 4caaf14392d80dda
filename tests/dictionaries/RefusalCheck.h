// The check the tests of users' dictionary readers share: a reader refuses
// a file with a ComponentError whose message names the file first and then
// the problem.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/ComponentError.h"

namespace yomitor::dictionaries::testing {

// The message of the ComponentError that read() raises, or "(accepted)".
inline std::string RefusalOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const ComponentError& error) {
        return error.what();
    }
    return "(accepted)";
}

// Expects read() to be refused with "<file>: ..." holding the problem; `what`
// names the case in a failure.
inline void ExpectRefusal(const std::function<void()>& read, const std::string& file,
                          const std::string& problem, const std::string& what) {
    const std::string message = RefusalOf(read);
    EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << what << ": " << message;
    EXPECT_NE(message.find(problem), std::string::npos) << what << ": " << message;
}

}  // namespace yomitor::dictionaries::testing
