// SPDX-License-Identifier: GPL-3.0-or-later
// What corvane-cli does with the names and targets a careful user gives it: any name
// read and written as its bytes, no surprise overwrite, no input destroyed, no hang.
#include "data/filewrite.h"
#include "sim/synthetic.h"

#include "support/asnobody.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sys/stat.h>

using namespace corvane;
using namespace corvane::test;

namespace {

const QByteArray kCli = CORVANE_CLI_PATH;

QByteArray readBytes(const QByteArray &path)
{
    QFile f;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "<missing>";
    return f.readAll();
}

void writeBytes(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// A folder for one case that the unprivileged user owns (QTemporaryDir's own is 0700),
// removed by its bytes, as QTemporaryDir would miss names that are not UTF-8.
struct CaseFolder
{
    QTemporaryDir tmp;
    QByteArray path;
    explicit CaseFolder(const Unprivileged &user)
    {
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
        path = QFile::encodeName(tmp.path()) + "/case";
        ::mkdir(path.constData(), 0755);
        giveTo(path, user);
    }
    ~CaseFolder()
    {
        ::chmod(path.constData(), 0755);
        std::filesystem::remove_all(QFile::encodeName(tmp.path()).constData());
    }
    QByteArray operator/(const QByteArray &name) const { return path + '/' + name; }
};

} // namespace

// A GBK name from a Windows zip reads, and an -o in GBK writes exactly that name.
TEST(CliFileSafety, NamesThatAreNotUtf8AreReadAndWrittenAsTheirBytes)
{
    const std::optional<Unprivileged> user = unprivilegedUser();
    ASSERT_TRUE(user.has_value());
    CaseFolder dir(*user);
    const QByteArray data = demoData().file();
    writeBytes(dir / "plain.bin", data);
    writeBytes(dir / "\xb2\xe2\xca\xd4.bin", data);

    const ByteRun plain = runProgramBytes(kCli, {"table", dir / "plain.bin"}, dir.path);
    ASSERT_EQ(plain.status, 0) << plain.err.constData();
    const ByteRun gbk = runProgramBytes(kCli, {"table", dir / "\xb2\xe2\xca\xd4.bin", "-o", dir / "\xbd\xe1\xb9\xfb.csv"}, dir.path);
    EXPECT_EQ(gbk.status, 0) << gbk.err.constData();
    EXPECT_EQ(readBytes(dir / "\xbd\xe1\xb9\xfb.csv"), plain.out);
    EXPECT_EQ(readBytes(dir / "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.csv"), "<missing>") << "no substitute name";

    // A second GBK name that Qt's decoder would make the same stays a second file.
    const ByteRun other = runProgramBytes(kCli, {"list", dir / "plain.bin", "-o", dir / "\xb2\xe3\xca\xd5.csv"}, dir.path);
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(readBytes(dir / "\xbd\xe1\xb9\xfb.csv"), plain.out);

    // The file column and the messages show the name with its bytes marked.
    const ByteRun jip = runProgramBytes(kCli, {"jip", dir / "\xb2\xe2\xca\xd4.bin"}, dir.path);
    EXPECT_EQ(jip.status, 0);
    EXPECT_TRUE(jip.out.contains("\\xB2\\xE2\\xCA\\xD4.bin")) << jip.out.left(400).constData();
    const ByteRun missing = runProgramBytes(kCli, {"list", dir / "\xb2\xe3.bin"}, dir.path);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(QString::fromUtf8(missing.err),
              QStringLiteral("corvane-cli: %1/\\xB2\\xE3.bin: 文件无法打开\n").arg(QFile::decodeName(dir.path)));
}

namespace {

struct TargetCase
{
    const char *name;
    QList<QByteArray> args;  // IN and OUT stand for the data file and the target
    mode_t targetMode;       // 0: no target file before the run
    mode_t folderMode;
    int status;
    const char *message;     // stderr less "corvane-cli: ", PATH/IN for the full paths; "" when none
    bool targetReplaced;
};

const TargetCase kTargets[] = {
    {"write-protected -o kept", {"table", "IN", "-o", "OUT"}, 0444, 0755, 1,
     "文件 PATH 是写保护的，没有替换它（加 --force 可替换）", false},
    {"--force replaces it, mode kept", {"table", "IN", "-o", "OUT", "--force"}, 0444, 0755, 0, "", true},
    {"a writable -o is replaced", {"table", "IN", "-o", "OUT"}, 0640, 0755, 0, "", true},
    {"write-protected workbook kept", {"table", "IN", "-o", "OUT.xlsx"}, 0444, 0755, 1,
     "文件 PATH 是写保护的，没有替换它（加 --force 可替换）", false},
    {"write-protected stream kept (curves)", {"curves", "IN", "-o", "OUT"}, 0444, 0755, 1,
     "文件 PATH 是写保护的，没有替换它（加 --force 可替换）", false},
    // The picture is written by the chart's own save, which has no word of the command line.
    {"write-protected picture kept (plot --view)", {"plot", "IN", "--view", "vt", "-o", "OUT.png"}, 0444, 0755, 1,
     "文件 PATH 是写保护的，没有替换它", false},
    {"--force replaces a picture (plot --view)", {"plot", "IN", "--view", "vt", "-o", "OUT.png", "--force"}, 0444, 0755, 0,
     "", true},
    {"--force replaces a figure", {"plot", "IN", "-o", "OUT.svg", "--force"}, 0444, 0755, 0, "", true},
    {"read-only folder", {"table", "IN", "-o", "OUT"}, 0, 0555, 1, "无法写入文件 PATH：没有权限", false},
    {"no such folder", {"table", "IN", "-o", "none/OUT"}, 0, 0755, 1, "无法写入文件 PATH：文件夹不存在", false},
};

} // namespace

// Each case runs as an unprivileged user: root would pass every permission check.
TEST(CliFileSafety, TargetsTheUserMayNotWriteAreRefusedAndKept)
{
    const std::optional<Unprivileged> user = unprivilegedUser();
    ASSERT_TRUE(user.has_value()) << "no user nobody to run the permission cases as";
    for (const TargetCase &c : kTargets) {
        SCOPED_TRACE(c.name);
        CaseFolder dir(*user);
        const QByteArray in = dir / "data.bin";
        writeBytes(in, demoData().file());
        QByteArray target;
        QList<QByteArray> args;
        for (const QByteArray &a : c.args) {
            if (a == "IN")
                args << in;
            else if (a.startsWith("OUT") || a.startsWith("none/"))
                args << (target = dir / ("out-" + a));
            else
                args << a;
        }
        if (c.targetMode != 0) {
            writeBytes(target, "old");
            giveTo(target, *user);
            ::chmod(target.constData(), c.targetMode);
        }
        ::chmod(dir.path.constData(), c.folderMode);
        const ByteRun r = runProgramBytes(kCli, args, QFile::encodeName(dir.tmp.path()), user);
        ::chmod(dir.path.constData(), 0755);
        EXPECT_EQ(r.status, c.status) << r.err.constData();
        const QString expected = *c.message ? QStringLiteral("corvane-cli: %1\n").arg(QString::fromUtf8(c.message)) : QString();
        // Qt's own notes about the environment (QStandardPaths as nobody) are not ours.
        QByteArray ours;
        for (const QByteArray &line : r.err.split('\n'))
            if (line.startsWith("corvane-cli:"))
                ours += line + '\n';
        EXPECT_EQ(QString::fromUtf8(ours), QString(expected).replace(QStringLiteral("PATH"), QFile::decodeName(target)));
        if (c.targetMode != 0) {
            EXPECT_EQ(readBytes(target) != "old", c.targetReplaced);
            struct stat st{};
            ASSERT_EQ(::stat(target.constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.targetMode);
        }
    }
}

namespace {

struct SameFileCase
{
    const char *name;
    QList<QByteArray> args;  // A and B are two data files; ALIAS is a hard link to A, LINK a symbolic one
};

const SameFileCase kSameFile[] = {
    {"curves -o its input", {"curves", "A", "-o", "A"}},
    {"raw -o its input", {"raw", "A", "--format", "bin", "-o", "A"}},
    {"the input by a hard link", {"table", "A", "-o", "ALIAS"}},
    {"the input by a symbolic link", {"list", "A", "-o", "LINK"}},
    {"one of several inputs", {"jip", "A", "B", "-o", "B"}},
    {"even with --force", {"quench", "A", "-o", "A", "--force"}},
};

} // namespace

TEST(CliFileSafety, AnOutputThatIsAnInputIsRefusedBeforeWriting)
{
    const std::optional<Unprivileged> user = unprivilegedUser();
    ASSERT_TRUE(user.has_value());
    for (const SameFileCase &c : kSameFile) {
        SCOPED_TRACE(c.name);
        CaseFolder dir(*user);
        const QByteArray data = demoData().file();
        writeBytes(dir / "a.bin", data);
        writeBytes(dir / "b.bin", data);
        ASSERT_EQ(::link((dir / "a.bin").constData(), (dir / "alias.bin").constData()), 0);
        ASSERT_EQ(::symlink((dir / "a.bin").constData(), (dir / "link.bin").constData()), 0);
        QList<QByteArray> args;
        for (const QByteArray &a : c.args)
            args << (a == "A" ? dir / "a.bin" : a == "B" ? dir / "b.bin" : a == "ALIAS" ? dir / "alias.bin" : a == "LINK" ? dir / "link.bin" : a);
        const ByteRun r = runProgramBytes(kCli, args, QFile::encodeName(dir.tmp.path()));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("就是输入文件"))) << r.err.constData();
        EXPECT_EQ(readBytes(dir / "a.bin"), data);
        EXPECT_EQ(readBytes(dir / "b.bin"), data);
        struct stat st{};
        ASSERT_EQ(::lstat((dir / "link.bin").constData(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
}

// A FIFO named like a temporary file (anyone may make one in a shared folder) and names
// up to NAME_MAX: every write finishes.
TEST(CliFileSafety, TrapsAndLongNamesDoNotStopAWrite)
{
    const std::optional<Unprivileged> user = unprivilegedUser();
    ASSERT_TRUE(user.has_value());
    CaseFolder dir(*user);
    writeBytes(dir / "data.bin", demoData().file());
    const QByteArray trap = dir / tempFileName("out.csv", "abcdefghijkl");
    ASSERT_EQ(::mkfifo(trap.constData(), 0666), 0);
    const ByteRun r = runProgramBytes(kCli, {"table", dir / "data.bin", "-o", dir / "out.csv"}, dir.path, std::nullopt, 20);
    EXPECT_EQ(r.status, 0) << "killed after 20 s: the write waited on the FIFO";
    struct stat st{};
    EXPECT_TRUE(::lstat(trap.constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "the FIFO is not ours to remove";

    for (int length : {200, 229, 232, 240, 250, NAME_MAX}) {
        SCOPED_TRACE(length);
        const QByteArray out = dir / QByteArray(length, 'L');
        const ByteRun w = runProgramBytes(kCli, {"list", dir / "data.bin", "-o", out}, dir.path);
        EXPECT_EQ(w.status, 0) << w.err.constData();
        EXPECT_NE(readBytes(out), "<missing>");
    }
}
