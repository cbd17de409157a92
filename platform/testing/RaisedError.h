#pragma once
// RaisedError: runs a step and tells which RuntimeError it raised, as its number (0
// when it raised none), with the system's errno, or in place of the value it returns
// (minus the number, for steps whose values are never negative). ChildError is the
// same for a step run in a child process.

#include "platform/RuntimeError.h"

#include <QPair>

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace platform::testing {

struct ChildError {
    int number = -1; // the RuntimeError's number, 0 when the step raised none, -1 when the child died
    int systemError = -1;
    bool operator==(const ChildError& o) const { return number == o.number && systemError == o.systemError; }
};

// The error number and errno that `step` raises, {0, 0} when it raises none.
template <typename Step>
QPair<int, int> FailureOf(Step&& step)
{
    try {
        step();
    } catch (const platform::RuntimeError& e) {
        return {e.Number(), e.SystemError()};
    }
    return {0, 0};
}

// The error number that `step` raises, 0 when it raises none.
template <typename Step>
int ErrorOf(Step&& step)
{
    return FailureOf(std::forward<Step>(step)).first;
}

// The value `step` returns, or minus the error number it raises.
template <typename Step>
int ValueOrError(Step&& step)
{
    int value = 0;
    const int number = ErrorOf([&] { value = int(step()); });
    return number != 0 ? -number : value;
}

// The error `step` raises in a forked child, after `setup` there (which answers whether
// the child may go on); number -1 when the child could not run it or died.
inline ChildError FailureInChild(const std::function<void()>& step,
                                 const std::function<bool()>& setup = [] { return true; })
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::close(channel[0]);
        int result[2] = {-1, -1};
        if (setup()) {
            const QPair<int, int> failure = FailureOf(step);
            result[0] = failure.first;
            result[1] = failure.second;
        }
        const ssize_t sent = ::write(channel[1], result, sizeof result);
        ::_exit(sent == sizeof result ? 0 : 1);
    }
    ::close(channel[1]);
    int result[2] = {-1, -1};
    const bool got = ::read(channel[0], result, sizeof result) == sizeof result;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got)
        return {};
    return {result[0], result[1]};
}

} // namespace platform::testing
