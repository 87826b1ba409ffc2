// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/language.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// An empty name, C, C.UTF-8, POSIX and every zh_ locale give Chinese; everything else gives
// English. Cy_GB shows that a name merely starting with C is not treated as the C locale.
TEST(Language, FollowsTheLocaleName)
{
    const struct
    {
        const char *name;
        Language expected;
    } cases[] = {
        {"", Language::Chinese},  // nothing chosen: the interface as designed
        {"C", Language::Chinese},
        {"C.UTF-8", Language::Chinese},
        {"POSIX", Language::Chinese},
        {"zh_CN.UTF-8", Language::Chinese},
        {"zh_TW.UTF-8", Language::Chinese},
        {"zh_CN.GBK", Language::Chinese},
        {"en_US.UTF-8", Language::English},
        {"en_GB", Language::English},
        {"de_DE.UTF-8", Language::English},
        {"fr_FR@euro", Language::English},
        {"Cy_GB", Language::English},  // starts with C but is a language
    };
    for (const auto &c : cases)
        EXPECT_EQ(languageForLocaleName(QString::fromLatin1(c.name)), c.expected) << c.name;
}

// The first of LC_ALL, LC_MESSAGES and LANG that is non-empty decides, so an empty value counts as
// unset. LC_ALL=C wins over an English LANG and yields Chinese.
TEST(Language, TheFirstSetOfLcAllLcMessagesLangDecides)
{
    const struct
    {
        const char *lcAll, *lcMessages, *lang;
        Language expected;
    } cases[] = {
        {"", "", "", Language::Chinese},
        {"", "", "en_US.UTF-8", Language::English},
        {"", "zh_CN.UTF-8", "en_US.UTF-8", Language::Chinese},
        {"C", "", "en_US.UTF-8", Language::Chinese},
        {"de_DE.UTF-8", "zh_CN.UTF-8", "C", Language::English},
    };
    // The caller's values are put back afterwards; a saved empty value is put back by unsetting
    // the variable.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    const char *vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const auto &c : cases) {
        const char *values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i)
            qputenv(vars[i], values[i]);
        EXPECT_EQ(systemLanguage(), c.expected) << c.lcAll << '|' << c.lcMessages << '|' << c.lang;
    }
    for (int i = 0; i < 3; ++i)
        saved[i].isEmpty() ? qunsetenv(vars[i]) : qputenv(vars[i], saved[i]);
}

// takeLanguageArgument removes --lang and its code, in either form, from the words and returns the
// language; with several, the last wins. An unknown, missing or empty code fills error.
TEST(Language, LangArgumentIsTakenOutOfTheWords)
{
    const struct
    {
        const char *name;
        QStringList args;
        std::optional<Language> expected;
        bool error;
        QStringList rest;
    } cases[] = {
        {"absent", {"file.bin"}, std::nullopt, false, {"file.bin"}},
        {"separate word", {"--lang", "en", "file.bin"}, Language::English, false, {"file.bin"}},
        {"with equals", {"file.bin", "--lang=zh"}, Language::Chinese, false, {"file.bin"}},
        {"the last one wins", {"--lang=zh", "--lang", "en"}, Language::English, false, {}},
        {"unknown code", {"--lang", "de"}, std::nullopt, true, {}},
        {"no code", {"--lang"}, std::nullopt, true, {}},
        {"empty code", {"--lang="}, std::nullopt, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args = c.args;
        QString error;
        EXPECT_EQ(takeLanguageArgument(args, error), c.expected);
        EXPECT_EQ(!error.isEmpty(), c.error);
        // The remaining words are only checked when parsing succeeded.
        if (!c.error) {
            EXPECT_EQ(args, c.rest);
        }
    }
}

// languageCode and languageFromCode are inverses for both languages, and a full locale name such
// as zh_CN is not accepted as a code.
TEST(Language, CodesRoundTrip)
{
    for (Language l : {Language::Chinese, Language::English})
        EXPECT_EQ(languageFromCode(languageCode(l)), l);
    EXPECT_EQ(languageFromCode(QStringLiteral("zh_CN")), std::nullopt);
}

} // namespace
} // namespace corvane
