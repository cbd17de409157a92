#pragma once
// DeviceContext: the handle of a document being drawn, as Printer::hDC() gives it out: the
// painter of the open document and the device that receives it (a print job or a PDF file).
// A null handle (no open document) draws nothing.

class QPainter;
class QPagedPaintDevice;

namespace platform {

class DeviceContext {
public:
    DeviceContext() = default;
    DeviceContext(QPainter* painter, QPagedPaintDevice* printer) : m_painter(painter), m_printer(printer) {}

    QPainter* Painter() const { return m_painter; }
    QPagedPaintDevice* Device() const { return m_printer; }
    explicit operator bool() const { return m_painter && m_printer; }

private:
    QPainter* m_painter = nullptr;
    QPagedPaintDevice* m_printer = nullptr;
};

} // namespace platform
