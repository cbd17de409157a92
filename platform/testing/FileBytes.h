#pragma once
// FileBytes: a file's exact bytes, for tests that must show a file kept or replaced
// whole, and a folder's entries with hidden ones, so a temporary file left behind shows.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace platform::testing {

inline const QByteArray Missing = "<missing>";

// The file's bytes, Missing when there is no such file.
inline QByteArray Bytes(const QString& path)
{
    if (!QFileInfo::exists(path))
        return Missing;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace platform::testing
