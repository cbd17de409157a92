#pragma once
// RuntimeError: what the platform throws where it raises a run-time error: the platform's
// error number, its usual description, and the errno of a failed system call, so that the
// caller can word the reason in the user's language.

#include <QString>
#include <exception>
#include <string>

namespace platform {

class RuntimeError : public std::exception {
public:
    enum Code : int {
        Overflow = 6,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        FileNotFound = 53,
        InputPastEndOfFile = 62,
        PathFileAccessError = 75,
        PathNotFound = 76,
        ObjectVariableNotSet = 91,
        PrinterError = 482,
    };

    explicit RuntimeError(int number, QString detail = QString(), int systemError = 0);

    int Number() const noexcept { return m_number; }
    // The errno of the system's failure; 0 when none.
    int SystemError() const noexcept { return m_systemError; }
    QString Detail() const { return m_detail; }
    // The platform's text for the number, followed by the detail when there is one.
    QString Description() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    int m_systemError;
    QString m_detail;
    std::string m_what;
};

} // namespace platform
