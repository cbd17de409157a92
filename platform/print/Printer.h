#pragma once
// Printer: the program's one system printer object, System(). Its QPrinter is the one
// the Print dialog edits, so the printer or PDF file picked there receives what is
// printed next. Print() opens a document (one print job, as many pages as drawn) when
// none is open; hDC() addresses that document; EndDoc() finishes it and hands it to
// the printer. A printer that cannot start or finish a document, or a PDF file that did
// not reach the disk whole, raises PrinterError with the reason as an errno (ENODEV: no
// printer; ENOSPC, EFBIG, EACCES...: the file's; ECONNREFUSED: the print server took no
// job; EIO: the printer's, unexplained).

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

    // The device behind the object: what the Print dialog edits and documents go to.
    QPrinter& Device();

    // Prints an empty line: opens the document if none is open, and leaves no mark.
    void Print();
    // The open document, or a null handle when none is open.
    DeviceContext hDC();
    // Finishes the open document and sends it to the printer; without one, does nothing.
    void EndDoc();

    bool DocumentOpen() const { return m_painter.isActive(); }

private:
    Printer();

    std::unique_ptr<QPrinter> m_device;
    QPainter m_painter;
};

} // namespace platform
