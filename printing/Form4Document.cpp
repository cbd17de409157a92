// The composition of the preview's document from the catalogue.
#include "printing/Form4.h"

#include "catalogue/Module1.h"
#include "catalogue/LanguageTexts.h"
#include "platform/controls/RichTextBox.h"

#include <QPushButton>
#include <QTextDocument>

using namespace Module1;

namespace {

const QString CrLf = QStringLiteral("\r\n");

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
    RichTextBox1->setSelFontSize(12);
    RichTextBox1->setSelAlignment(platform::RichTextBox::rtfCenter);
    RichTextBox1->setSelBold(true);
    RichTextBox1->setSelText(QStringLiteral("WARCRAFT III CHEAT CODES - By Dorvan") + CrLf);
    // The caret stands in the empty paragraph after the heading: only the heading is centred.
    RichTextBox1->setSelAlignment(platform::RichTextBox::rtfLeft);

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
    RichTextBox1->setSelStart(0);
    RichTextBox1->setSelLength(0);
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
    RichTextBox1->setSelFontSize(Taille);
    RichTextBox1->setSelBold(true);
    RichTextBox1->setSelText(Texte);
}

void Form4::AjouterNormal(QString Texte, const qint16& Taille)
{
    RichTextBox1->setSelFontSize(Taille);
    RichTextBox1->setSelBold(false);
    RichTextBox1->setSelText(Texte);
}
