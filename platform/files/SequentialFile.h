#pragma once
// Sequential text files, each opened and closed within one routine. InputFile reads
// lines of a regular file (or a link to one; anything else fails to open, and opening
// never waits): a line ends at CR LF, at a lone CR or at a lone LF, or at the end of
// the file; reading when nothing is left raises InputPastEndOfFile. OutputFile replaces
// the whole file: the old bytes stay exactly as they were until Close() has the new
// ones safely stored, and a failure on the way, or a file dropped unclosed, leaves the
// old file whole and no temporary file behind; what a killed write left is removed by
// the next Close(), what a live one holds never. It never writes through a symbolic
// link, nor in a folder whose own name is a link, nor in a folder that is not the
// effective user's own or that others may write (group- or world-writable without the
// sticky bit). The replacement keeps the old file's owner, group and mode; a file whose
// mode has no write bit is read-only for everyone. Bytes map one to one to characters
// (Latin-1). Failures raise RuntimeError (FileNotFound, PathNotFound,
// PathFileAccessError) with the system's reason as the detail and the failing step's
// errno as SystemError(): ELOOP for a link, EPERM for a folder refused.
//
// OutputFile is not built on QSaveFile, which in Qt 6.4 falls short of it three ways:
// commit() drops the result of its sync, so a file not safely stored still replaces the
// old one; over a file that exists by then it links its unnamed temporary under a name of
// its own ("lang.dat.AbCdEf") before the rename, so a write killed between the two leaves
// a file that no sweep can tell from a user's ("lang.dat.backup"), and a first write is
// no safer, since another instance may make the file while it runs; and its direct-write
// fallback empties the file before writing, so a failure after that cannot put the old
// bytes back.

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
