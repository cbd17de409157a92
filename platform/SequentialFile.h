#pragma once
// Sequential text files, each opened and closed within one routine. InputFile reads
// lines: a line ends at CR LF, at a lone CR or at a lone LF, or at the end of the
// file; reading when nothing is left raises InputPastEndOfFile. OutputFile replaces
// the whole file atomically: the new contents take the name only at Close(), and a
// file dropped unclosed (an error on the way) leaves the old one whole and no
// temporary file behind. Bytes map one to one to characters (Latin-1). Failures
// raise RuntimeError (FileNotFound, PathNotFound, PathFileAccessError) with the
// system's reason as the detail.

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

namespace platform {

class InputFile {
public:
    explicit InputFile(const QString& path);

    QString LineInput();
    void Close();

private:
    QFile m_file;
};

class OutputFile {
public:
    explicit OutputFile(const QString& path);

    // One numeric item that ends the line: a blank or "-", the digits, a blank, CR LF.
    void Print(qint16 number);
    void Close();

private:
    void Write(const QByteArray& bytes);

    QSaveFile m_file;
};

// The text that Print gives a number, without the line break.
QString PrintedNumber(qint16 number);

} // namespace platform
