// SPDX-License-Identifier: GPL-3.0-or-later
// Kept uploads: where they go, that they are never overwritten nor stored twice, and
// what happens where the folder cannot be written.
#include "data/filewrite.h"
#include "data/keptuploads.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::readFile;

namespace {

const QDateTime kAt(QDate(2026, 12, 13), QTime(4, 5, 1));

// Restores an environment variable when the test is done with it.
struct EnvRestore
{
    QByteArray name, value;
    bool was;
    explicit EnvRestore(const char *n) : name(n), value(qgetenv(n)), was(qEnvironmentVariableIsSet(n)) {}
    ~EnvRestore() { was ? qputenv(name.constData(), value) : qunsetenv(name.constData()); }
};

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(KeptUploads, FolderFollowsXdgDataHome)
{
    EnvRestore restore("XDG_DATA_HOME");
    const QString home = QDir::homePath() + QStringLiteral("/.local/share/corvane/uploads");
    const struct
    {
        const char *name;
        const char *value;  // nullptr: unset
        QString folder;
    } cases[] = {
        {"set", "/srv/data", QStringLiteral("/srv/data/corvane/uploads")},
        {"trailing slash", "/srv/data/", QStringLiteral("/srv/data/corvane/uploads")},
        {"unset", nullptr, home},
        {"empty", "", home},
        // The XDG rules ignore a relative path.
        {"relative", "data", home},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.value ? qputenv("XDG_DATA_HOME", c.value) : qunsetenv("XDG_DATA_HOME");
        EXPECT_EQ(keptUploadsFolder(), c.folder);
    }
    EXPECT_EQ(keptUploadName(kAt), QStringLiteral("2026-12-13_040501.bin"));
}

TEST(KeptUploads, KeepsEachUploadOnceAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a/b/uploads"));  // created on the way

    const KeepResult first = keepUpload(folder, "first upload", kAt);
    ASSERT_EQ(first.outcome, KeepResult::Outcome::Kept) << first.reason.toStdString();
    EXPECT_EQ(first.path, folder + QStringLiteral("/2026-12-13_040501.bin"));
    EXPECT_EQ(readFile(first.path), QByteArray("first upload"));

    // The same bytes at another time: the copy already kept is named, nothing is written.
    const KeepResult same = keepUpload(folder, "first upload", kAt.addDays(1));
    EXPECT_EQ(same.outcome, KeepResult::Outcome::AlreadyKept);
    EXPECT_EQ(same.path, first.path);

    // Other bytes in the same second: beside it, the first untouched.
    const KeepResult other = keepUpload(folder, "other upload", kAt);
    ASSERT_EQ(other.outcome, KeepResult::Outcome::Kept);
    EXPECT_EQ(other.path, folder + QStringLiteral("/2026-12-13_040501_2.bin"));
    EXPECT_EQ(readFile(first.path), QByteArray("first upload"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(KeptUploads, NewFileWriteNeverReplaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.bin"));
    writeBytes(path, "old");
    bool existed = false;
    EXPECT_FALSE(writeNewFileAtomically(path, "new", &existed).isEmpty());
    EXPECT_TRUE(existed);
    EXPECT_EQ(readFile(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("x.bin")})
        << "no temporary file left behind";
}

// CI runs as root, which any folder lets in: the case runs as nobody in a folder it may
// read but not write.
TEST(KeptUploads, AFolderThatCannotBeWrittenFailsWithAReason)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("uploads"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                ::_exit(3);
        }
        const KeepResult r = keepUpload(folder, "an upload", kAt);
        const QByteArray reason = r.reason.toUtf8();
        (void)!::write(pipeFds[1], reason.constData(), size_t(reason.size()));
        ::_exit(r.outcome == KeepResult::Outcome::Failed ? 0 : 1);
    }
    ::close(pipeFds[1]);
    QByteArray reason;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
        reason.append(buf, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the keep must fail";
    EXPECT_TRUE(QString::fromUtf8(reason).contains(QStringLiteral("2026-12-13_040501.bin"))) << reason.toStdString();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
