#pragma once
// DeviceContext: the handle of a document that is being drawn, as Printer::hDC()
// gives it out. It addresses the painter of the open document and the printer that
// receives it; a null handle (no open document) addresses nothing and draws nothing.

class QPainter;
class QPrinter;

namespace platform {

class DeviceContext {
public:
    DeviceContext() = default;
    DeviceContext(QPainter* painter, QPrinter* printer) : m_painter(painter), m_printer(printer) {}

    QPainter* Painter() const { return m_painter; }
    QPrinter* Device() const { return m_printer; }
    explicit operator bool() const { return m_painter && m_printer; }

private:
    QPainter* m_painter = nullptr;
    QPrinter* m_printer = nullptr;
};

} // namespace platform
