#include "platform/Printer.h"

#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QPrinter>

namespace platform {

namespace {

Printer* g_system = nullptr;

// The printer dies with the application object, while the print plugins still exist.
void ReleaseSystemPrinter()
{
    delete g_system;
    g_system = nullptr;
}

} // namespace

Printer& Printer::System()
{
    // Made on first use: reaching the print system costs time that start-up need not spend.
    if (!g_system) {
        g_system = new Printer;
        qAddPostRoutine(ReleaseSystemPrinter);
    }
    return *g_system;
}

Printer::Printer() : m_device(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

Printer::~Printer()
{
    // A document still open at exit is abandoned rather than half sent.
    if (m_painter.isActive()) {
        m_device->abort();
        m_painter.end();
    }
}

QPrinter& Printer::Device()
{
    return *m_device;
}

void Printer::Print()
{
    if (m_painter.isActive())
        return;
    // Without a printer Qt falls back on a PDF file; with no file named either, there
    // is nowhere to print, and QPainter would complain on the console.
    if (!m_device->isValid()
        || (m_device->outputFormat() == QPrinter::PdfFormat && m_device->outputFileName().isEmpty()))
        throw RuntimeError(RuntimeError::PrinterError, QStringLiteral("no printer"));
    if (!m_painter.begin(m_device.get()))
        throw RuntimeError(RuntimeError::PrinterError, QStringLiteral("the document cannot be started"));
}

DeviceContext Printer::hDC()
{
    if (!m_painter.isActive())
        return DeviceContext();
    return DeviceContext(&m_painter, m_device.get());
}

void Printer::EndDoc()
{
    if (!m_painter.isActive())
        return;
    if (!m_painter.end())
        throw RuntimeError(RuntimeError::PrinterError, QStringLiteral("the document cannot be finished"));
}

} // namespace platform
