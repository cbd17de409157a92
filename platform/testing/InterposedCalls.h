#pragma once
// InterposedCalls: the test binary's own fsync, fdatasync, rename, renameat, flock and openat,
// put in front of the C library's for the program's code and Qt's alike, so that a test
// can make a step of a write fail, wait, or change the disk just before it runs. Include
// it in one source of a test binary only. With no hook set, each is the C library's call.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace platform::testing {

// Run before the real call, with the descriptor being synced, or the two names of a
// rename (for renameat, relative to their folders), or the name openat opens (relative to
// its folder) and its flags. A hook answers 0 to go on with the real call, or the errno
// the call is to fail with instead.
inline std::function<int(int fd)> BeforeSync;
inline std::function<int(const char* from, const char* to)> BeforeRename;
inline std::function<int(int fd, int operation)> BeforeLock;
inline std::function<int(int folder, const char* name, int flags)> BeforeOpenAt;

// Sets a hook for the scope, and takes it away again.
template <typename Hook>
class ScopedHook {
public:
    ScopedHook(std::function<Hook>& slot, std::function<Hook> hook) : m_slot(slot) { m_slot = std::move(hook); }
    ~ScopedHook() { m_slot = nullptr; }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    std::function<Hook>& m_slot;
};

template <typename Function>
Function* Next(const char* name)
{
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

inline int Refused(int error)
{
    errno = error;
    return -1;
}

} // namespace platform::testing

extern "C" int fsync(int fd)
{
    using namespace platform::testing;
    if (BeforeSync)
        if (const int error = BeforeSync(fd))
            return Refused(error);
    static auto* const real = Next<int(int)>("fsync");
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    using namespace platform::testing;
    if (BeforeSync)
        if (const int error = BeforeSync(fd))
            return Refused(error);
    static auto* const real = Next<int(int)>("fdatasync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    using namespace platform::testing;
    if (BeforeRename)
        if (const int error = BeforeRename(from, to))
            return Refused(error);
    static auto* const real = Next<int(const char*, const char*)>("rename");
    return real(from, to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    using namespace platform::testing;
    if (BeforeRename)
        if (const int error = BeforeRename(from, to))
            return Refused(error);
    static auto* const real = Next<int(int, const char*, int, const char*)>("renameat");
    return real(fromFolder, from, toFolder, to);
}

extern "C" int flock(int fd, int operation) noexcept
{
    using namespace platform::testing;
    if (BeforeLock)
        if (const int error = BeforeLock(fd, operation))
            return Refused(error);
    static auto* const real = Next<int(int, int)>("flock");
    return real(fd, operation);
}

extern "C" int openat(int folder, const char* name, int flags, ...)
{
    using namespace platform::testing;
    // The mode is there only for a call that may make a file.
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (BeforeOpenAt)
        if (const int error = BeforeOpenAt(folder, name, flags))
            return Refused(error);
    static auto* const real = Next<int(int, const char*, int, ...)>("openat");
    return real(folder, name, flags, mode);
}
