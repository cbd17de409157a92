#pragma once
// Printer: the program's one system printer, System(): the settings the Print dialog edits,
// and one document (one print job) at a time on a device of its own, so a failed document
// leaves nothing behind for the next. No call waits more than a few seconds on the server.

#include "platform/controls/DeviceContext.h"

#include <QPainter>

#include <memory>

class QPrinter;

namespace platform {

class Printer {
public:
    static Printer& System();

    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    ~Printer();

    // The settings documents are printed with: what the Print dialog edits.
    QPrinter& Device();

    // Prints an empty line: opens the document if none is open, and leaves no mark.
    // Failures here and in EndDoc() raise PrinterError with the reason as an errno (ENODEV:
    // no printer; ENOSPC, EFBIG, EACCES...: the file's, and the unfinished file is removed;
    // ECONNREFUSED: the print server took no job; ETIMEDOUT: it did not answer in time;
    // EIO: the printer's, unexplained) and the print server's own words as the detail.
    void Print();
    // The open document, or a null handle when none is open.
    DeviceContext hDC();
    // Finishes the open document and sends it to the printer; without one, does nothing.
    void EndDoc();

    bool DocumentOpen() const;

    // Raises PrinterError (ETIMEDOUT) when a print server is set up and does not answer
    // within a few seconds; meanwhile the windows are drawn, and input waits. A machine
    // without a server passes at once.
    static void CheckServer();

private:
    Printer();

    struct Document;
    void Abandon();

    std::unique_ptr<QPrinter> m_device;
    std::unique_ptr<Document> m_document;
};

} // namespace platform
