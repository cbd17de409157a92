#pragma once
// RichTextBox: a rich-text pane worked through its selection, which the Sel* setters format
// (nothing selected: the text typed next at the caret). Positions count a line break as one
// character; texts read back use CR LF.

#include "platform/controls/DeviceContext.h"

#include <QString>
#include <QTextEdit>
#include <QtGlobal>

namespace platform {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    enum Alignment : int { rtfLeft = 0, rtfRight = 1, rtfCenter = 2 };

    explicit RichTextBox(QWidget* parent = nullptr);

    qreal SelFontSize() const;
    void setSelFontSize(qreal points);

    // Of the paragraph that holds the caret (or of every paragraph the selection touches).
    int SelAlignment() const;
    void setSelAlignment(int alignment);

    bool SelBold() const;
    void setSelBold(bool bold);

    QString SelText() const;
    // Inserts at the caret, replacing any selection.
    void setSelText(const QString& text);

    qint32 SelStart() const;
    // Moves the caret there, into view, and selects nothing; past the end means the end.
    void setSelStart(qint32 start);
    qint32 SelLength() const;
    // Selects that many characters from SelStart, at most up to the end.
    void setSelLength(qint32 length);

    // The whole document.
    QString Text() const;

    // Draws the selected text (none: the whole document) onto an open printer document, over as
    // many pages as it needs; raises PrinterError when the handle addresses no open document.
    void SelPrint(DeviceContext hDC) const;
};

} // namespace platform
