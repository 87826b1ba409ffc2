// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/grouping.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(Grouping, NameStems)
{
    // The cases show a trailing run of digits being dropped, along with one separator (-, space or
    // _) before it. A name is kept whole when nothing would remain ("0001", "-01") or when it has
    // no trailing digits ("CK-").
    const struct
    {
        const char *name, *stem;
    } cases[] = {
        {"CK01", "CK"},       {"CK-02", "CK"},     {"CK 3", "CK"},         {"玉米0001", "玉米"},
        {"T2_1", "T2"},       {"A-1-2", "A-1"},    {"CK", "CK"},           {"CK-", "CK-"},
        {"0001", "0001"},     {"-01", "-01"},      {"ARABID01", "ARABID"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nameStem(QString::fromUtf8(c.name)), QString::fromUtf8(c.stem)) << c.name;
}

TEST(Grouping, DefaultControl)
{
    const struct
    {
        // The control is the one group named exactly CK, 对照 or control, in any letter case. If
        // there are two such groups, or a group name only begins with one of these, there is no
        // default.
        const char *name;
        std::vector<QString> groups;
        std::optional<size_t> control;
    } cases[] = {
        {"CK", {"T1", "CK"}, 1},
        {"对照", {"对照", "处理"}, 0},
        {"any case", {"T1", "Control"}, 1},
        {"none", {"T1", "T2"}, std::nullopt},
        {"two candidates", {"CK", "control"}, std::nullopt},
        {"a name that only starts so", {"CK1", "controls"}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(defaultControl(c.groups), c.control) << c.name;
}
