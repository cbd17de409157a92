// The print preview: its window, the composed document and the Print command.
#include "catalogue/LanguageTexts.h"
#include "catalogue/Module1.h"
#include "widgets/Twips.h"
#include "platform/testing/CaptionFit.h"
#include "platform/testing/Child.h"
#include "platform/testing/LanguageRows.h"
#include "platform/testing/ResizeCheck.h"
#include "platform/testing/PdfText.h"
#include "printing/Form4.h"
#include "platform/testing/TabChain.h"
#include "platform/testing/FullDisk.h"
#include "platform/testing/GeometryInTwips.h"
#include "platform/testing/ModalPoller.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace Module1;
using platform::testing::ModalPoller;
using platform::testing::ReadPdf;
using platform::testing::WithoutBlanks;

namespace {

// The documents hold a line break as a single character, so texts read from a pane go through
// WithCrLf before they are compared with strings built from this one. InfoGenerale is split at it
// as well.
const QString CrLf = QStringLiteral("\r\n");
const QString Heading = QStringLiteral("WARCRAFT III CHEAT CODES - By Dorvan");

// One piece of text with one formatting, as the document holds it.
struct Run {
    // The text may span several lines, with each line break in it written as CR LF.
    QString text;
    double size;
    bool bold;
    // Exact comparison of the sizes is fine here: the wanted ones are 8, 10 and 12, which a double
    // holds without rounding.
    bool operator==(const Run& o) const { return text == o.text && size == o.size && bold == o.bold; }
};

// One line (paragraph) of the document; for a line of mixed formats the size is -1.
struct Line {
    QString text;
    // In points; 0 for a line without text, because LinesOf finds no fragment there to read a size
    // from.
    double size;
    bool bold;
    Qt::Alignment alignment;
};

// Spells the line breaks out as visible backslash escapes, so that a failure message stays on one
// line. A bold 8-point run of a break and an x reads ["\r\nx" 8 bold].
QString Describe(const Run& r)
{
    QString text = r.text;
    text.replace(CrLf, QLatin1String("\\r\\n"));
    return QStringLiteral("[\"%1\" %2%3]").arg(text).arg(r.size).arg(r.bold ? " bold" : "");
}

// Demi-bold and heavier count as bold; Medium itself does not.
bool IsBold(const QTextCharFormat& f)
{
    return f.fontWeight() > QFont::Medium;
}

// The maximal runs of equal formatting, a line break reading as CR LF with the
// formatting it was inserted with.
QList<Run> RunsOf(const QTextDocument* doc, bool* ownFace)
{
    QList<Run> runs;
    *ownFace = false;
    // Appends one piece, or joins it to the run before when size and weight agree. Only these two
    // properties separate runs: pieces that differ in anything else, such as colour, end up in the
    // same run.
    const auto add = [&](const QString& text, const QTextCharFormat& f) {
        if (f.hasProperty(QTextFormat::FontFamilies) || f.hasProperty(QTextFormat::FontFamily))
            *ownFace = true;
        // fontPointSize() gives 0 where the format sets no size, so text that merely inherits the
        // pane's font would show up as size 0 and not as 8.
        const Run run{text, f.fontPointSize(), IsBold(f)};
        if (!runs.isEmpty() && runs.last().size == run.size && runs.last().bold == run.bold)
            runs.last().text += text;
        else
            runs.append(run);
    };
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            add(it.fragment().text(), it.fragment().charFormat());
        // Qt keeps the format of a line break with the block that the break begins, so the break
        // after b is read from the next block. The last block has no break after it and adds none.
        if (b.next().isValid())
            add(CrLf, b.next().charFormat());
    }
    return runs;
}

// Reads one Line per text block. An empty block has no fragments and keeps the starting values,
// size 0 and not bold; its real height depends on the format of its line break, which RunsOf
// reports.
QList<Line> LinesOf(const QTextDocument* doc)
{
    QList<Line> lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The mask drops the vertical bits, so the value compares directly with Qt::AlignLeft or
        // Qt::AlignHCenter. A block that sets no alignment reads as left.
        Line line{b.text(), 0, false, b.blockFormat().alignment() & Qt::AlignHorizontal_Mask};
        bool first = true;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // The first fragment sets the size and weight of the line, and later ones are measured
            // against it.
            if (first) {
                line.size = f.fontPointSize();
                line.bold = IsBold(f);
                first = false;
            } else if (line.size != f.fontPointSize() || line.bold != IsBold(f)) {
                // Once set, -1 stays: no later fragment has that size, so each one lands in this
                // branch again. The weight remains that of the first fragment.
                line.size = -1;
            }
        }
        lines.append(line);
    }
    return lines;
}

// The pane's text and selection as the user copies them: a line break reads as CR LF.
QString WithCrLf(QString text)
{
    // selectedText() separates paragraphs with U+2029 and toPlainText() with a newline. Both are
    // first brought to a newline and only then widened to CR LF; in the opposite order a selection
    // would keep bare newlines.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), CrLf);
    return text;
}
// For comparing text only. Offsets into this string are not cursor positions, because a line break
// counts two characters here and one in the document: in two lines A and B, B stands at 3 here and
// at position 2 for a cursor.
QString Text(const QTextEdit* pane)
{
    return WithCrLf(pane->toPlainText());
}
QString SelText(const QTextEdit* pane)
{
    return WithCrLf(pane->textCursor().selectedText());
}
// A position in the document, in the same units that Select takes. It is the lower end of the
// selection whichever way the user dragged, and the caret's own position when nothing is selected.
int SelStart(const QTextEdit* pane)
{
    return pane->textCursor().selectionStart();
}
int SelLength(const QTextEdit* pane)
{
    // Line breaks inside the selection count one each, so this can be less than the size of
    // SelText.
    return pane->textCursor().selectionEnd() - pane->textCursor().selectionStart();
}
// Leaves the anchor at start and the caret at start + length; a length of 0 just places the caret
// and clears any selection. textCursor() returns a copy, so nothing changes in the pane until
// setTextCursor hands it back.
void Select(QTextEdit* pane, int start, int length)
{
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
}

// Tells the print dialog from other modal windows, such as the message box that reports a failure,
// so that a poller acts only on the dialog meant for it.
bool IsPrintDialog(QWidget* w)
{
    return qobject_cast<QPrintDialog*>(w) != nullptr;
}

// Clicks the dialog's OK button, as the user does.
bool Confirm(QPrintDialog& dialog)
{
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (QAbstractButton* ok = box->button(QDialogButtonBox::Ok)) {
            // A real click on OK, and not a call of accept(), takes the route through the dialog
            // that a user takes, including what the dialog does with its fields when OK is
            // pressed.
            QTest::mouseClick(ok, Qt::LeftButton);
            return true;
        }
    // Without an OK button the dialog is still closed; otherwise its modal loop would keep the
    // test waiting.
    dialog.reject();
    return false;
}

// Selects the language and loads its texts into the shared tables that TabCode, TabDescription and
// InfoGenerale read. 1 is French and any other number English. It has to run before a Form4 is
// built, since the document is composed from these tables at construction.
void Fill(int langue)
{
    LangueActive = qint16(langue);
    if (langue == 1)
        RemplirTextesFR();
    else
        RemplirTextesEN();
}

} // namespace

Q_DECLARE_METATYPE(Qt::Alignment)

class TestForm4 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around every data row, not just once per test function, so
    // each row starts with a new folder and no form.
    void init();
    void cleanup();

    // Qt Test runs a slot whose name ends in _data to build the table for the slot without that
    // ending, then runs the latter once for each row. The two names must stay in step.
    void load_captions_data();
    void load_captions();
    void load_caretAtStartNothingSelected();
    void layout_placesAndSizesInTwips_data();
    void layout_placesAndSizesInTwips();
    void layout_windowAndResize();
    void layout_documentFitsTheTextAreaItIsShownIn_data();
    void layout_documentFitsTheTextAreaItIsShownIn();
    void layout_tabOrderFocusAndNoDefaultButton();
    void layout_captionsFitTheButtons_data();
    void layout_captionsFitTheButtons();
    void keys_enterAndEscapeInThePanePressNothing_data();
    void keys_enterAndEscapeInThePanePressNothing();
    void keys_enterPressesTheFocusedButton();
    void pane_userSelectsButCannotType();
    void close_cancelAndCloseBoxUnload_data();
    void close_cancelAndCloseBoxUnload();

    void document_runs_data();
    void document_runs();
    void document_lines_data();
    void document_lines();
    void document_entryWithoutDescriptionKeepsItsEmptyLine();
    void document_emptyLinesAsTallAsTheRunThatEndsThem_data();
    void document_emptyLinesAsTallAsTheRunThatEndsThem();
    void print_emptyLinesKeepTheirHeightInThePdf_data();
    void print_emptyLinesKeepTheirHeightInThePdf();

    void print_confirmedToPdf_data();
    void print_confirmedToPdf();
    void print_partOfAParagraphKeepsItsAlignment_data();
    void print_partOfAParagraphKeepsItsAlignment();
    void print_cancelPrintsAndShowsNothing();
    void print_dialogPresetsTheRangeAtEveryClick_data();
    void print_dialogPresetsTheRangeAtEveryClick();
    void print_failureShowsTheReason_data();
    void print_failureShowsTheReason();
    void print_afterAFailureThroughTheDialogPrintsWhole_data();
    void print_afterAFailureThroughTheDialogPrintsWhole();

private:
    void open(int langue);
    template <typename T>
    T* child(const char* name)
    {
        return platform::testing::Child<T>(form, name);
    }
    // Looked up anew at each call, so the pane is never kept past the life of the form. These
    // accessors need a form that is open.
    QTextEdit* pane() { return child<QTextEdit>("RichTextBox1"); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    // Selects the text from the first `from` to the end of the first `to` after it.
    void select(const QString& from, const QString& to);
    // The names of the windows now on the screen. Taken before and after a print, two equal lists
    // show that no message box was left or added.
    QStringList visibleWindows() const;
    // Clicks Print and lets `answer` act on the real Print dialog: true confirms it with its
    // OK button, false (or no answer) cancels it. Whether the dialog came.
    bool clickPrint(const std::function<bool(QPrintDialog&)>& answer = {});

    // The form deletes itself when it is closed, and the QPointer then turns null. Tests use this
    // to see that it is gone, and cleanup can delete whatever is left.
    QPointer<Form4> form;
    // Owns the folder of the current row; replacing or destroying it removes the folder with the
    // files printed into it.
    std::unique_ptr<QTemporaryDir> dir;
    // Where the printer writes unless a test points it elsewhere. The name lies in dir and changes
    // with it.
    QString pdf;
};

// The printer is shared by all forms of the program and outlives them, so a destination left by an
// earlier row, such as a missing folder, would carry over. Naming a file here also keeps the tests
// from printing on a real printer.
void TestForm4::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    pdf = dir->filePath(QStringLiteral("preview.pdf"));
    Form4::Printer().setOutputFileName(pdf);
}

// The pointer is null when the test has already closed the form, and deleting null does nothing.
void TestForm4::cleanup()
{
    delete form.data();
}

bool TestForm4::clickPrint(const std::function<bool(QPrintDialog&)>& answer)
{
    // The poller has to exist before the click: the dialog is modal, so mouseClick returns only
    // after the dialog has been answered, and nothing after the click could answer it. By the time
    // Seen() is asked, the whole print has run.
    ModalPoller poller(IsPrintDialog, [&](QWidget* w) {
        auto& dialog = *static_cast<QPrintDialog*>(w);
        // The answer may inspect or change the dialog first; its result then decides between OK
        // and cancel. Either way the dialog closes, so a test cannot be left hanging in it.
        if (answer && answer(dialog))
            Confirm(dialog);
        else
            dialog.reject();
    });
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    return poller.Seen();
}

// Loads the texts, then builds the form from them. Waiting until the window is exposed gives the
// tests its final geometry, which the scrolling, wrapping and resize checks depend on.
void TestForm4::open(int langue)
{
    Fill(langue);
    form = new Form4;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestForm4::select(const QString& from, const QString& to)
{
    // Searches the document's own plain text and not Text(): here a line break is one character,
    // so the index found is also a cursor position. With CR LF the selection would slip by one for
    // every line above it.
    const QString plain = pane()->document()->toPlainText();
    const int start = int(plain.indexOf(from));
    const int end = int(plain.indexOf(to, start));
    QVERIFY(start >= 0 && end >= start);
    // From the start of `from` through the last character of `to`. With CHEAT for both, start and
    // end are 13 in the heading, and the length is 13 + 5 - 13 = 5, the word itself.
    Select(pane(), start, end + int(to.size()) - start);
}

QStringList TestForm4::visibleWindows() const
{
    QStringList names;
    // A window without an object name is listed by its class, so an unnamed message box would
    // still make the lists differ.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names;
}

// The last two rows pin down the fallback: a language number that is neither 1 nor 2, even a
// negative one, shows the English captions.
void TestForm4::load_captions_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("title");
    const QString fr = QString::fromUtf8("Aperçu avant impression...");
    QTest::newRow("1 French") << 1 << "&Imprimer..." << "&Annuler" << fr;
    QTest::newRow("2 English") << 2 << "&Print..." << "&Cancel" << "Print preview...";
    QTest::newRow("0 none chosen: English") << 0 << "&Print..." << "&Cancel" << "Print preview...";
    QTest::newRow("-3 other: English") << -3 << "&Print..." << "&Cancel" << "Print preview...";
}

void TestForm4::load_captions()
{
    QFETCH(int, langue);
    QFETCH(QString, print);
    QFETCH(QString, cancel);
    QFETCH(QString, title);
    open(langue);
    QCOMPARE(button("Command1")->text(), print);
    QCOMPARE(button("Command2")->text(), cancel);
    QCOMPARE(form->windowTitle(), title);
    // A screen reader names the document by its window.
    QCOMPARE(QAccessible::queryAccessibleInterface(pane())->text(QAccessible::Name), title);
}

void TestForm4::load_caretAtStartNothingSelected()
{
    open(2);
    QCOMPARE(SelStart(pane()), 0);
    QCOMPARE(SelLength(pane()), 0);
    QVERIFY(pane()->verticalScrollBar()->maximum() > 0); // the catalogue does not fit
    // This says something only because of the range checked before it: a bar whose maximum is 0
    // would stand at 0 whatever the form did.
    QCOMPARE(pane()->verticalScrollBar()->value(), 0);
}

void TestForm4::layout_placesAndSizesInTwips_data()
{
    // Left, top, width and height in twips, at the 15 to a pixel that layout_windowAndResize
    // divides by. The pane's 120, 240, 8895, 6975 come to 8, 16, 593 and 465 pixels, and both
    // buttons are 73 by 25.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("RichTextBox1") << "RichTextBox1" << QRect(120, 240, 8895, 6975);
    QTest::newRow("Command1") << "Command1" << QRect(9240, 600, 1095, 375);
    QTest::newRow("Command2") << "Command2" << QRect(9240, 1080, 1095, 375);
}

void TestForm4::layout_placesAndSizesInTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    open(1);
    QCOMPARE(platform::testing::GeometryInTwips(child<QWidget>(qPrintable(name))), twips);
}

void TestForm4::layout_windowAndResize()
{
    open(1);
    // In pixels: 210, 168, 699 and 494. geometry() leaves out the window frame, so the result does
    // not depend on the decoration the desktop adds.
    QCOMPARE(form->geometry(), QRect(3150 / 15, 2520 / 15, 10485 / 15, 7410 / 15));
    QVERIFY(form->parentWidget() == nullptr);
    const Qt::WindowFlags flags = form->windowFlags();
    // The mask strips the hint bits and leaves the window type alone, which must be a plain window
    // and not a dialog or a tool window. The buttons of the title bar are hints, tested one by one
    // below.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!form->windowIcon().isNull());
    // Equal minimum and maximum sizes would fix the window's size; the user must be able to resize
    // it.
    QVERIFY(form->minimumSize() != form->maximumSize());

    // Tried at one size larger than the form, 999 by 694 from 699 by 494, and at one much smaller,
    // 300 by 200. The controls have to keep their places at both; an empty result means that none
    // moved.
    const QString moved = platform::testing::MovedOnResize(form, {"RichTextBox1", "Command1", "Command2"},
                                                           {form->size() + QSize(300, 200), QSize(300, 200)});
    QVERIFY2(moved.isEmpty(), qPrintable(moved));
}

void TestForm4::layout_documentFitsTheTextAreaItIsShownIn_data()
{
    QTest::addColumn<int>("langue");
    QTest::newRow("French") << 1;
    QTest::newRow("English") << 2;
}

void TestForm4::layout_documentFitsTheTextAreaItIsShownIn()
{
    // The document is laid out before the window shows: it must still wrap at the width
    // of the text area as shown, beside its scroll bar, and scroll down to its last line.
    QFETCH(int, langue);
    open(langue);
    QWidget* area = pane()->viewport();
    QVERIFY(pane()->verticalScrollBar()->isVisible());
    // Shown because the text needs it, not kept on for good by the composition.
    QCOMPARE(pane()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(qRound(pane()->document()->pageSize().width()), area->width());
    QScrollBar* bar = pane()->verticalScrollBar();
    // Scrolled to the very end first, because cursorRect() answers in coordinates of the visible
    // area: unscrolled, the last line would lie far below it. If the document's height were worked
    // out for another width, the end of the bar would not bring that line fully into view.
    bar->setValue(bar->maximum());
    QTextCursor end(pane()->document());
    end.movePosition(QTextCursor::End);
    const QRect last = pane()->cursorRect(end);
    QVERIFY2(area->rect().contains(last), qPrintable(QStringLiteral("last line at %1, area %2 high")
                                                          .arg(last.bottom())
                                                          .arg(area->height())));
}

void TestForm4::layout_tabOrderFocusAndNoDefaultButton()
{
    open(2);
    QCOMPARE(platform::testing::TabChain(pane()), (QStringList{"RichTextBox1", "Command1", "Command2"}));

    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pane()));
    // A text editor may take Tab as a character to insert. Pressing the real key shows that it
    // leaves the pane, which the chain of focus widgets read above cannot tell.
    QTest::keyClick(pane(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button("Command1")));
    for (const char* name : {"Command1", "Command2"}) {
        // A default button answers Return pressed elsewhere in a dialog, and an auto-default one
        // can become the default. With both off, Return in the pane cannot start a print or close
        // the preview.
        QVERIFY2(!button(name)->isDefault(), name);
        QVERIFY2(!button(name)->autoDefault(), name);
    }
}

void TestForm4::layout_captionsFitTheButtons_data()
{
    // Adds the column as well as the rows, so no addColumn is needed for the langue that the test
    // fetches.
    platform::testing::AddLanguageRows("langue", 1, 2);
}

void TestForm4::layout_captionsFitTheButtons()
{
    QFETCH(int, langue);
    open(langue);
    for (const char* name : {"Command1", "Command2"})
        VERIFY_CAPTION_FITS(button(name), button(name)->text());
}

void TestForm4::keys_enterAndEscapeInThePanePressNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestForm4::keys_enterAndEscapeInThePanePressNothing()
{
    QFETCH(int, key);
    open(2);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QString text = Text(pane());
    // Installed before the key press. If Print did run, its modal dialog would otherwise block the
    // test; the poller closes it and remembers that it came.
    ModalPoller print(IsPrintDialog, [](QWidget* w) { w->close(); });
    QTest::keyClick(pane(), Qt::Key(key));
    // The form could close or the dialog open a little after the key, so events are processed for
    // a moment before the checks that nothing happened.
    QTest::qWait(20);
    QVERIFY(!form.isNull());
    QVERIFY(form->isVisible());
    QVERIFY(!print.Seen()); // Print did not run
    QCOMPARE(Text(pane()), text);
}

void TestForm4::keys_enterPressesTheFocusedButton()
{
    open(2);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // With auto-default off, Return on a focused button cannot be taken for granted, so both
    // buttons are tried. The inner scope ends the poller before the second button gets its turn.
    button("Command1")->setFocus();
    {
        ModalPoller print(IsPrintDialog, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        QTest::keyClick(button("Command1"), Qt::Key_Return);
        QVERIFY(print.Seen());
    }
    button("Command2")->setFocus();
    QTest::keyClick(button("Command2"), Qt::Key_Return);
    // The form is deleted from the event loop and not during the key press, hence a check that
    // keeps trying.
    QTRY_VERIFY(form.isNull());
}

void TestForm4::pane_userSelectsButCannotType()
{
    open(2);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QString text = Text(pane());
    QTest::keyClicks(pane(), QStringLiteral("xy"));
    // The caret stands before the first character, so Delete would remove the W of the heading if
    // the pane could be edited.
    QTest::keyClick(pane(), Qt::Key_Delete);
    QCOMPARE(Text(pane()), text);
    // Shift+End extends from the caret to the end of the displayed line. The result equals the
    // heading only if the caret has not moved from the start and the heading fits on one line of
    // the pane.
    QTest::keyClick(pane(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(SelText(pane()), Heading);
    QCOMPARE(SelStart(pane()), 0);
}

void TestForm4::close_cancelAndCloseBoxUnload_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestForm4::close_cancelAndCloseBoxUnload()
{
    QFETCH(bool, closeBox);
    open(1);
    // Watches the pane apart from the form, to show that closing frees the document view too. Qt
    // deletes children with their parent, so once the form is gone no further wait is needed.
    QPointer<QTextEdit> document = pane();
    ModalPoller print(IsPrintDialog, [](QWidget* w) { w->close(); });
    if (closeBox)
        form->close();
    else
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
    QTRY_VERIFY(form.isNull());
    QVERIFY(document.isNull());
    QVERIFY(!print.Seen());
}

void TestForm4::document_runs_data()
{
    platform::testing::AddLanguageRows("langue", 1, 2);
}

void TestForm4::document_runs()
{
    QFETCH(int, langue);
    open(langue);
    // The heading's run includes its own line break; the next three breaks already belong to the
    // 8-point run of the general information. Four breaks in all put the heading in block 0, empty
    // lines in blocks 1 to 3 and the information from block 4 on.
    QList<Run> want{{Heading + CrLf, 12, true}, {CrLf + CrLf + CrLf + InfoGenerale, 8, false}};
    for (int i = 1; i <= NodeCount(); ++i) {
        // The catalogue array counts from 0, while TabCode and TabDescription take positions from
        // 1, hence i - 1.
        switch (TextesDe(qint16(langue)).catalogue[i - 1].kind) {
        case NodeKind::Root:
        case NodeKind::Entry:
            want.append({CrLf + TabCode(i) + QStringLiteral(" : "), 8, true});
            want.append({CrLf + TabDescription(i), 8, false});
            break;
        case NodeKind::Category:
            // A category shows no code: its run is an empty line, the title and the break that
            // starts the empty line under it. RunsOf joins equal neighbours and this list does
            // not, so two categories in a row would need one joined entry here.
            want.append({CrLf + CrLf + TabDescription(i) + CrLf, 10, true});
            break;
        }
    }
    bool ownFace = true;
    const QList<Run> got = RunsOf(pane()->document(), &ownFace);
    // The common part is compared before the counts, so a missing or extra run is reported at the
    // place where the two lists part, with its text, and not just as two different numbers.
    for (int i = 0; i < qMin(got.size(), want.size()); ++i)
        QVERIFY2(got[i] == want[i], qPrintable(QStringLiteral("run %1: %2, want %3").arg(i)
                                                   .arg(Describe(got[i]), Describe(want[i]))));
    QCOMPARE(got.size(), want.size());
    QVERIFY(!ownFace); // every run in the pane's own face
    QCOMPARE(Text(pane()), [&] {
        QString all;
        for (const Run& r : want)
            all += r.text;
        return all;
    }());
}

void TestForm4::document_lines_data()
{
    platform::testing::AddLanguageRows("langue", 1, 2);
}

void TestForm4::document_lines()
{
    QFETCH(int, langue);
    open(langue);
    const QList<Line> lines = LinesOf(pane()->document());
    // What differs from the wanted line, or nothing.
    const auto mismatch = [&](int index, const QString& text, double size, bool bold,
                              Qt::Alignment alignment) -> QString {
        // Callers compute indices from the length of the information text, so an index beyond a
        // document that came out too short becomes a readable problem and not an access outside
        // the list.
        if (index < 0 || index >= lines.size())
            return QStringLiteral("no line %1").arg(index);
        const Line& l = lines[index];
        QString got = QStringLiteral("\"%1\"").arg(l.text);
        if (!l.text.isEmpty())
            got += QStringLiteral(" %1%2").arg(l.size).arg(l.bold ? " bold" : "");
        got += QStringLiteral(" align %1").arg(int(l.alignment));
        // An empty line has no text to format: its line breaks are runs, checked in document_runs.
        const bool same = l.text == text && l.alignment == alignment
                          && (text.isEmpty() || (l.size == size && l.bold == bold));
        return same ? QString() : QStringLiteral("line %1: %2, want \"%3\" %4%5 align %6")
                                      .arg(index).arg(got, text).arg(size).arg(bold ? " bold" : "")
                                      .arg(int(alignment));
    };
// A macro because QVERIFY2 returns from the function it stands in: inside the lambda it would
// leave only the lambda, and the test would go on to the next line.
#define CHECK_LINE(...)                                                                                  \
    do {                                                                                                  \
        const QString problem = mismatch(__VA_ARGS__);                                                    \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                 \
    } while (false)
    const Qt::Alignment left = Qt::AlignLeft;

    CHECK_LINE(0, Heading, 12, true, Qt::AlignHCenter);
    for (int i = 1; i <= 3; ++i)
        CHECK_LINE(i, QString(), 8, false, left);
    const QStringList info = InfoGenerale.split(CrLf);
    // With a single line of information, the loop below would not show that its line breaks become
    // separate lines.
    QVERIFY(info.size() > 1);
    for (int i = 0; i < info.size(); ++i)
        CHECK_LINE(4 + i, info[i], 8, false, left);

    // The root row, directly after the general information.
    int at = 4 + int(info.size());
    // Positions 1 to 4 are the root, a category and two entries. The root has neither code nor
    // description, which leaves a bare colon and an empty line. The category adds an empty line,
    // its title and another empty line, so the first code comes at at + 5, its description at at +
    // 6 and the second code at at + 7.
    CHECK_LINE(at, QStringLiteral(" : "), 8, true, left);
    CHECK_LINE(at + 1, QString(), 8, false, left);
    // The first category and its first entry.
    CHECK_LINE(at + 2, QString(), 10, true, left);
    CHECK_LINE(at + 3, TabDescription(2), 10, true, left);
    CHECK_LINE(at + 4, QString(), 10, true, left);
    CHECK_LINE(at + 5, TabCode(3) + QStringLiteral(" : "), 8, true, left);
    CHECK_LINE(at + 6, TabDescription(3), 8, false, left);
    CHECK_LINE(at + 7, TabCode(4) + QStringLiteral(" : "), 8, true, left);

    // The last line is the description of the last position, with no line break after it.
    CHECK_LINE(int(lines.size()) - 1, TabDescription(NodeCount()), 8, false, left);
    QVERIFY(Text(pane()).endsWith(TabDescription(NodeCount())));
    QVERIFY(!Text(pane()).endsWith(CrLf));

    // No example text, where it is not also part of a code or a description.
    QString composed = InfoGenerale;
    // An example that also occurs in a code or a description stands in the document for that
    // reason, so finding it would prove nothing; such examples are skipped.
    for (int i = 1; i <= NodeCount(); ++i)
        composed += TabCode(i) + TabDescription(i);
    int examples = 0;
    for (int i = 1; i <= NodeCount(); ++i) {
        if (TabExemple(i).isEmpty() || composed.contains(TabExemple(i)))
            continue;
        ++examples;
        QVERIFY2(!Text(pane()).contains(TabExemple(i)), qPrintable(TabExemple(i)));
    }
    // Guards the loop itself: if nearly every example were empty or skipped, it would pass without
    // having checked much.
    QVERIFY(examples >= 5);
#undef CHECK_LINE
}

void TestForm4::document_entryWithoutDescriptionKeepsItsEmptyLine()
{
    // Done by hand and not through open(), because the description has to be emptied after the
    // texts are loaded and before the form composes its document. The form need not be shown for
    // its document to exist.
    Fill(2);
    TabDescription(3) = QString();
    form = new Form4;
    const QList<Line> lines = LinesOf(pane()->document());
    int code = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].text == TabCode(3) + QStringLiteral(" : "))
            code = i;
    QVERIFY(code > 0);
    QVERIFY(lines[code].bold);
    // The line after the code is still there, only empty, and the next code follows right after
    // it. Dropping the line would move every later entry up by one.
    QCOMPARE(lines[code + 1].text, QString());
    QCOMPARE(lines[code + 2].text, TabCode(4) + QStringLiteral(" : "));
    // The tables are shared by the whole test program, so the emptied description is loaded again
    // for whatever follows.
    RemplirTextesEN();
}

void TestForm4::document_emptyLinesAsTallAsTheRunThatEndsThem_data()
{
    platform::testing::AddLanguageRows("langue", 1, 2);
}

void TestForm4::document_emptyLinesAsTallAsTheRunThatEndsThem()
{
    QFETCH(int, langue);
    open(langue);
    QTextDocument* doc = pane()->document();
    // How far down a line moves the next one; the screen layout rounds each line to whole pixels.
    const auto height = [doc](int block) {
        // Measured from the top of one block to the top of the next, so any spacing between them
        // is included. The block must have a successor: the last line cannot be measured this way.
        const QTextBlock b = doc->findBlockByNumber(block);
        return doc->documentLayout()->blockBoundingRect(b.next()).top()
               - doc->documentLayout()->blockBoundingRect(b).top();
    };
    const int info = 4;
    const int root = info + int(InfoGenerale.split(CrLf).size());
    QCOMPARE(doc->findBlockByNumber(root).text(), QStringLiteral(" : "));
    // One-line texts of each size, as the layout made them.
    const qreal line8 = height(root);
    const qreal line10 = height(root + 3);
    QCOMPARE(doc->findBlockByNumber(root + 3).text(), TabDescription(2));
    // Sizes of 10 and 8 points give a ratio of about 1.25; the limit of 1.1 leaves room for
    // rounding to whole pixels. If the two heights were alike, the checks below could not tell
    // which break formed an empty line.
    QVERIFY(line10 > line8 * 1.1);

    // Heading, then three 8-point empty lines before the general information.
    for (int block = 1; block <= 3; ++block)
        QVERIFY2(qAbs(height(block) - line8) < 0.5, qPrintable(QStringLiteral("line %1: %2, want %3")
                                                                 .arg(block).arg(height(block)).arg(line8)));
    // The root's empty line ends with the category's first 10-point break, the
    // category's empty line is all 10 point, and the one under the title ends with
    // the entry's 8-point break.
    const QList<QPair<int, qreal>> wanted{{root + 1, line10}, {root + 2, line10}, {root + 4, line8}};
    // Since heights are whole pixels, a tolerance of 0.5 accepts no difference at all, not even a
    // single pixel.
    for (const auto& [block, want] : wanted) {
        QVERIFY(doc->findBlockByNumber(block).text().isEmpty());
        QVERIFY2(qAbs(height(block) - want) < 0.5, qPrintable(QStringLiteral("line %1: %2, want %3")
                                                                .arg(block).arg(height(block)).arg(want)));
    }
    // Every empty line under a category title, in the whole document.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlock next = b.next();
        // An empty line followed by a line that ends in a colon. That takes in the line under each
        // category title and also an empty description before another code; both must be 8 points
        // high.
        if (b.text().isEmpty() && b.previous().isValid() && next.isValid() && next.text().endsWith(QLatin1String(" : ")))
            QVERIFY2(qAbs(height(b.blockNumber()) - line8) < 0.5, qPrintable(next.text()));
    }
}

void TestForm4::print_emptyLinesKeepTheirHeightInThePdf_data()
{
    platform::testing::AddLanguageRows("langue", 1, 2);
}

void TestForm4::print_emptyLinesKeepTheirHeightInThePdf()
{
    QFETCH(int, langue);
    open(langue);
    QVERIFY(clickPrint([](QPrintDialog&) { return true; }));
    // Read with the place of each word on the page, since the heights of empty lines can only be
    // seen as gaps between the words around them.
    const auto pdf = platform::testing::ReadPdfWords(this->pdf);
    QVERIFY2(pdf.read, "pdftotext could not read the printed file");

    // Words in reading order; the top of a word in points from the top of the first page.
    const auto firstWord = [](const QString& text) {
        // Cut at the first space and then at a line break, because the first word of a text may be
        // the last on its line and have no space after it.
        return text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).section(QLatin1Char('\r'), 0, 0);
    };
    const auto& words = pdf.words;
    // The heading splits into seven words, counting the lone dash, so words[7] must be the first
    // of the general information: empty lines print no words.
    const int headingWords = int(Heading.split(QLatin1Char(' ')).size());
    QVERIFY(words.size() > headingWords);
    QCOMPARE(words[0].text, firstWord(Heading));
    QCOMPARE(words[headingWords].text, firstWord(InfoGenerale));
    int codeAt = -1;
    for (int i = 0; i < words.size() && codeAt < 0; ++i)
        if (words[i].text == firstWord(TabCode(3)))
            codeAt = i;
    // The category title is the line just above the first code, its description the line below.
    const int titleWords = int(TabDescription(2).split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    // The colon stands apart and counts as a word: a code line such as "MarbleDusk [amount] : "
    // has three. The word after them begins the description.
    const int codeWords = int(QString(TabCode(3) + QStringLiteral(" : ")).split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    QVERIFY(codeAt > titleWords && codeAt + codeWords < words.size());
    // The search above stops at the first word that looks like the code. Finding the title before
    // it and the description after it shows that the right place was found.
    QCOMPARE(words[codeAt - titleWords].text, firstWord(TabDescription(2)));
    QCOMPARE(words[codeAt + codeWords].text, firstWord(TabDescription(3)));
    const double heading = words[0].yMin, information = words[headingWords].yMin;
    const double title = words[codeAt - titleWords].yMin, code = words[codeAt].yMin;
    const double description = words[codeAt + codeWords].yMin;
    QVERIFY(information > heading && code > title && description > code);
    // An 8-point line, from a code line to its one-line description.
    const double line8 = description - code;
    // A rough check that the unit used below really is the height of one 8-point line, and not a
    // wrapped line or a jump to another page.
    QVERIFY(line8 > 5 && line8 < 15);
    // Font heights grow with the size: 12 and 10 point lines are 1.5 and 1.25 times as tall.
    const double gap = information - heading;
    QVERIFY2(qAbs(gap - (1.5 + 3) * line8) < 1.0, qPrintable(QStringLiteral("heading to information %1 pt, "
                                                                           "8-point line %2 pt").arg(gap).arg(line8)));
    const double underTitle = code - title;
    QVERIFY2(qAbs(underTitle - (1.25 + 1) * line8) < 0.8,
             qPrintable(QStringLiteral("title to first code %1 pt, 8-point line %2 pt").arg(underTitle).arg(line8)));
}

void TestForm4::print_confirmedToPdf_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("from"); // empty: nothing selected; "caret": the caret inside, nothing selected
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("userRange"); // the range button the user picks in the dialog
    QTest::newRow("French, nothing selected") << 1 << "" << "" << "printAll";
    QTest::newRow("English, nothing selected") << 2 << "" << "" << "printAll";
    QTest::newRow("caret inside, nothing selected") << 2 << "caret" << "" << "printAll";
    QTest::newRow("nothing selected, user picks selection") << 2 << "" << "" << "printSelection";
    QTest::newRow("an entry selected") << 2 << "MarbleDusk [amount]" << "500 units of gold." << "printSelection";
    QTest::newRow("a selection, user picks all pages") << 1 << "TravelGate" << "TravelGate" << "printAll";
    QTest::newRow("part of a line selected") << 2 << "Dorvan" << "Dorvan" << "printSelection";
}

void TestForm4::print_confirmedToPdf()
{
    QFETCH(int, langue);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, userRange);
    open(langue);
    // Half of this length is always a valid position: Text() counts line breaks twice, but its
    // half still does not exceed the document's own length.
    if (from == QLatin1String("caret"))
        Select(pane(), int(Text(pane()).size()) / 2, 0);
    else if (!from.isEmpty())
        select(from, to);
    const QString whole = Text(pane());
    const QString selected = SelText(pane());
    const int start = SelStart(pane());
    const int length = SelLength(pane());
    // Checks that the row set up what it names, before anything is printed.
    QCOMPARE(selected.isEmpty(), from.isEmpty() || from == QLatin1String("caret"));
    bool picked = false;
    QVERIFY(clickPrint([&](QPrintDialog& dialog) {
        // The range buttons are found by the object names Qt gives them in its print dialog. A
        // disabled button is left alone, so picked stays false and the check after the click
        // decides whether that was expected.
        if (auto* choice = dialog.findChild<QRadioButton*>(userRange); choice && choice->isEnabled()) {
            choice->click();
            picked = choice->isChecked();
        }
        return true;
    }));
    // Qt's dialog leaves the selection choice disabled when there is nothing to select.
    QVERIFY(picked || (userRange == QLatin1String("printSelection") && selected.isEmpty()));

    const auto printed = ReadPdf(pdf);
    QVERIFY2(printed.read, "pdftotext could not read the printed file");
    // What is printed follows the selection in the pane, not the range button: the row that
    // selects TravelGate and picks all pages still expects only that word. Blanks are ignored
    // because the printed page wraps lines at other places than the pane.
    QCOMPARE(WithoutBlanks(printed.text), WithoutBlanks(selected.isEmpty() ? whole : selected));
    if (selected.isEmpty()) {
        // One file, one job, over several pages.
        QVERIFY2(printed.pages > 1, qPrintable(QString::number(printed.pages)));
        QVERIFY(printed.text.startsWith(Heading));
    }
    // The preview stays open and unchanged.
    QVERIFY(!form.isNull() && form->isVisible());
    // Printing only part of the document must not disturb the user's text, caret or selection.
    QCOMPARE(Text(pane()), whole);
    QCOMPARE(SelStart(pane()), start);
    QCOMPARE(SelLength(pane()), length);
}

void TestForm4::print_partOfAParagraphKeepsItsAlignment_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("centred"); // printed words that stand in the middle of the page
    QTest::addColumn<QStringList>("left");    // and those at its left margin
    QTest::newRow("middle of the centred heading") << "CHEAT" << "CHEAT" << QStringList{"CHEAT"} << QStringList{};
    QTest::newRow("whole heading") << "WARCRAFT" << "Dorvan" << Heading.split(QLatin1Char(' ')) << QStringList{};
    // This selection crosses a centred and a left-aligned paragraph, so each part has to keep its
    // own alignment in the same print.
    QTest::newRow("end of the heading, start of the information")
        << "Dorvan" << "codes" << QStringList{"Dorvan"} << QStringList{"-", "The", "codes"};
    QTest::newRow("a word of the information") << "codes" << "codes" << QStringList{} << QStringList{"codes"};
}

void TestForm4::print_partOfAParagraphKeepsItsAlignment()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, centred);
    QFETCH(QStringList, left);
    open(2);
    // The rows name the first words of the English general information.
    QVERIFY2(InfoGenerale.startsWith(QLatin1String("- The codes ")), qPrintable(InfoGenerale.left(20)));
    select(from, to);
    QVERIFY(clickPrint([](QPrintDialog&) { return true; }));

    const auto pdf = platform::testing::ReadPdfWords(this->pdf);
    QVERIFY2(pdf.read, "pdftotext could not read the printed file");
    // Equal counts mean that no wanted word is missing and nothing beyond the selection was
    // printed; the loop below then checks where each word stands.
    QCOMPARE(pdf.words.size(), centred.size() + left.size());
    const double width = pdf.pageWidth;
    // The middle of the centred heading, whole, in the printed page.
    double headingMiddle = 0;
    // Words of a whole heading stand left and right of the centre, so their common span is
    // measured, from the left edge of the first to the right edge of the last. This relies on the
    // page holding nothing else, as in the one row with several centred words.
    if (centred.size() > 1)
        headingMiddle = (pdf.words.first().xMin + pdf.words.last().xMax) / 2;
    for (const auto& word : pdf.words) {
        const double middle = centred.size() > 1 ? headingMiddle : (word.xMin + word.xMax) / 2;
        const QString where =
            QStringLiteral("\"%1\" at %2 to %3 of %4").arg(word.text).arg(word.xMin).arg(word.xMax).arg(width);
        // The limits scale with the page: at a width of 600 points, a centred text may be 30
        // points off the middle, and a left one must begin within the first 60.
        if (centred.contains(word.text))
            QVERIFY2(qAbs(middle - width / 2) < width / 20, qPrintable(where));
        else if (left.contains(word.text))
            QVERIFY2(word.xMin < width / 10, qPrintable(where));
        else
            QFAIL(qPrintable(QStringLiteral("unexpected ") + where));
    }
}

void TestForm4::print_cancelPrintsAndShowsNothing()
{
    open(1);
    select(QStringLiteral("MarbleDusk"), QStringLiteral("MarbleDusk"));
    const QString whole = Text(pane());
    const int start = SelStart(pane());
    const int length = SelLength(pane());
    const QStringList windows = visibleWindows();

    // Without an answer, clickPrint cancels the dialog, and the check is that the dialog did come.
    QVERIFY(clickPrint());
    QTest::qWait(20);
    QVERIFY(!QFile::exists(pdf));
    // The folder must be entirely empty, so a temporary file under another name would be noticed
    // too.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(visibleWindows(), windows); // no message
    QVERIFY(!form.isNull() && form->isVisible());
    QCOMPARE(Text(pane()), whole);
    QCOMPARE(SelStart(pane()), start);
    QCOMPARE(SelLength(pane()), length);
}

void TestForm4::print_dialogPresetsTheRangeAtEveryClick_data()
{
    // Each list holds one entry per click on the same form, so a range left over from the previous
    // dialog shows up as a wrong preset in the next one.
    QTest::addColumn<QList<bool>>("selections"); // a selection in the pane at each click?
    QTest::addColumn<bool>("confirmFirst");      // the first dialog confirmed (with its preset), else cancelled
    QTest::newRow("nothing selected") << QList<bool>{false} << false;
    QTest::newRow("a selection") << QList<bool>{true} << false;
    QTest::newRow("a selection twice") << QList<bool>{true, true} << false;
    QTest::newRow("a selection, then none") << QList<bool>{true, false} << false;
    QTest::newRow("a selection printed, then none") << QList<bool>{true, false} << true;
    QTest::newRow("none printed, then a selection") << QList<bool>{false, true} << true;
    QTest::newRow("none, a selection, none") << QList<bool>{false, true, false} << false;
}

void TestForm4::print_dialogPresetsTheRangeAtEveryClick()
{
    QFETCH(QList<bool>, selections);
    QFETCH(bool, confirmFirst);
    open(2);
    // Problems are collected because a QVERIFY cannot stand in a lambda that returns a value, and
    // the dialog has to be answered even when something about it is wrong.
    QStringList problems;
    for (int click = 0; click < selections.size(); ++click) {
        const bool selection = selections[click];
        // The heading's 36 characters and the four line breaks after it put position 40 at the
        // first character of the general information. Length 0 at position 0 clears the selection
        // of the click before.
        Select(pane(), selection ? 40 : 0, selection ? 12 : 0);
        const bool seen = clickPrint([&](QPrintDialog& dialog) {
            const auto wrong = [&](const char* what) { problems << QStringLiteral("click %1: %2").arg(click).arg(what); };
            // Modal over the preview, on the program's printer.
            if (dialog.objectName() != QLatin1String("CommonDialog1") || dialog.parentWidget() != form || !dialog.isModal())
                wrong("not the preview's CommonDialog1");
            // Compares addresses: the dialog has to work on the shared printer object itself, so
            // that its choices hold for the print and for later clicks.
            if (dialog.printer() != &Form4::Printer())
                wrong("not the program's printer");
            if (!dialog.testOption(QAbstractPrintDialog::PrintToFile) || !dialog.testOption(QAbstractPrintDialog::PrintSelection)
                || dialog.testOption(QAbstractPrintDialog::PrintPageRange))
                wrong("options");
            auto* all = dialog.findChild<QRadioButton*>(QStringLiteral("printAll"));
            auto* chosen = dialog.findChild<QRadioButton*>(selection ? "printSelection" : "printAll");
            auto* pages = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
            if (!all || !chosen || !chosen->isChecked() || !chosen->isEnabled())
                wrong("the preset range is not the one chosen");
            if (!pages || pages->isEnabled())
                wrong("page numbers offered");
            // Only the first click can print; the later ones are cancelled, so the file exists at
            // the end exactly when the first was confirmed.
            return click == 0 && confirmFirst;
        });
        if (!seen)
            problems << QStringLiteral("click %1: no dialog").arg(click);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
    QCOMPARE(QFile::exists(pdf), confirmFirst);
}

void TestForm4::print_failureShowsTheReason_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder, English")
        << "missing folder" << 2 << "The document could not be printed: the folder does not exist.";
    QTest::newRow("missing folder, French")
        << "missing folder" << 1 << "Le document n'a pas pu être imprimé : le dossier n'existe pas.";
    QTest::newRow("a folder of that name")
        << "folder" << 2 << "The document could not be printed: a folder of that name is in the way.";
    QTest::newRow("no printer, no file")
        << "none" << 2 << "The document could not be printed: no printer is chosen.";
    QTest::newRow("full disk, French") << "full" << 1
                                       << "Le document n'a pas pu être imprimé : le disque est plein.";
    QTest::newRow("full disk, English") << "full" << 2 << "The document could not be printed: no space left on the disk.";
}

void TestForm4::print_failureShowsTheReason()
{
    QFETCH(QString, failure);
    QFETCH(int, langue);
    QFETCH(QString, message);
    // Without a file, a machine that has printers would print on the default one.
    if (failure == QLatin1String("none") && !QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this machine has a printer");
    std::optional<platform::testing::SmallDisk> disk;
    // The folder named missing is never created, which makes this the failure of the first two
    // rows; the other kinds replace the target below.
    QString target = dir->filePath(QStringLiteral("missing/preview.pdf"));
    if (failure == QLatin1String("full")) {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        // The small disk is filled before the print, so the file's place is reachable and the
        // failure comes from a lack of room.
        disk.emplace();
        QVERIFY(disk->Ready());
        QVERIFY(disk->Fill());
        target = disk->Path() + QStringLiteral("/preview.pdf");
    } else if (failure == QLatin1String("folder")) {
        target = dir->filePath(QStringLiteral("folder"));
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder")));
    } else if (failure == QLatin1String("none")) {
        target.clear();
    }
    open(langue);
    Select(pane(), 5, 10);
    // These two targets cannot be opened at all, which Qt reports with a warning when painting
    // begins. Qt Test also fails a test whose announced message does not arrive, so it is
    // announced for these rows only.
    if (failure == QLatin1String("missing folder") || failure == QLatin1String("folder"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QPainter::begin.*")));

    QString shown;
    QString title;
    // The message box opens while the click on Print is still being handled, so its poller has to
    // be in place beforehand. It works beside the one in clickPrint, each acting only on its own
    // window.
    ModalPoller poller(ModalPoller::Named(QStringLiteral("ErreurImpression")), [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        shown = box ? box->text() : QString();
        title = w->windowTitle();
        w->close();
    });
    QVERIFY(clickPrint([&](QPrintDialog& dialog) {
        // Once the dialog is confirmed, the destination it chose cannot take the document.
        connect(&dialog, qOverload<QPrinter*>(&QPrintDialog::accepted), this,
                [&](QPrinter* printer) { printer->setOutputFileName(target); });
        return true;
    }));
    QVERIFY(poller.Seen());
    QCOMPARE(shown, message);
    QCOMPARE(title, langue == 1 ? QStringLiteral("Impression") : QStringLiteral("Print"));
    QVERIFY(!form.isNull() && form->isVisible());
    // The failed print leaves the selection as it was, so the second attempt below prints the same
    // ten characters, "AFT III CH".
    QCOMPARE(SelStart(pane()), 5);
    QCOMPARE(SelLength(pane()), 10);

    // Once the user picks a good destination, the next click prints, and says nothing.
    disk.reset();
    Form4::Printer().setOutputFileName(pdf);
    const QStringList windows = visibleWindows();
    QVERIFY(clickPrint([](QPrintDialog&) { return true; }));
    QTest::qWait(20);
    QCOMPARE(visibleWindows(), windows);
    QCOMPARE(WithoutBlanks(ReadPdf(pdf).text), WithoutBlanks(SelText(pane())));
}

void TestForm4::print_afterAFailureThroughTheDialogPrintsWhole_data()
{
    QTest::addColumn<bool>("smallDisk"); // a full tmpfs (root), else files that may not grow
    QTest::addColumn<QString>("message");
    QTest::newRow("full disk") << true << "The document could not be printed: no space left on the disk.";
    QTest::newRow("file-size limit") << false << "The document could not be printed: the file is larger than allowed.";
}

void TestForm4::print_afterAFailureThroughTheDialogPrintsWhole()
{
    QFETCH(bool, smallDisk);
    QFETCH(QString, message);
    std::optional<platform::testing::SmallDisk> disk;
    // The file-size row fails inside the ordinary temporary folder; only the full-disk row moves
    // the target to the small disk.
    QString failing = dir->filePath(QStringLiteral("limited.pdf"));
    if (smallDisk) {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        disk.emplace();
        QVERIFY(disk->Ready());
        QVERIFY(disk->Fill());
        failing = disk->Path() + QStringLiteral("/preview.pdf");
    }
    open(2);

    // Through the real dialog: the user types the file's name and confirms.
    const auto printTo = [&](const QString& file, QString* said) {
        bool confirmed = false;
        // The text is written only when a message appears, so a string that was empty before the
        // call and is still empty after it means that nothing was said.
        ModalPoller shown(ModalPoller::Named(QStringLiteral("ErreurImpression")), [&](QWidget* w) {
            *said = static_cast<QMessageBox*>(w)->text();
            w->close();
        });
        const bool seen = clickPrint([&](QPrintDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            if (name)
                name->setText(file);
            // Without the field for the file name the dialog is cancelled and printTo returns
            // false, so the test cannot go on with a print to some other destination.
            confirmed = name != nullptr;
            return confirmed;
        });
        return seen && confirmed;
    };

    QString shown;
    {
        // The limit lasts only for this scope. It must be lifted before the second print, which
        // has to write a whole file. The optional leaves it out for the full-disk row.
        std::optional<platform::testing::NoFileSpace> limit;
        if (!smallDisk) {
            limit.emplace();
            QVERIFY(limit->Ready());
        }
        QVERIFY(printTo(failing, &shown));
    }
    QCOMPARE(shown, message);
    // Nothing half written is left where the user asked for the document.
    QVERIFY2(!QFileInfo::exists(failing), qPrintable(failing));

    // The next print, to a disk with room, is whole, and nothing is said.
    shown.clear();
    // The same form and the same printer as in the failed print, so anything the failure left
    // behind in them would show up here.
    QVERIFY(printTo(pdf, &shown));
    QCOMPARE(shown, QString());
    const auto printed = ReadPdf(pdf);
    // A file cut short would not be readable, and the message then gives its size in bytes.
    QVERIFY2(printed.read, qPrintable(QStringLiteral("%1 bytes").arg(QFileInfo(pdf).size())));
    QCOMPARE(WithoutBlanks(printed.text), WithoutBlanks(Text(pane())));
}

// Supplies main() with the application object that widgets need, and runs the private slots of the
// class.
QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
