#pragma once
// RaisedError: runs a step and tells which RuntimeError it raised, as its number (0
// when it raised none), with the system's errno, or in place of the value it returns
// (minus the number, for steps whose values are never negative). ChildError is the
// same for a step run in a child process.

#include "platform/RuntimeError.h"

#include <QPair>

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

} // namespace platform::testing
