#pragma once
// Unprivileged: runs one test function of the current test binary again as the
// unprivileged user nobody/nogroup (65534), for cases that file permissions must
// decide and that root would pass through. The child is forked and executes this
// binary from a descriptor opened before privileges drop, so it works even when the
// binary lies in a folder that nobody may enter (a clone under /root). The child's
// test output goes to this process's output; the call reports whether it passed.
//
// Use it at the top of a test function:
//     if (platform::testing::RanAgainUnprivileged()) return;
// As root, that runs the function (this data row only) in the child and fails the
// test when the child fails; as an ordinary user it returns false and the function
// runs here.

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::testing {

constexpr uid_t NobodyId = 65534;

inline bool Privileged()
{
    return ::geteuid() == 0;
}

// Runs `function` (optionally "function:row") of this binary as nobody. Returns the
// child's exit status (0 = passed), or -1 with `why` set when it could not be run.
inline int RunUnprivileged(const QString& function, QString* why)
{
    // nobody has no home of its own; a scratch one (0700, its own) keeps the toolkit's
    // caches and runtime folder quiet.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillmark-nobody-XXXXXX"));
    if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), NobodyId, NobodyId) != 0) {
        *why = QStringLiteral("cannot prepare a home folder for nobody");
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
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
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
        *why = QStringLiteral("cannot drop to uid/gid 65534");
    else if (WEXITSTATUS(status) == 127)
        *why = QStringLiteral("cannot execute the test binary as nobody");
    return WEXITSTATUS(status);
}

} // namespace platform::testing

namespace platform::testing {

// As root: runs the current test function and data row again as nobody, fails the
// test when that run fails, and answers true (the caller then returns). Otherwise false.
inline bool RanAgainUnprivileged()
{
    if (!Privileged())
        return false;
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLocal8Bit(QTest::currentDataTag());
    QString why;
    const int status = RunUnprivileged(function, &why);
    if (status != 0)
        QTest::qFail(qPrintable(QStringLiteral("as nobody: %1 (exit %2)")
                                    .arg(why.isEmpty() ? QStringLiteral("the case failed") : why)
                                    .arg(status)),
                     __FILE__, __LINE__);
    return true;
}

} // namespace platform::testing
