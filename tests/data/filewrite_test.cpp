// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/filewrite.h"

#include "data/filename.h"
#include "data/messages.h"
#include "support/asnobody.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Returns the marker text "<missing>" when the file cannot be opened, so an absent file is told
// apart from an empty one when contents are compared.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed open stops only this helper, because a gtest assertion returns from the function it is
// in; the calling test carries on.
void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Matches any name that contains kTempFileTag, hidden ones included, so it is wider than
// isTempFileOf's exact form and catches every leftover temporary file of any write into the
// folder.
QStringList tempFilesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList({QStringLiteral("*") + QLatin1String(kTempFileTag) + QStringLiteral("*")},
                                      QDir::Files | QDir::Hidden);
}

// Uses lstat, so a symbolic link reports S_IFLNK rather than its target's type; a missing path
// gives 0, which equals none of the S_IF values compared against.
mode_t fileType(const QString &path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Turns fixed bytes into the writer callback that writeFile takes; it reports success only when a
// single device write accepted the whole array.
std::function<bool(QIODevice &)> writing(const QByteArray &bytes)
{
    return [bytes](QIODevice &dev) { return dev.write(bytes) == bytes.size(); };
}

} // namespace

// The old contents are longer than "new", so reading back exactly "new" shows that the file was
// replaced and not written over at its start; the mode 0640 set first must survive the
// replacement.
TEST(FileWrite, ReplacesARegularFileAndKeepsItsMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    writePlain(path, "old contents that are longer");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    // writeFileAtomically returns an empty string on success and the failure text otherwise.
    EXPECT_EQ(writeFileAtomically(path, QByteArrayView("new")), QString());
    EXPECT_EQ(readAll(path), QByteArray("new"));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A successful replace leaves no temporary sibling behind.
    EXPECT_TRUE(tempFilesIn(dir).isEmpty());
}

TEST(FileWrite, ALinkStaysALinkAndItsTargetIsReplaced)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.csv"));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    writePlain(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(writeFileAtomically(link, QByteArrayView("new")), QString());
    // The link path must still be a link (checked with lstat), while the new bytes land in the
    // file it points to.
    EXPECT_EQ(fileType(link), mode_t(S_IFLNK));
    EXPECT_EQ(readAll(target), QByteArray("new"));
}

// A device node or a FIFO must survive being named as the output.
TEST(FileWrite, SpecialFilesAreWrittenInPlace)
{
    EXPECT_EQ(writeFileAtomically(QStringLiteral("/dev/null"), QByteArrayView("discarded")), QString());
    // The node must still be a character device afterwards, so it was written and not swapped for
    // a regular file.
    EXPECT_EQ(fileType(QStringLiteral("/dev/null")), mode_t(S_IFCHR));

    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a FIFO for reading blocks until a writer opens it, so this thread waits for the
    // write below and then reads until the writer closes.
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            received = f.readAll();
    });
    const QByteArray sent(200000, 'x');  // more than a pipe holds at once
    // The write blocks until the reader drains the pipe, so it only completes when the FIFO is
    // written in place; the checks below show the FIFO is still there and no temporary file was
    // made.
    EXPECT_EQ(writeFileAtomically(fifo, QByteArrayView(sent)), QString());
    reader.join();
    EXPECT_EQ(received, sent);
    EXPECT_EQ(fileType(fifo), mode_t(S_IFIFO));
    EXPECT_TRUE(tempFilesIn(dir).isEmpty());
}

// A reader that stops early makes the write fail; the program goes on.
TEST(FileWrite, AFifoClosedByItsReaderFailsTheWrite)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reader takes one byte and closes its end, so the rest of the 4 MiB (4 << 20 = 4194304
    // bytes) has nowhere to go and the writer sees EPIPE.
    std::thread reader([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
        char c;
        (void)!::read(fd, &c, 1);
        ::close(fd);
    });
    const QByteArray sent(4 << 20, 'x');
    const QString error = writeFileAtomically(fifo, QByteArrayView(sent));
    reader.join();
    // The reason after the colon is the system's error text for EPIPE.
    EXPECT_EQ(error, QStringLiteral("无法写入文件 %1：Broken pipe").arg(fifo));
    EXPECT_EQ(fileType(fifo), mode_t(S_IFIFO));
}

struct FullDiskCase
{
    const char *name;
    // Bytes the fake write call lets through in total before every later call fails.
    qint64 acceptedBefore;  // bytes the disk takes before it is full
    // The errno value set once the room is used up.
    int error;
    // Expected text after the colon of the failure message.
    const char *reason;
};

TEST(FileWrite, AFullDiskIsNamedAndTheOldFileKept)
{
    const FullDiskCase cases[] = {
        {"short write, then ENOSPC", 1000, ENOSPC, "磁盘已满"},
        {"nothing written", 0, ENOSPC, "磁盘已满"},
        {"quota", 10, EDQUOT, "磁盘配额已用完"},
        {"input/output error", 10, EIO, "Input/output error"},
    };
    for (const FullDiskCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.csv"));
        writePlain(path, "the old file");
        qint64 room = c.acceptedBefore;
        // Each call passes on at most the remaining room. For 1000 bytes of room and 5000 to
        // write, the first call writes 1000 (a short write) and the next finds room 0 and fails
        // with c.error. With 0 room the very first call fails.
        const WriteCall fullDisk = [&](int fd, const void *data, size_t size) -> ssize_t {
            if (room == 0) {
                errno = c.error;
                return -1;
            }
            const size_t n = std::min<size_t>(size, size_t(room));
            room -= qint64(n);
            return ::write(fd, data, n);
        };
        WriteOptions options;
        options.writeCall = fullDisk;
        // writeFile returns a MaybeFailure, and failureText renders it as the message that
        // writeFileAtomically would return.
        const MaybeFailure f = writeFile(path, writing(QByteArray(5000, 'n')), options);
        const QString error = f ? failureText(*f) : QString();
        // ENOSPC and EDQUOT get their own reasons, while EIO falls back to the system's error
        // text.
        EXPECT_EQ(error, QStringLiteral("无法写入文件 %1：").arg(path) + QString::fromUtf8(c.reason));
        // Whatever went wrong, the old file is untouched and the partly written temporary file is
        // gone.
        EXPECT_EQ(readAll(path), QByteArray("the old file"));
        EXPECT_TRUE(tempFilesIn(dir).isEmpty());
    }
    // A real device that is always full.
    EXPECT_EQ(writeFileAtomically(QStringLiteral("/dev/full"), QByteArrayView("x")),
              QStringLiteral("无法写入文件 /dev/full：磁盘已满"));
}

// What a killed write leaves behind is removed by the next write of the same target;
// one that a live writer still holds, and those of other targets, are left alone.
TEST(FileWrite, StaleTemporaryFilesAreRemoved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // The random part is twelve lowercase letters and digits, the form that isTempFileOf accepts
    // in the next test, so this counts as a leftover of out.csv.
    const QString stale = dir.filePath(QStringLiteral(".out.csv") + QLatin1String(kTempFileTag) + QStringLiteral("k1ll3dk1ll3d"));
    const QString busy = dir.filePath(QStringLiteral(".out.csv") + QLatin1String(kTempFileTag) + QStringLiteral("w0rk1nw0rk1n"));
    // Same form but for other.csv, so writing out.csv must not remove it.
    const QString other = dir.filePath(QStringLiteral(".other.csv") + QLatin1String(kTempFileTag) + QStringLiteral("k1ll3dk1ll3d"));
    writePlain(stale, "half a file");
    writePlain(busy, "being written");
    writePlain(other, "half of another");
    const int held = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An exclusive flock on the busy file marks it as held by a live writer; cleanup must leave it
    // even though its name matches out.csv.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // The stale-file cleanup runs as part of this ordinary write of out.csv.
    EXPECT_EQ(writeFileAtomically(path, QByteArrayView("new")), QString());
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(busy));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(readAll(path), QByteArray("new"));
    ::close(held);

}

TEST(FileWrite, OnlyTheExactGeneratedNameIsATemporaryFile)
{
    // The accepted form is a dot, the target name, the tag and exactly twelve lowercase letters or
    // digits. The rejected ones have no random part, three characters, thirteen, capitals, other
    // text, no leading dot, or an extra suffix.
    const struct
    {
        const char *name;
        bool temp;
    } cases[] = {
        {".out.csv.corvane-tmp-abc123xyz789", true},
        {".out.csv.corvane-tmp-", false},
        {".out.csv.corvane-tmp-abc", false},
        {".out.csv.corvane-tmp-abc123xyz7890", false},
        {".out.csv.corvane-tmp-ABC123XYZ789", false},
        {".out.csv.corvane-tmp-notes.txt", false},
        {"out.csv.corvane-tmp-abc123xyz789", false},
        {".out.csv.corvane-tmp-abc123xyz789.txt", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isTempFileOf(QByteArrayView(c.name), "out.csv"), c.temp) << c.name;
}

// Names of every length up to NAME_MAX get a temporary name that fits beside them.
TEST(FileWrite, LongNamesAreWritten)
{
    QTemporaryDir dir;
    // From the names in the previous test, a temporary name adds a dot, the 13-byte tag and 12
    // random bytes to the target. With NAME_MAX 255 that leaves 229 bytes of name, so these
    // lengths straddle the point where the name part must be cut.
    for (int length : {1, 200, 228, 229, 230, 232, 240, 254, NAME_MAX}) {
        SCOPED_TRACE(length);
        const QByteArray name(length, 'n');
        // An all-'a' random part of the real length stands in for the generated one, so the size
        // check covers the worst case.
        const QByteArray temp = tempFileName(name, QByteArray(kTempRandomLength, 'a'));
        EXPECT_LE(temp.size(), NAME_MAX);
        // A shortened temporary name must still be recognised as belonging to its full-length
        // target, or stale-file cleanup would never find it.
        EXPECT_TRUE(isTempFileOf(QByteArrayView(temp), QByteArrayView(name)));
        const QString path = dir.filePath(QString::fromLatin1(name));
        // writeFile with a byte view returns std::nullopt on success.
        EXPECT_EQ(writeFile(path, QByteArrayView("x")), std::nullopt);
        EXPECT_EQ(readAll(path), QByteArray("x"));
    }
    // Two long names that share their first 229 bytes share a temporary prefix: the
    // random part keeps them apart, and neither cleans up the other's live file.
    EXPECT_EQ(tempFileName(QByteArray(240, 'a'), "r"), tempFileName(QByteArray(250, 'a'), "r"));
    // No temporary file is left after any of the long-name writes.
    EXPECT_TRUE(tempFilesIn(dir).isEmpty());
}

// A name that is not UTF-8 is written under exactly its bytes, and two such names are two files.
TEST(FileWrite, NamesAreBytes)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    // nameFromNative keeps bytes that are not UTF-8 in a QString that nativeName turns back into
    // the same bytes, so the two names stay distinct.
    const QString first = nameFromNative(root + "/\xb2\xe2.csv");
    const QString second = nameFromNative(root + "/\xb3\xe3.csv");
    EXPECT_EQ(writeFile(first, QByteArrayView("one")), std::nullopt);
    EXPECT_EQ(writeFile(second, QByteArrayView("two")), std::nullopt);
    // QFile::decodeName of the same bytes gives a different, lossy name; if the write had used it,
    // that file would exist.
    EXPECT_EQ(readAll(QFile::decodeName(root + "/\xb2\xe2.csv")), "<missing>") << "Qt's lossy name must not be the one used";
    QFile a, b;
    // The files are opened by their raw bytes and handed to QFile as descriptors, so no Qt name
    // conversion takes part; AutoCloseHandle makes QFile close them.
    const int fa = ::open((root + "/\xb2\xe2.csv").constData(), O_RDONLY), fb = ::open((root + "/\xb3\xe3.csv").constData(), O_RDONLY);
    ASSERT_TRUE(fa >= 0 && fb >= 0);
    ASSERT_TRUE(a.open(fa, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) && b.open(fb, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    EXPECT_EQ(a.readAll(), "one");
    EXPECT_EQ(b.readAll(), "two");
    // The missing folder's name holds a non-UTF-8 byte; the failure text shows it as \xB2, the way
    // displayName marks such bytes.
    const MaybeFailure f = writeFile(nameFromNative(root + "/no\xb2/x.csv"), QByteArrayView("x"));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(failureText(*f), QStringLiteral("无法写入文件 %1/no\\xB2/x.csv：文件夹不存在").arg(dir.path()));
    // QTemporaryDir removes by Qt's lossy names and would leave these behind.
    std::filesystem::remove_all(QFile::encodeName(dir.path()).constData());
}

namespace {

struct PermissionCase
{
    const char *name;
    // Mode set on the folder after it is given to the unprivileged user.
    mode_t folderMode;
    bool fileExists;
    mode_t fileMode;
    bool fileIsRoots;   // the existing file belongs to root (only when the tests run as root)
    // Sets WriteOptions::replaceProtected for the write.
    bool force;
    const char *expected;  // the failure text less the path, or "" when written
    const char *content;   // what the file holds afterwards
};

// Each case is run by an unprivileged user in a folder of its own.
const PermissionCase kPermissionCases[] = {
    {"write-protected file kept", 0755, true, 0444, false, false, "文件 PATH 是写保护的，没有替换它", "old"},
    {"write-protected file replaced with force, mode kept", 0755, true, 0444, false, true, "", "new"},
    {"another user's file kept in a folder open to all", 0777, true, 0644, true, false, "文件 PATH 是写保护的，没有替换它", "old"},
    {"writable file replaced", 0755, true, 0640, false, false, "", "new"},
    {"new file in a read-only folder", 0555, false, 0, false, false, "无法写入文件 PATH：没有权限", "<missing>"},
    {"writable file in a read-only folder kept", 0555, true, 0666, false, false, "无法写入文件 PATH：没有权限", "old"},
};

} // namespace

TEST(FileWrite, WhatTheUserMayNotWriteIsRefusedAndKept)
{
    // Every case is written as this user, so root's right to write anywhere does not hide a
    // refusal.
    const std::optional<Unprivileged> user = unprivilegedUser();
    ASSERT_TRUE(user.has_value()) << "no user nobody to run the permission cases as";
    for (const PermissionCase &c : kPermissionCases) {
        SCOPED_TRACE(c.name);
        // Only when the runner is root does the file left with the runner belong to a user other
        // than the writer.
        if (c.fileIsRoots && ::geteuid() != 0) {
            std::fprintf(stderr, "skipped '%s': needs root to make another user's file\n", c.name);
            continue;
        }
        QTemporaryDir tmp;
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);  // QTemporaryDir's 0700 keeps others out
        // A subfolder given to the user, so that its owner is the writer and only its mode decides
        // whether entries can be made in it.
        const QByteArray folder = QFile::encodeName(tmp.path()) + "/f";
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        const QByteArray file = folder + "/out.csv";
        if (c.fileExists) {
            writePlain(QFile::decodeName(file), "old");
            // The file goes to the writer too, unless the case needs it to stay the runner's
            // (root's).
            ASSERT_TRUE(c.fileIsRoots || giveTo(file, *user));
            ::chmod(file.constData(), c.fileMode);
        }
        ASSERT_TRUE(giveTo(folder, *user));
        ::chmod(folder.constData(), c.folderMode);

        // The closure returns the failure text as UTF-8, or empty bytes when the write succeeded.
        const std::optional<QByteArray> said = runUnprivileged(*user, [&] {
            WriteOptions options;
            options.replaceProtected = c.force;
            const MaybeFailure f = writeFile(QFile::decodeName(file), QByteArrayView("new"), options);
            return f ? failureText(*f).toUtf8() : QByteArray();
        });
        ASSERT_TRUE(said.has_value());
        // The PATH placeholder in the expected text is replaced with the file's path. In the last
        // case the file itself is writable but the folder is not, and the write is refused with
        // the old contents kept rather than done in place.
        EXPECT_EQ(QString::fromUtf8(*said), QString::fromUtf8(c.expected).replace(QStringLiteral("PATH"), QFile::decodeName(file)));
        EXPECT_EQ(readAll(QFile::decodeName(file)), QByteArray(c.content));
        struct stat st{};
        if (c.fileExists && ::stat(file.constData(), &st) == 0) {
            // This holds for the forced replacement of a 0444 file as well as for refusals.
            EXPECT_EQ(st.st_mode & 07777, c.fileMode) << "the mode is kept whether replaced or not";
        }
        ::chmod(folder.constData(), 0755);
    }
}

// Replaced by a user who may set them (root here), the owner and group stay; so does the mode.
TEST(FileWrite, ReplacingKeepsOwnerAndGroup)
{
    // Only root can give a file to another user and group, so the case has nothing to show
    // otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user and group";
    const std::optional<Unprivileged> user = unprivilegedUser();
    ASSERT_TRUE(user.has_value());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.csv"));
    writePlain(path, "old");
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chown(native.constData(), user->uid, user->gid), 0);
    // 02640 includes the set-group-ID bit, which the replacement must also keep.
    ASSERT_EQ(::chmod(native.constData(), 02640), 0);
    // The write is done as root, which may give the new file the old owner and group.
    EXPECT_EQ(writeFile(path, QByteArrayView("new")), std::nullopt);
    struct stat st{};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, user->uid);
    EXPECT_EQ(st.st_gid, user->gid);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(readAll(path), QByteArray("new"));
}

TEST(FileWrite, FailuresNameTheFile)
{
    QTemporaryDir dir;
    // A missing folder, the folder itself as the target, and a name one byte over NAME_MAX each
    // get their own reason.
    EXPECT_EQ(writeFileAtomically(dir.filePath(QStringLiteral("no/such/folder.csv")), QByteArrayView("x")),
              QStringLiteral("无法写入文件 %1：文件夹不存在").arg(dir.filePath(QStringLiteral("no/such/folder.csv"))));
    EXPECT_EQ(writeFileAtomically(dir.path(), QByteArrayView("x")),
              QStringLiteral("无法写入文件 %1：这是一个文件夹").arg(dir.path()));
    const QString tooLong = dir.filePath(QString(NAME_MAX + 1, QLatin1Char('n')));
    EXPECT_EQ(writeFileAtomically(tooLong, QByteArrayView("x")), QStringLiteral("无法写入文件 %1：文件名太长").arg(tooLong));
    const QString path = dir.filePath(QStringLiteral("kept.csv"));
    writePlain(path, "kept");
    // A writer callback that returns false after writing part of its data fails the whole write:
    // the old file stays and the temporary file is removed.
    EXPECT_FALSE(writeFileAtomically(path, [](QIODevice &dev) { dev.write("partial"); return false; }).isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("kept"));
    EXPECT_TRUE(tempFilesIn(dir).isEmpty());
}
