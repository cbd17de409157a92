#pragma once
// Unprivileged: runs one test function of the current test binary again as the
// unprivileged user nobody/nogroup (65534), or another uid, for cases that file
// permissions must decide and that root would pass through. The child is forked and
// executes this binary from a descriptor opened before privileges drop, so it works
// even when the binary lies in a folder that nobody may enter (a clone under /root).
// The child's test output goes to this process's output; the call reports whether it
// passed.
//
// Use it at the top of a test function:
//     if (platform::testing::RanAgainUnprivileged()) return;
// As root, that runs the function (this data row only) in the child and fails the
// test when the child fails; as an ordinary user it returns false and the function
// runs here.
//
// InChildAs runs one step instead, in a forked child as a given user, after root has
// laid out a tree for it with owners of its choosing; FailureAs tells which error the
// step raised there. For root itself the child gets a private, empty home in place of
// root's real one, so a step that falls back on root's home cannot touch it.

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/testing/RaisedError.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::testing {

constexpr uid_t NobodyId = 65534;
// A second unprivileged user, one that has no entry in the password database.
constexpr uid_t SomeoneId = 4242;

inline bool Privileged()
{
    return ::geteuid() == 0;
}

// Runs `function` (optionally "function:row") of this binary as `uid` (and the group of
// the same number). Returns the child's exit status (0 = passed), or -1 with `why` set
// when it could not be run.
inline int RunUnprivileged(const QString& function, QString* why, uid_t uid = NobodyId)
{
    // nobody has no home of its own; a scratch one (0700, its own) keeps the toolkit's
    // caches and runtime folder quiet.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillmark-nobody-XXXXXX"));
    if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), uid, uid) != 0) {
        *why = QStringLiteral("cannot prepare a home folder for uid %1").arg(uid);
        return -1;
    }

    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray name = function.toLocal8Bit();
    QList<QByteArray> environment;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("HOME=") && !entry.startsWith("XDG_RUNTIME_DIR=")
            && !entry.startsWith("XDG_CACHE_HOME=") && !entry.startsWith("XDG_CONFIG_HOME="))
            environment.append(entry);
    }
    environment.append("HOME=" + QFile::encodeName(home.path()));
    environment.append("XDG_RUNTIME_DIR=" + QFile::encodeName(home.path()));
    std::vector<char*> envp;
    for (QByteArray& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray arg0 = self;
    QByteArray arg1 = name;
    QByteArray silent = "-silent";
    char* argv[] = {arg0.data(), silent.data(), arg1.data(), nullptr};

    // Opened while root may still enter every folder on the way to the binary.
    const int binary = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (binary < 0) {
        *why = QStringLiteral("cannot open the test binary");
        return -1;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(binary);
        *why = QStringLiteral("fork failed");
        return -1;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here to the exec.
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
        if (::setuid(0) == 0) // must not be able to climb back
            ::_exit(126);
        ::fexecve(binary, argv, envp.data());
        ::_exit(127);
    }
    ::close(binary);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            *why = QStringLiteral("waitpid failed");
            return -1;
        }
    }
    if (!WIFEXITED(status)) {
        *why = QStringLiteral("the unprivileged run died with signal %1").arg(WTERMSIG(status));
        return -1;
    }
    if (WEXITSTATUS(status) == 126)
        *why = QStringLiteral("cannot drop to uid/gid %1").arg(uid);
    else if (WEXITSTATUS(status) == 127)
        *why = QStringLiteral("cannot execute the test binary as uid %1").arg(uid);
    return WEXITSTATUS(status);
}

// As root: runs `step` in a forked child as `uid` (group the same number, no other
// groups) and answers the bytes it returns, or nothing, with `why` set, when the child
// could not become that user or died. Root's child keeps root but sees a fresh private
// folder in place of root's home from the password database.
inline std::optional<QByteArray> InChildAs(uid_t uid, const std::function<QByteArray()>& step, QString* why)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        *why = QStringLiteral("pipe failed");
        return std::nullopt;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        *why = QStringLiteral("fork failed");
        return std::nullopt;
    }
    if (child == 0) {
        ::close(channel[0]);
        if (uid == 0) {
            const passwd* root = ::getpwuid(0);
            if (!root || ::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", root->pw_dir, "tmpfs", 0, "mode=0700") != 0)
                ::_exit(126);
        } else if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0 || ::setuid(0) == 0) {
            ::_exit(126);
        }
        const QByteArray result = step();
        const char* bytes = result.constData();
        qsizetype left = result.size();
        while (left > 0) {
            const ssize_t sent = ::write(channel[1], bytes, size_t(left));
            if (sent <= 0)
                ::_exit(1);
            bytes += sent;
            left -= sent;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray result;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.append(buffer, got);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = WIFEXITED(status) && WEXITSTATUS(status) == 126
                   ? QStringLiteral("cannot become uid %1").arg(uid)
                   : QStringLiteral("the step as uid %1 died").arg(uid);
        return std::nullopt;
    }
    return result;
}

// The error `step` raises as `uid` (see InChildAs); number -1 when it could not run.
inline ChildError FailureAs(uid_t uid, const std::function<void()>& step, QString* why)
{
    const std::optional<QByteArray> result = InChildAs(
        uid,
        [&] {
            const QPair<int, int> failure = FailureOf(step);
            return QByteArray::number(failure.first) + ' ' + QByteArray::number(failure.second);
        },
        why);
    const QList<QByteArray> parts = result ? result->split(' ') : QList<QByteArray>();
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), parts[1].toInt()};
}

} // namespace platform::testing

namespace platform::testing {

// As root: runs the current test function and data row again as `uid` (nobody unless
// said), fails the test when that run fails, and answers true (the caller then
// returns). Otherwise false.
inline bool RanAgainUnprivileged(uid_t uid = NobodyId)
{
    if (!Privileged())
        return false;
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLocal8Bit(QTest::currentDataTag());
    QString why;
    const int status = RunUnprivileged(function, &why, uid);
    if (status != 0)
        QTest::qFail(qPrintable(QStringLiteral("as uid %1: %2 (exit %3)")
                                    .arg(uid)
                                    .arg(why.isEmpty() ? QStringLiteral("the case failed") : why)
                                    .arg(status)),
                     __FILE__, __LINE__);
    return true;
}

} // namespace platform::testing
