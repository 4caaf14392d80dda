// Every dictionary reader given an input of many openers and no closer (a
// '<' with no '>', a "◆" with no example after it, a '(' or a quote never
// closed) takes time in proportion to the input: doubling the input at most
// 2.5 times the time, measured in the same run. A search from each opener
// to the end of the text would make it four times.
#include <gtest/gtest.h>

#include <algorithm>

#include "ReaderGrowthCases.h"
#include "tests/support/TimeGrowth.h"

namespace yomitor::dictionaries {
namespace {

using support::TempFolder;

TEST(ReaderGrowth, ManyOpenersWithoutACloserTakeLinearTime) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator makes a linear reader's time grow with its
    // memory in steps; the plain build's run measures the growth.
    GTEST_SKIP() << "timing growth is measured in the build without sanitizers";
#endif
    TempFolder folder;
    for (const testing::ReaderGrowthCase& c : testing::ReaderGrowthCases(folder)) {
        // Two doublings, so that one step across a cache's size cannot pass
        // for the growth; a search from each opener to the end makes both
        // four times.
        const double first = support::DoublingRatio(c.make, c.read, 100000);
        const double second = support::DoublingRatio(c.make, c.read, 200000);
        EXPECT_LE(std::min(first, second), support::kLinearDoublingLimit)
            << c.reader << ": doubling 100,000 openers took " << first
            << " times as long, doubling 200,000 " << second << " times";
    }
}

}  // namespace
}  // namespace yomitor::dictionaries
