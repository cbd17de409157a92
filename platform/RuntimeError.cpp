#include "platform/RuntimeError.h"

namespace platform {

RuntimeError::RuntimeError(int number, QString detail, int systemError)
    : m_number(number), m_systemError(systemError), m_detail(std::move(detail))
{
    m_what = Description().toStdString();
}

QString RuntimeError::Description() const
{
    const QString text = StandardText(m_number);
    return m_detail.isEmpty() ? text : text + QStringLiteral(": ") + m_detail;
}

QString RuntimeError::StandardText(int number)
{
    switch (number) {
    case InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    case SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case FileNotFound: return QStringLiteral("File not found");
    case InputPastEndOfFile: return QStringLiteral("Input past end of file");
    case PathFileAccessError: return QStringLiteral("Path/File access error");
    case PathNotFound: return QStringLiteral("Path not found");
    case ObjectVariableNotSet: return QStringLiteral("Object variable not set");
    case PrinterError: return QStringLiteral("Printer error");
    case CancelError: return QStringLiteral("Cancel was selected");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace platform
