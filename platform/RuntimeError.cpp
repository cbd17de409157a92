/*
 * Turns an error number and an optional detail into the text that the exception carries. The
 * constructor composes it once through Description(), which takes the usual wording from
 * StandardText().
 */
#include "platform/RuntimeError.h"

namespace platform {

namespace {

QString StandardText(int number)
{
    switch (number) {
    case RuntimeError::Overflow: return QStringLiteral("Overflow");
    case RuntimeError::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case RuntimeError::TypeMismatch: return QStringLiteral("Type mismatch");
    case RuntimeError::FileNotFound: return QStringLiteral("File not found");
    case RuntimeError::InputPastEndOfFile: return QStringLiteral("Input past end of file");
    case RuntimeError::PathFileAccessError: return QStringLiteral("Path/File access error");
    case RuntimeError::PathNotFound: return QStringLiteral("Path not found");
    case RuntimeError::ObjectVariableNotSet: return QStringLiteral("Object variable not set");
    case RuntimeError::PrinterError: return QStringLiteral("Printer error");
    // Numbers without a case of their own end here, so a description is never empty.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace

RuntimeError::RuntimeError(int number, QString detail, int systemError)
    : m_number(number), m_systemError(systemError), m_detail(std::move(detail))
{
    // what() is noexcept and returns a pointer into m_what, so the text is made here, once the
    // members it reads are set.
    m_what = Description().toStdString();
}

QString RuntimeError::Description() const
{
    const QString text = StandardText(m_number);
    // PrinterError with the detail "no printer" gives "Printer error: no printer".
    return m_detail.isEmpty() ? text : text + QStringLiteral(": ") + m_detail;
}

} // namespace platform
