#include "platform/SequentialFile.h"

#include "platform/RuntimeError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// A missing file is an error only for input; output creates it.
[[noreturn]] void RaiseOpenFailure(const QString& path, const QString& reason, bool forInput)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw RuntimeError(RuntimeError::PathNotFound, reason);
    if (forInput && !info.exists() && !info.isSymLink())
        throw RuntimeError(RuntimeError::FileNotFound, reason);
    throw RuntimeError(RuntimeError::PathFileAccessError, reason);
}

} // namespace

InputFile::InputFile(const QString& path) : m_file(path)
{
    if (QFileInfo(path).isDir())
        throw RuntimeError(RuntimeError::PathFileAccessError, QStringLiteral("%1 is a directory").arg(path));
    if (!m_file.open(QIODevice::ReadOnly))
        RaiseOpenFailure(path, m_file.errorString(), true);
}

QString InputFile::LineInput()
{
    if (m_file.atEnd())
        throw RuntimeError(RuntimeError::InputPastEndOfFile);
    QByteArray line;
    char c = 0;
    while (m_file.getChar(&c)) {
        if (c == '\n')
            break;
        if (c == '\r') {
            char next = 0;
            if (m_file.peek(&next, 1) == 1 && next == '\n')
                m_file.skip(1);
            break;
        }
        line.append(c);
    }
    if (m_file.error() != QFileDevice::NoError)
        throw RuntimeError(RuntimeError::PathFileAccessError, m_file.errorString());
    return QString::fromLatin1(line);
}

void InputFile::Close()
{
    m_file.close();
}

OutputFile::OutputFile(const QString& path) : m_file(path)
{
    // No fallback to writing in place: a failed write must never leave a half file.
    m_file.setDirectWriteFallback(false);
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isDir() && !existing.isWritable())
        throw RuntimeError(RuntimeError::PathFileAccessError, QString::fromLocal8Bit(std::strerror(EACCES)));
    if (!m_file.open(QIODevice::WriteOnly))
        RaiseOpenFailure(path, m_file.errorString(), false);
}

QString PrintedNumber(qint16 number)
{
    const int value = number;
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(value < 0 ? -value : value)
           + QLatin1Char(' ');
}

void OutputFile::Print(qint16 number)
{
    Write(PrintedNumber(number).toLatin1() + "\r\n");
}

void OutputFile::Write(const QByteArray& bytes)
{
    if (m_file.write(bytes) != bytes.size()) {
        const QString reason = m_file.errorString();
        m_file.cancelWriting();
        throw RuntimeError(RuntimeError::PathFileAccessError, reason);
    }
}

void OutputFile::Close()
{
    if (!m_file.commit())
        throw RuntimeError(RuntimeError::PathFileAccessError, m_file.errorString());
}

} // namespace platform
