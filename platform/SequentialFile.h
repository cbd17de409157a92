#pragma once
// Sequential text files, each opened and closed within one routine. InputFile reads
// lines of a regular file (or a link to one; anything else fails to open, and opening
// never waits): a line ends at CR LF, at a lone CR or at a lone LF, or at the end of
// the file; reading when nothing is left raises InputPastEndOfFile. OutputFile replaces
// the whole file: the old bytes stay exactly as they were until Close() has the new
// ones safely stored, and a failure on the way, or a file dropped unclosed, leaves the
// old file whole and no temporary file behind. The replacement keeps the old file's
// owner, group and mode; a file whose mode has no write bit is read-only for everyone.
// Bytes map one to one to characters (Latin-1). Failures raise RuntimeError
// (FileNotFound, PathNotFound, PathFileAccessError) with the system's reason as the
// detail and its errno as SystemError().

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

class CIntReader;

class InputFile {
public:
    explicit InputFile(const QString& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    QString LineInput();
    // Hands the next line to `reader` without holding it; stops as soon as the reader
    // has its outcome, leaving the rest of the line unread.
    void LineInput(CIntReader& reader);
    void Close();

private:
    // The next byte, or -1 at the end of the file.
    int NextByte();
    int PeekByte();
    void StartLine();

    QString m_path;
    int m_fd = -1;
    char m_buffer[4096];
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
};

class OutputFile {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // One numeric item that ends the line: a blank or "-", the digits, a blank, CR LF.
    void Print(qint16 number);
    void Close();

private:
    void Open(const QByteArray& native);
    void Write(const QByteArray& bytes);
    void OpenInPlace(int reason);
    void CloseReplacing();
    void CloseInPlace();
    void RemoveLeftovers();
    void Discard();
    void CloseFolder();
    [[noreturn]] void Fail(int error);

    int m_folder = -1;      // the file's folder: every step names the file relative to it
    QByteArray m_name;      // the file's name in that folder
    QByteArray m_temporary; // the new contents until Close(), empty when writing in place
    QByteArray m_pending;   // bytes for a rewrite in place, written at Close()
    int m_fd = -1;
};

// The text that Print gives a number, without the line break.
QString PrintedNumber(qint16 number);

} // namespace platform
