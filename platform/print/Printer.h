#pragma once
// Printer: facts of the print system that Qt does not report. Qt's print support waits on the
// print server without bound, drops the server's answer to a job, and says neither why a PDF
// file could not be opened nor that its writes failed; these report it, as an errno.

#include <QString>

#include <sys/types.h>

namespace platform::Printer {

// Raises PrinterError (ETIMEDOUT) when a print server is set up and does not answer
// within a few seconds; meanwhile the windows are drawn, and input waits. A machine
// without a server passes at once. Call it once the application object is made.
void CheckServer();

// Whether the print server refused this thread's last request (a queue that takes no jobs,
// a queue that is gone, a job rejected), with the server's own words.
bool PrintServerRefused(QString* words);

// Why a file cannot be opened for writing, as an errno (EIO when it can).
int WhyFileCannotBeOpened(const QString& path);
// 0 when a PDF file was written to its end mark; else why not, as an errno.
int WhyPdfIsIncomplete(const QString& path);

// What identifies a file on its disk, to tell it from another that took its name since.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
    bool operator==(const FileId& o) const { return exists && o.exists && device == o.device && inode == o.inode; }
};
FileId IdOf(const QString& path);

} // namespace platform::Printer
