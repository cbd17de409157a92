#pragma once
// App: the running program as the platform describes it. Path() is the folder that
// holds the executable, without a trailing separator except at the root ("/").
// Tests point it at a folder of their own with SetPathForTesting, so nothing a test
// does ever lands beside a test binary; an empty folder returns to the real one.

#include <QString>

namespace platform {

class App {
public:
    static QString Path();

    static void SetPathForTesting(const QString& folder);
};

} // namespace platform
