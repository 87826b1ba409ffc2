// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Permission tests: root may write any file, so a case that depends on file modes runs
// in a forked child that has dropped to the user nobody. Run as an ordinary user, the
// child simply keeps that user.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {

struct Unprivileged
{
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user the child becomes: nobody/nogroup under root, else the current user.
inline std::optional<Unprivileged> unprivilegedUser()
{
    if (::geteuid() != 0)
        return Unprivileged{::geteuid(), ::getegid()};
    const passwd *pw = ::getpwnam("nobody");
    if (!pw)
        return std::nullopt;
    const group *gr = ::getgrnam("nogroup");
    return Unprivileged{pw->pw_uid, gr ? gr->gr_gid : pw->pw_gid};
}

inline bool dropTo(const Unprivileged &u)
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(u.gid) == 0 && ::setuid(u.uid) == 0;
}

// Gives a folder (made by root) to the unprivileged user.
inline bool giveTo(const QByteArray &path, const Unprivileged &u)
{
    return ::geteuid() != 0 || ::chown(path.constData(), u.uid, u.gid) == 0;
}

// Runs `body` in a child as the unprivileged user and returns the bytes it hands back,
// or nullopt when the child could not drop its privileges or did not finish in time.
inline std::optional<QByteArray> runUnprivileged(const Unprivileged &u, const std::function<QByteArray()> &body,
                                                 int seconds = 30)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(unsigned(seconds));
        if (!dropTo(u))
            ::_exit(3);
        const QByteArray out = body();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                ::_exit(4);
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            got.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return got;
}

struct ByteRun
{
    int status = -1;  // -1: killed (e.g. it hung past the time allowed)
    QByteArray out, err;
};

// Runs a program with arguments given as bytes (QProcess would re-encode them), as
// `user` when given, with stdout and stderr collected through files in `scratch`.
inline ByteRun runProgramBytes(const QByteArray &program, const QList<QByteArray> &args, const QByteArray &scratch,
                               const std::optional<Unprivileged> &user = std::nullopt, int seconds = 60)
{
    const QByteArray outPath = scratch + "/.stdout", errPath = scratch + "/.stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(unsigned(seconds));
        const int o = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int e = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(126);
        if (user && !dropTo(*user))
            ::_exit(126);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.constData()));
        for (const QByteArray &a : args)
            argv.push_back(const_cast<char *>(a.constData()));
        argv.push_back(nullptr);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ByteRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto slurp = [](const QByteArray &path) {
        QByteArray all;
        const int fd = ::open(path.constData(), O_RDONLY);
        char buf[4096];
        ssize_t n;
        while (fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0)
            all.append(buf, n);
        if (fd >= 0)
            ::close(fd);
        ::unlink(path.constData());
        return all;
    };
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    return r;
}

} // namespace corvane::test
