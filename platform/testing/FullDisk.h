#pragma once
// FullDisk: the ways a write meets a disk that takes nothing more. InChildWithoutFileSpace
// runs a step in a forked child whose files may not grow (file-size limit 0, SIGXFSZ
// ignored, so every write fails with EFBIG), which needs no privilege; NoFileSpace does
// the same to this whole process while it lives, for steps that need the windows of the
// test itself, and must not outlive them. SmallDisk, for
// root, mounts a small tmpfs of its own that a test fills up or turns read-only; it is
// unmounted when the object goes.

#include "platform/testing/RaisedError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {

inline ChildError InChildWithoutFileSpace(const std::function<void()>& step)
{
    return FailureInChild(step, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        return ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    });
}

class NoFileSpace {
public:
    NoFileSpace()
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        if (::getrlimit(RLIMIT_FSIZE, &m_before) != 0)
            return;
        const rlimit none{0, m_before.rlim_max};
        m_ready = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NoFileSpace()
    {
        if (m_ready)
            ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    NoFileSpace(const NoFileSpace&) = delete;
    NoFileSpace& operator=(const NoFileSpace&) = delete;

    bool Ready() const { return m_ready; }

private:
    rlimit m_before {};
    void (*m_signal)(int) = SIG_DFL;
    bool m_ready = false;
};

class SmallDisk {
public:
    // Mounts a 64 KiB tmpfs; Ready() tells whether that worked (root only).
    SmallDisk()
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            "size=64k,mode=0755")
                    == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Ready() const { return m_mounted; }
    QString Path() const { return m_dir.path(); }

    // Fills every free block with a file of its own; true once a write is refused.
    bool Fill()
    {
        QFile filler(m_dir.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        for (int i = 0; i < 1000; ++i)
            if (filler.write(block) != block.size())
                return true;
        return false;
    }

    bool MakeReadOnly()
    {
        return ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                       nullptr)
               == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace platform::testing
