// SPDX-License-Identifier: GPL-3.0-or-later
// The clean-up of stale temporary files, over random folders of look-alikes: it removes
// its own stale temporaries and nothing else, and nothing in the folder can make it wait.
#include "data/filewrite.h"

#include "support/asnobody.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sys/file.h>
#include <sys/sysmacros.h>

using namespace corvane;
using namespace corvane::test;

namespace {

enum class Entry {
    OwnStale,       // the one kind that goes
    OwnLocked,      // a live writer holds it
    Fifo,           // opening it without O_NONBLOCK would wait for a writer
    Device,         // a character device (root only)
    LinkToOwn,      // a symbolic link named like ours, to a stale-looking file
    HardLinked,     // ours by name, but with a second link
    Foreign,        // another user's file (root only)
    Folder,
    LookAlike,      // a regular file of ours whose name is almost the pattern
};
constexpr int kEntryKinds = int(Entry::LookAlike) + 1;

const QByteArray kTarget = "out.csv";

QByteArray randomPart(std::mt19937 &rng, int length = kTempRandomLength)
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray out;
    for (int i = 0; i < length; ++i)
        out += digits[rng() % 36];
    return out;
}

QByteArray lookAlikeName(std::mt19937 &rng)
{
    const QByteArray exact = tempFileName(kTarget, randomPart(rng));
    switch (rng() % 8) {
    case 0: return tempFileName(kTarget, randomPart(rng, kTempRandomLength - 1));
    case 1: return tempFileName(kTarget, randomPart(rng, kTempRandomLength + 1));
    case 2: return tempFileName(kTarget, "ABCDEFGHIJKL");
    case 3: return exact + ".txt";
    case 4: return exact.mid(1);                          // no leading dot
    case 5: return tempFileName("out.csv2", randomPart(rng));
    case 6: return ".out.csv.corvane-tmp-notes.txt";       // a user's own file
    default: return tempFileName(kTarget, randomPart(rng, 11) + '-');
    }
}

struct Made
{
    Entry kind;
    ino_t inode;
};

bool makeEntry(const QByteArray &dir, const QByteArray &name, Entry kind, std::mt19937 &rng, std::vector<int> &locks)
{
    const QByteArray path = dir + '/' + name;
    const auto regular = [&](const QByteArray &p) {
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return -1;
        (void)!::write(fd, "half", 4);
        return fd;
    };
    switch (kind) {
    case Entry::OwnStale:
    case Entry::LookAlike: {
        const int fd = regular(path);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }
    case Entry::OwnLocked: {
        const int fd = regular(path);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            return false;
        locks.push_back(fd);
        return true;
    }
    case Entry::Fifo: return ::mkfifo(path.constData(), 0600) == 0;
    case Entry::Device: return ::geteuid() == 0 && ::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case Entry::LinkToOwn: {
        const QByteArray real = dir + "/real-" + randomPart(rng);
        const int fd = regular(real);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0 && ::symlink(real.constData(), path.constData()) == 0;
    }
    case Entry::HardLinked: {
        const int fd = regular(path);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0 && ::link(path.constData(), (dir + "/second-" + randomPart(rng)).constData()) == 0;
    }
    case Entry::Foreign: {
        const std::optional<Unprivileged> other = unprivilegedUser();
        if (::geteuid() != 0 || !other)
            return false;
        const int fd = regular(path);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0 && ::chown(path.constData(), other->uid, other->gid) == 0;
    }
    case Entry::Folder: return ::mkdir(path.constData(), 0700) == 0;
    }
    return false;
}

} // namespace

TEST(FileCleanup, RemovesOnlyItsOwnStaleTemporariesAndNeverWaits)
{
    std::mt19937 rng(20261213);
    int removedTotal = 0, keptTotal = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir tmp;
        const QByteArray dir = QFile::encodeName(tmp.path());
        std::map<QByteArray, Made> made;
        std::vector<int> locks;
        const int count = 1 + int(rng() % 14);
        for (int i = 0; i < count; ++i) {
            const auto kind = Entry(rng() % kEntryKinds);
            const QByteArray name = kind == Entry::LookAlike ? lookAlikeName(rng) : tempFileName(kTarget, randomPart(rng));
            if (made.count(name) || !makeEntry(dir, name, kind, rng, locks))
                continue;  // a kind this user cannot make (a device, another's file)
            struct stat st{};
            ASSERT_EQ(::lstat((dir + '/' + name).constData(), &st), 0);
            made[name] = {kind, st.st_ino};
        }
        // In a child with an alarm: a clean-up that waited would be killed, not hang the test.
        const std::optional<Unprivileged> self = Unprivileged{::geteuid(), ::getegid()};
        const std::optional<QByteArray> result = runUnprivileged(
            *self, [&] { return QByteArray::number(removeStaleTempFiles(dir, kTarget)); }, 10);
        ASSERT_TRUE(result.has_value()) << "the clean-up did not finish";
        for (int fd : locks)
            ::close(fd);

        int expectRemoved = 0;
        for (const auto &[name, m] : made) {
            struct stat st{};
            const bool present = ::lstat((dir + '/' + name).constData(), &st) == 0;
            if (m.kind == Entry::OwnStale) {
                ++expectRemoved;
                EXPECT_FALSE(present) << name.toStdString();
            } else {
                ++keptTotal;
                EXPECT_TRUE(present && st.st_ino == m.inode) << "removed " << name.toStdString() << " of kind " << int(m.kind);
            }
        }
        EXPECT_EQ(result->toInt(), expectRemoved);
        removedTotal += expectRemoved;
    }
    // The random folders did hold both kinds.
    EXPECT_GT(removedTotal, 0);
    EXPECT_GT(keptTotal, 0);
}
