// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/filewrite.h"

#include "data/filename.h"
#include "data/logging.h"
#include "data/messages.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

QString writeFailureText(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("messages", "无法写入文件 %1：%2").arg(displayPath(path), reason);
}

namespace {

Failure writeFailure(const QString &path, int error)
{
    return Failure{FailureCode::WriteFailed, path, error < 0 ? 0 : error, {}};
}

// An unbuffered device over a file descriptor that keeps the errno of the first failure
// and retries short writes, as write(2) may stop early without an error.
class DescriptorDevice : public QIODevice
{
public:
    DescriptorDevice(int fd, const WriteCall &writeCall) : m_fd(fd), m_write(writeCall)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int error() const { return m_error; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failed)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = m_write(m_fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // write(2) returning 0 for a non-empty request means no room either.
                m_error = n < 0 ? errno : ENOSPC;
                m_failed = true;
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd;
    const WriteCall &m_write;
    int m_error = 0;
    bool m_failed = false;
};

// Runs `produce` on the descriptor; 0 on success, else the errno to report (-1: the
// producer gave up without a system error).
int produceInto(int fd, const Producer &produce, const WriteCall &writeCall)
{
    DescriptorDevice device(fd, writeCall);
    const bool ok = produce(device);
    if (device.failed())
        return device.error();
    return ok ? 0 : -1;
}

// The target's name cut so that "." + name + tag + random part fits within NAME_MAX.
QByteArrayView tempStem(QByteArrayView targetName)
{
    constexpr qsizetype room = NAME_MAX - 1 - qsizetype(sizeof(kTempFileTag) - 1) - kTempRandomLength;
    return targetName.first(std::min(targetName.size(), room));
}

QByteArray randomPart()
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray out(kTempRandomLength, '0');
    for (char &c : out)
        c = digits[QRandomGenerator::global()->bounded(36)];
    return out;
}

// Creates and locks a fresh temporary file beside the target; -1 with errno set on failure.
int createTempFile(const QByteArray &dir, QByteArrayView targetName, QByteArray &tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = dir + '/' + tempFileName(targetName, randomPart());
        // 0666 less the umask: the same permissions a new file gets from a plain write.
        const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        ::flock(fd, LOCK_EX);
        // Another run's clean-up may have taken the name between open and lock.
        struct stat byName{}, byFd{};
        if (::lstat(tempPath.constData(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && byName.st_ino == byFd.st_ino
            && byName.st_dev == byFd.st_dev)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The replacement takes the existing file's group (where this user may give it that
// group; root keeps the owner too) and then its mode, as chown clears set-id bits.
void keepOwnershipAndMode(int fd, const struct stat &target)
{
    if (::fchown(fd, target.st_uid, target.st_gid) != 0 && ::fchown(fd, uid_t(-1), target.st_gid) != 0)
        qCDebug(lcData) << "group not kept:" << std::strerror(errno);
    ::fchmod(fd, target.st_mode & 07777);
}

// A FIFO whose reader went away raises SIGPIPE, which would end the program: while a
// stream is written the signal is held back, so the write fails with EPIPE instead,
// and one that the write raised is taken away again.
class SigpipeHeldBack
{
public:
    SigpipeHeldBack()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~SigpipeHeldBack()
    {
        if (!m_wasPending) {
            const timespec none{};
            while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    SigpipeHeldBack(const SigpipeHeldBack &) = delete;
    SigpipeHeldBack &operator=(const SigpipeHeldBack &) = delete;

private:
    sigset_t m_pipe{}, m_old{};
    bool m_wasPending = false;
};

MaybeFailure writeInPlace(const QString &path, const QByteArray &target, const Producer &produce, const WriteCall &writeCall)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return writeFailure(path, errno);
    int error = 0;
    {
        const SigpipeHeldBack held;
        error = produceInto(fd, produce, writeCall);
    }
    ::close(fd);
    if (error != 0)
        return writeFailure(path, error);
    return std::nullopt;
}

void syncFolder(const QByteArray &dir)
{
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

ssize_t plainWrite(int fd, const void *data, size_t size)
{
    return ::write(fd, data, size);
}

} // namespace

QByteArray tempFileName(QByteArrayView targetName, QByteArrayView randomPart)
{
    QByteArray name;
    name.reserve(NAME_MAX);
    name += '.';
    name += tempStem(targetName);
    name += kTempFileTag;
    name += randomPart;
    return name;
}

bool isTempFileOf(QByteArrayView fileName, QByteArrayView targetName)
{
    const QByteArray prefix = tempFileName(targetName, {});
    if (fileName.size() != prefix.size() + kTempRandomLength || !fileName.startsWith(prefix))
        return false;
    const QByteArrayView random = fileName.sliced(prefix.size());
    return std::all_of(random.begin(), random.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

bool isTempFileOf(const QString &fileName, const QString &targetName)
{
    return isTempFileOf(QByteArrayView(nativeName(fileName)), QByteArrayView(nativeName(targetName)));
}

int removeStaleTempFiles(const QByteArray &dir, QByteArrayView targetName)
{
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR *d = ::fdopendir(::dup(dirFd));
    if (!d) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (const dirent *e = ::readdir(d)) {
        const QByteArrayView name(e->d_name);
        if (!isTempFileOf(name, targetName))
            continue;
        // O_NONBLOCK: a FIFO or a device under this name must not hold the write up;
        // O_NOFOLLOW: a link is never one of ours.
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat byFd{}, byName{};
        const bool ours = ::fstat(fd, &byFd) == 0 && S_ISREG(byFd.st_mode) && byFd.st_uid == ::geteuid()
                          && byFd.st_nlink == 1;
        // Unlocked means no live writer holds it; the name must still be the file checked.
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, e->d_name, &byName, AT_SYMLINK_NOFOLLOW) == 0
            && byName.st_ino == byFd.st_ino && byName.st_dev == byFd.st_dev && ::unlinkat(dirFd, e->d_name, 0) == 0) {
            ++removed;
            qCDebug(lcData) << "removed a stale temporary file" << displayName(nameFromNative(name));
        }
        ::close(fd);
    }
    ::closedir(d);
    ::close(dirFd);
    return removed;
}

MaybeFailure writeFile(const QString &path, const Producer &produce, const WriteOptions &options)
{
    const WriteCall &writeCall = options.writeCall ? options.writeCall : WriteCall(plainWrite);
    QByteArray target = nativeName(path);
    if (target.isEmpty())
        return writeFailure(path, ENOENT);
    // A link is followed: the file it names is the one replaced, and the link stays.
    struct stat link{};
    if (::lstat(target.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char *real = ::realpath(target.constData(), nullptr)) {
            target = real;
            ::free(real);
        }
    }

    struct stat existing{};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return writeFailure(path, EISDIR);
    if (exists && !S_ISREG(existing.st_mode))
        return writeInPlace(path, target, produce, writeCall);
    // The folder's permission would let the rename replace a file the user may not write;
    // a shell's > refuses it, and so does this unless told otherwise.
    if (exists && !options.replaceProtected && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        if (errno != EACCES)
            return writeFailure(path, errno);
        qCDebug(lcData) << "kept write-protected" << displayName(path);
        return Failure{FailureCode::WriteProtected, path, EACCES, {}};
    }

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    removeStaleTempFiles(dir, name);

    QByteArray tempPath;
    const int fd = createTempFile(dir, name, tempPath);
    if (fd < 0)
        return writeFailure(path, errno);
    if (exists)
        keepOwnershipAndMode(fd, existing);

    int error = produceInto(fd, produce, writeCall);
    // On the disk before it takes the target's name, so a crash leaves old or new, never a hole.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (error == 0 && !options.createOnly && ::rename(tempPath.constData(), target.constData()) != 0)
        error = errno;
    // A hard link takes the name only if nobody has it, atomically; the temporary name then goes.
    if (error == 0 && options.createOnly && ::link(tempPath.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0 || options.createOnly)
        ::unlink(tempPath.constData());
    ::close(fd);
    if (error != 0)
        return writeFailure(path, error);
    syncFolder(dir);
    qCDebug(lcData) << "wrote" << displayName(path);
    return std::nullopt;
}

MaybeFailure writeFile(const QString &path, QByteArrayView bytes, const WriteOptions &options)
{
    return writeFile(
        path, [bytes](QIODevice &dev) { return dev.write(bytes.data(), bytes.size()) == bytes.size(); }, options);
}

QString writeFileAtomically(const QString &path, const Producer &produce)
{
    const MaybeFailure f = writeFile(path, produce);
    return f ? failureText(*f) : QString();
}

QString writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    const MaybeFailure f = writeFile(path, bytes);
    return f ? failureText(*f) : QString();
}

QString writeNewFileAtomically(const QString &path, QByteArrayView bytes, bool *existed)
{
    if (existed)
        *existed = false;
    struct stat there{};
    const QByteArray native = nativeName(path);
    if (::lstat(native.constData(), &there) == 0) {
        if (existed)
            *existed = true;
        return failureText(writeFailure(path, EEXIST));
    }
    WriteOptions options;
    options.createOnly = true;
    const MaybeFailure f = writeFile(path, bytes, options);
    if (existed && f)
        *existed = ::lstat(native.constData(), &there) == 0;
    return f ? failureText(*f) : QString();
}

} // namespace corvane
