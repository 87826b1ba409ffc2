// SPDX-License-Identifier: GPL-3.0-or-later
// Names are bytes: any name goes in and comes back out as the same bytes, is shown
// with its undecodable bytes marked, and a name the file dialog mangled is found again.
#include "data/filename.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

using namespace corvane;

namespace {

struct NameCase
{
    const char *name;
    QByteArray bytes;
    const char *shown;  // UTF-8
};

const NameCase kNames[] = {
    {"ASCII", "out.csv", "out.csv"},
    {"Chinese in UTF-8", "测试.bin", "测试.bin"},
    {"GBK (a Windows zip)", "\xb2\xe2\xca\xd4.bin", "\\xB2\\xE2\\xCA\\xD4.bin"},
    {"UTF-8 and GBK mixed", "a测\xb2\xe2", "a测\\xB2\\xE2"},
    {"four-byte character", "\xf0\x9f\x8c\xbf", "\xf0\x9f\x8c\xbf"},
    {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
    {"encoded surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    {"cut sequence at the end", "ab\xe6\xb5", "ab\\xE6\\xB5"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"private-use character", "\xee\xb2\xb2", "\xee\xb2\xb2"},
};

} // namespace

TEST(FileName, EveryNameRoundTripsAndIsShownMarked)
{
    for (const NameCase &c : kNames) {
        SCOPED_TRACE(c.name);
        const QString held = nameFromNative(c.bytes);
        EXPECT_EQ(nativeName(held), c.bytes);
        EXPECT_EQ(displayName(held), QString::fromUtf8(c.shown));
    }
    // Two names that Qt's decoder would make one stay two.
    EXPECT_NE(nameFromNative("\xb2.csv"), nameFromNative("\xb3.csv"));
    EXPECT_EQ(displayPath(QStringLiteral("/a/./b/../c.csv")), QStringLiteral("/a/c.csv"));
    EXPECT_TRUE(displayPath(QStringLiteral("c.csv")).startsWith(QLatin1Char('/')));

    // The programs' command lines: every word after the program's name, byte for byte.
    const char *argv[] = {"corvane", "--lang", "\xd3\xf1\xc3\xd7.bin"};
    const QStringList words = namesFromArguments(3, argv);
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0], QStringLiteral("--lang"));
    EXPECT_EQ(nativeName(words[1]), QByteArray("\xd3\xf1\xc3\xd7.bin"));
}

// The dialog hands back U+FFFD where the disk has GBK bytes.
TEST(FileName, TheDialogsNameIsFoundOnTheDisk)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const auto touch = [&](const QByteArray &rel) {
        const int fd = ::open((root + '/' + rel).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    };
    ASSERT_EQ(::mkdir((root + "/\xc4\xbf\xc2\xbc").constData(), 0755), 0);  // a GBK folder
    touch("\xc4\xbf\xc2\xbc/\xb2\xe2\xca\xd4.bin");
    touch("\xb1.csv");
    touch("\xb2.csv");  // looks the same in the dialog as the one above

    const auto lossy = [&](const QByteArray &rel) { return QFile::decodeName(root + '/' + rel); };
    const std::optional<QString> found = recoverDialogName(lossy("\xc4\xbf\xc2\xbc/\xb2\xe2\xca\xd4.bin"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(nativeName(*found), root + "/\xc4\xbf\xc2\xbc/\xb2\xe2\xca\xd4.bin");

    EXPECT_FALSE(recoverDialogName(lossy("\xb1.csv")).has_value()) << "two files look alike: neither is guessed";

    // A new name typed in a GBK folder keeps what was typed.
    const std::optional<QString> typed = recoverDialogName(lossy("\xc4\xbf\xc2\xbc/new.csv"));
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(nativeName(*typed), root + "/\xc4\xbf\xc2\xbc/new.csv");
    EXPECT_EQ(recoverDialogName(QStringLiteral("/plain/name.csv")), QStringLiteral("/plain/name.csv"));
    // QTemporaryDir removes by Qt's lossy names and would leave these behind.
    std::filesystem::remove_all(QFile::encodeName(dir.path()).constData());
}
