// SPDX-License-Identifier: GPL-3.0-or-later
// The README promises to list every threshold of the drive report: each row of
// the report's own table appears there with its name and value as printed.
#include <gtest/gtest.h>

#include <string>

#include "platform/atomic_file.h"
#include "report/report_thresholds.h"

namespace kestrovin {
namespace {

TEST(ReportThresholds, TheReadmeListsEachWithItsValue) {
    std::string readme;
    ASSERT_TRUE(ReadWholeFile(std::string(KESTROVIN_SOURCE_DIR) + "/README.md", readme));
    for (const ReportThreshold& threshold : ReportThresholds(",")) {
        EXPECT_NE(readme.find("| " + threshold.name + " | " + threshold.value + " |"), std::string::npos)
            << threshold.name << ": " << threshold.value;
        EXPECT_FALSE(threshold.reason.empty() || threshold.source.empty()) << threshold.name;
    }
}

}  // namespace
}  // namespace kestrovin
