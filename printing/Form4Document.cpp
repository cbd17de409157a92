// The composition of the preview's document from the catalogue.
#include "printing/Form4.h"

#include "catalogue/Module1.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace Module1;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Inserts at the caret in the caret's format with `size` and `weight`, and leaves the caret after it.
void Inserer(QTextEdit* box, const QString& text, qreal size, QFont::Weight weight)
{
    QTextCursor cursor = box->textCursor();
    QTextCharFormat run = cursor.charFormat();
    run.setFontPointSize(size);
    run.setFontWeight(weight);
    cursor.beginEditBlock();
    const int first = cursor.blockNumber();
    cursor.insertText(text, run);
    const int last = cursor.blockNumber();

    // Qt draws an empty line in the format of the break that began it; here it is as
    // tall as the run whose break ends it, as a paragraph mark carries its own format.
    // The height goes as a share of the line the block would have, so it holds on the
    // screen and at the printer's resolution alike.
    QTextDocument* document = box->document();
    const auto lineOf = [document](const QTextCharFormat& format) {
        return QFontMetricsF(format.font().resolve(document->defaultFont())).lineSpacing();
    };
    const qreal runLine = lineOf(run);
    for (QTextBlock block = document->findBlockByNumber(first); block.isValid() && block.blockNumber() < last;
         block = block.next()) {
        if (block.length() != 1)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(100 * runLine / lineOf(block.charFormat()), QTextBlockFormat::ProportionalHeight);
        QTextCursor(block).setBlockFormat(format);
    }
    cursor.endEditBlock();
    box->setTextCursor(cursor);
}

// Of the paragraph that holds the caret.
void Aligner(QTextEdit* box, Qt::Alignment alignment)
{
    QTextCursor cursor = box->textCursor();
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
    box->setTextCursor(cursor);
}

} // namespace

void Form4::Form_Load()
{
    const Form4Texts& captions = Textes().form4;
    Command1->setText(QString::fromUtf8(captions.Command1));
    Command2->setText(QString::fromUtf8(captions.Command2));
    setWindowTitle(QString::fromUtf8(captions.title));
    // A screen reader names the document by the window it fills.
    RichTextBox1->setAccessibleName(windowTitle());

    // Laid out once, when the window is shown (showEvent), instead of after every insertion
    // and again for the size the box takes when it shows.
    RichTextBox1->document()->setLayoutEnabled(false);
    Aligner(RichTextBox1, Qt::AlignHCenter);
    Inserer(RichTextBox1, QStringLiteral("WARCRAFT III CHEAT CODES - By Dorvan") + CrLf, 12, QFont::Bold);
    // The caret stands in the empty paragraph after the heading: only the heading is centred.
    Aligner(RichTextBox1, Qt::AlignLeft);

    AjouterNormal(CrLf + CrLf + CrLf + InfoGenerale, 8);

    for (int i = 1; i <= NodeCount(); ++i) {
        // The root has no code but takes the entry form all the same.
        if (!TabCode(i).isEmpty() || i == 1) {
            AjouterGras(CrLf + TabCode(i) + QStringLiteral(" : "), 8);
            AjouterNormal(CrLf + TabDescription(i), 8);
        } else {
            AjouterGras(CrLf + CrLf + TabDescription(i) + CrLf, 10);
        }
    }

    // Nothing selected: a Print straight away prints the whole document.
    RichTextBox1->moveCursor(QTextCursor::Start);
    RichTextBox1->verticalScrollBar()->setValue(0);
}

void Form4::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QTextDocument* document = RichTextBox1->document();
    if (document->isLayoutEnabled())
        return;
    // By now the box and its text area have the sizes they are shown at. The whole catalogue
    // is many times the box's height: laid out with the scroll bar it needs from the start,
    // it is not laid out a second time when that bar appears. The usual policy comes back
    // afterwards, and would take the bar away again for a short text.
    const Qt::ScrollBarPolicy policy = RichTextBox1->verticalScrollBarPolicy();
    RichTextBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    document->setLayoutEnabled(true);
    RichTextBox1->setVerticalScrollBarPolicy(policy);
}

void Form4::AjouterGras(QString Texte, const qint16& Taille)
{
    Inserer(RichTextBox1, Texte, Taille, QFont::Bold);
}

void Form4::AjouterNormal(QString Texte, const qint16& Taille)
{
    Inserer(RichTextBox1, Texte, Taille, QFont::Normal);
}
