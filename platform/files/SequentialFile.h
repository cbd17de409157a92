#pragma once
// Sequential text files, each opened and closed within one routine; failures raise
// RuntimeError with the system's reason as the detail and the failing step's errno.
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

#include <functional>

namespace platform {

// InputFile: reads lines of a regular file (or of a link to one; anything else fails to
// open, and opening never waits), each handed on a character at a time, never held.
class InputFile {
public:
    // Raises FileNotFound, PathNotFound (a folder on the way missing) or PathFileAccessError.
    explicit InputFile(const QString& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Hands the next line (ended by CR LF, a lone CR, a lone LF or the end of the file) to
    // `add` without holding it, stopping at the first character `add` answers false to (the
    // rest of the line then goes unread); raises InputPastEndOfFile when nothing is left.
    // Bytes are Latin-1 characters.
    void LineInput(const std::function<bool(QChar)>& add);
    void Close();

private:
    InputFile() = default;
    // The next byte, left unread, or -1 at the end of the file.
    int PeekByte();

    int m_fd = -1;
    char m_buffer[4096];
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
};

// OutputFile: replaces the whole file; the old bytes stay exactly as they were until
// Close() has the new ones safely stored.
class OutputFile {
public:
    // Raises PathNotFound or PathFileAccessError. Never writes through a symbolic link, nor
    // in a folder reached through one, nor in a folder that is not the effective user's own
    // or that others may write (EPERM; ELOOP for a link). A file whose mode has no write
    // bit is read-only for everyone, root included.
    explicit OutputFile(const QString& path);
    // The same for the file `name` in the folder open on `folder` (kept open by the caller,
    // which has walked to it): the folder is the one checked, whatever a path names by then.
    OutputFile(int folder, const QString& name);
    // Dropped unclosed, or after a failure, it leaves the old file whole and no temporary file.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // One numeric item that ends the line: a blank or "-", the digits, a blank, CR LF.
    void Print(qint16 number);
    // The replacement keeps the old file's owner, group and mode; when it cannot (another
    // user's file, a folder that takes no new file) the file is rewritten in place, the old
    // bytes put back on a failure. Removes what a killed write left, never a live one's file.
    void Close();

    // What Close() does after a write, alone: removes the temporaries that killed writes
    // left beside `path`, never a live one's, a link or a folder. Does nothing in a folder
    // a write would refuse (reached through a link, not the effective user's own, or open
    // to others), and nothing when the folder cannot be read; it raises nothing.
    static void RemoveLeftovers(const QString& path);
    // The same in `folder`, an open descriptor the caller keeps, beside its file `name`.
    static void RemoveLeftovers(int folder, const QString& name);

private:
    OutputFile() = default;
    void Name(const QByteArray& native);
    void OpenInFolder(const QByteArray& native); // m_name in m_folder, both set
    void OpenInPlace(int reason);
    void CloseReplacing();
    void CloseInPlace();
    void Discard();
    void Abandon(); // Discard(), and the folder closed
    [[noreturn]] void Fail(int error);

    int m_folder = -1;      // the file's folder: every step names the file relative to it
    QByteArray m_name;      // the file's name in that folder
    QByteArray m_temporary; // the new contents until Close(), empty when writing in place
    QByteArray m_pending;   // bytes for a rewrite in place, written at Close()
    int m_fd = -1;
};

} // namespace platform
