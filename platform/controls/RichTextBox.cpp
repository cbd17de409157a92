#include "platform/controls/RichTextBox.h"

#include "platform/RuntimeError.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>

namespace platform {

namespace {

// Qt marks a line break with U+2029 in a selection and with LF in the whole text.
QString WithCrLf(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void RequireNotNegative(qint32 value)
{
    if (value < 0)
        throw RuntimeError(RuntimeError::InvalidProcedureCall);
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {}

qreal RichTextBox::SelFontSize() const
{
    const QTextCharFormat format = textCursor().charFormat();
    return format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                          : document()->defaultFont().pointSizeF();
}

void RichTextBox::setSelFontSize(qreal points)
{
    if (points <= 0)
        throw RuntimeError(RuntimeError::InvalidProcedureCall);
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeCurrentCharFormat(format);
}

int RichTextBox::SelAlignment() const
{
    const Qt::Alignment horizontal = textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return rtfCenter;
    if (horizontal & Qt::AlignRight)
        return rtfRight;
    return rtfLeft;
}

void RichTextBox::setSelAlignment(int alignment)
{
    switch (alignment) {
    case rtfLeft: setAlignment(Qt::AlignLeft); break;
    case rtfRight: setAlignment(Qt::AlignRight); break;
    case rtfCenter: setAlignment(Qt::AlignHCenter); break;
    default: throw RuntimeError(RuntimeError::InvalidProcedureCall);
    }
}

bool RichTextBox::SelBold() const
{
    return textCursor().charFormat().fontWeight() > QFont::Medium;
}

void RichTextBox::setSelBold(bool bold)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeCurrentCharFormat(format);
}

QString RichTextBox::SelText() const
{
    return WithCrLf(textCursor().selectedText());
}

void RichTextBox::setSelText(const QString& text)
{
    QTextCursor cursor = textCursor();
    const QTextCharFormat run = cursor.charFormat();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int first = cursor.blockNumber();
    cursor.insertText(text, run);
    const int last = cursor.blockNumber();

    // Qt draws an empty line in the format of the break that began it; here it is as
    // tall as the run whose break ends it, as a paragraph mark carries its own format.
    // The breaks keep the formats they were inserted with.
    // The height goes as a share of the line the block would have, so it holds on the
    // screen and at the printer's resolution alike.
    const auto lineOf = [this](const QTextCharFormat& format) {
        return QFontMetricsF(format.font().resolve(document()->defaultFont())).lineSpacing();
    };
    const qreal runLine = lineOf(run);
    for (QTextBlock block = document()->findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
         block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        const bool endedHere = block.blockNumber() < last;
        if (block.length() == 1 && endedHere)
            format.setLineHeight(100 * runLine / lineOf(block.charFormat()), QTextBlockFormat::ProportionalHeight);
        else if (block.length() > 1 && format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            format.setLineHeight(100, QTextBlockFormat::SingleHeight); // text now sizes the line
        else
            continue;
        QTextCursor(block).setBlockFormat(format);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

qint32 RichTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

void RichTextBox::setSelStart(qint32 start)
{
    RequireNotNegative(start);
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMin(start, qint32(document()->characterCount() - 1)));
    setTextCursor(cursor);
    // Qt stops scrolling once the caret shows, a margin short of the top of the document.
    if (cursor.blockNumber() == 0)
        verticalScrollBar()->setValue(0);
}

qint32 RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::setSelLength(qint32 length)
{
    RequireNotNegative(length);
    QTextCursor cursor = textCursor();
    const qint32 start = cursor.selectionStart();
    const qint32 end = qint32(document()->characterCount() - 1);
    cursor.setPosition(start);
    cursor.setPosition(qint32(qMin<qint64>(qint64(start) + length, end)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString RichTextBox::Text() const
{
    return WithCrLf(document()->toPlainText());
}

void RichTextBox::SelPrint(DeviceContext hDC) const
{
    if (!hDC || !hDC.Painter()->isActive())
        throw RuntimeError(RuntimeError::PrinterError, QStringLiteral("no open document"));
    QPainter& painter = *hDC.Painter();
    QPagedPaintDevice& printer = *hDC.Device();

    // A copy laid out for the printer: the pane keeps its own layout, text and selection.
    const QTextCursor cursor = textCursor();
    std::unique_ptr<QTextDocument> copy;
    if (cursor.hasSelection()) {
        copy = std::make_unique<QTextDocument>();
        copy->setDefaultFont(document()->defaultFont());
        QTextCursor(copy.get()).insertFragment(cursor.selection());
        // A paragraph selected only in part keeps its own alignment, as the pane shows it.
        QTextBlock source = document()->findBlock(cursor.selectionStart());
        for (QTextBlock target = copy->begin(); target.isValid() && source.isValid();
             target = target.next(), source = source.next())
            QTextCursor(target).setBlockFormat(source.blockFormat());
    } else {
        copy.reset(document()->clone());
    }
    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    layout->setPaintDevice(&printer);

    const QSizeF page = printer.pageLayout().paintRectPixels(printer.logicalDpiX()).size();
    copy->setPageSize(page);

    QAbstractTextDocumentLayout::PaintContext context;
    // Paper is white whatever the desktop theme: text without a colour of its own is black.
    context.palette.setColor(QPalette::Text, Qt::black);
    const int pages = copy->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage())
            throw RuntimeError(RuntimeError::PrinterError, QStringLiteral("no new page"));
        painter.save();
        painter.translate(0, -i * page.height());
        context.clip = QRectF(0, i * page.height(), page.width(), page.height());
        painter.setClipRect(context.clip);
        layout->draw(&painter, context);
        painter.restore();
    }
}

} // namespace platform
