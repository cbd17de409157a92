/*
 * Checks the catalogue's texts in French and English: a fill writes the global tables TabCode,
 * TabExemple, TabDescription and the string InfoGenerale, a build makes the tree, and the tests
 * compare both with checked-in text files and with the constant tables TextesFR and TextesEN.
 * Those globals are the state that the tests share, so init() empties them before each test row
 * and a test that reads cells must call a fill first. Lookups by caption read the constant tables
 * and work without a fill, which lets the data functions use them; lookups by code search the
 * filled cells. For the full comparison, cells and captions are flattened to escaped lines, and
 * the first line that differs is traced back to its cell.
 */
#include "catalogue/LanguageTexts.h"
#include "catalogue/Module1.h"
#include "platform/RuntimeError.h"
#include "platform/testing/LanguageRows.h"
#include "platform/testing/TreeNodes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

using namespace Module1;
using platform::testing::Items;

namespace {

// Walks the whole range the arrays accept, index 0 included, and not just the nodes, so that no
// text of an earlier fill can make a later check pass.
void ClearCells()
{
    for (int i = TextArray::LowerBound; i <= TextArray::UpperBound(); ++i) {
        TabCode(i).clear();
        TabExemple(i).clear();
        TabDescription(i).clear();
    }
    InfoGenerale.clear();
}

// A flat copy of all the texts, for comparing the state after one sequence of fills with that
// after another. The order of the strings is fixed by Take(), so two snapshots are equal when
// every cell holds the same text.
struct Snapshot {
    QStringList cells;
    bool operator==(const Snapshot& other) const { return cells == other.cells; }
};

Snapshot Take()
{
    Snapshot s;
    // Three strings per index, starting at 0: the cell before the first node belongs to the state
    // too, and a fill that wrote there would show up.
    for (int i = 0; i <= NodeCount(); ++i)
        s.cells << TabCode(i) << TabExemple(i) << TabDescription(i);
    s.cells << InfoGenerale;
    return s;
}

// The reference texts live in tests/data/catalogue-<language>.txt, one cell after another: a line
// naming the cell, then its text indented by two blanks, one file line per text line. The files
// hold ASCII only so that every byte shows: CR, LF and tab are written \r, \n and \t, a backslash
// \\, anything else outside printable ASCII \uXXXX (UTF-16), and a blank that ends a line \u0020.
QString Escaped(QChar c)
{
    switch (c.unicode()) {
    case '\r': return QStringLiteral("\\r");
    case '\n': return QStringLiteral("\\n");
    case '\t': return QStringLiteral("\\t");
    case '\\': return QStringLiteral("\\\\");
    default:
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return QString(c);
    }
}

void AddCell(QStringList& lines, const QString& name, const QString& text)
{
    lines << name;
    QString line;
    const auto close = [&] {
        // Applies just to a last line without a break, since a line closed by LF ends in the
        // letters \n and its blanks already show. Without the escape, an editor that strips
        // trailing blanks would change the reference text unnoticed.
        if (line.endsWith(QLatin1Char(' ')))
            line.replace(line.size() - 1, 1, QStringLiteral("\\u0020"));
        lines << QStringLiteral("  ") + line;
        line.clear();
    };
    for (QChar c : text) {
        line += Escaped(c);
        if (c == QLatin1Char('\n'))
            close();
    }
    // A text that ends with LF has already closed its last line; closing again would add a line
    // holding nothing but the indent.
    if (!line.isEmpty())
        close();
}

// Every cell of the three tables, the general information and the caption of every node,
// in display order, by the index it carries.
QStringList CatalogueLines(const QTreeWidget& tree)
{
    // The captions must stay at the end: goldenComparison_namesCellAndLine() drops the last two
    // lines to imitate a missing node. A change of the order also changes the reference files.
    QStringList lines;
    for (int i = 0; i <= NodeCount(); ++i) {
        AddCell(lines, QStringLiteral("TabCode(%1)").arg(i), TabCode(i));
        AddCell(lines, QStringLiteral("TabExemple(%1)").arg(i), TabExemple(i));
        AddCell(lines, QStringLiteral("TabDescription(%1)").arg(i), TabDescription(i));
    }
    AddCell(lines, QStringLiteral("InfoGenerale"), InfoGenerale);
    for (const QTreeWidgetItem* node : Items(&tree))
        AddCell(lines, QStringLiteral("Node(%1)").arg(platform::testing::IndexOf(node)), node->text(0));
    return lines;
}

QString GoldenPath(const QString& language)
{
    // QUILLMARK_TEST_DATA has to be a string literal, as it is joined to the file name at compile
    // time. "FR" leads to catalogue-fr.txt.
    return QStringLiteral(QUILLMARK_TEST_DATA "/catalogue-%1.txt").arg(language.toLower());
}

// The golden's lines without its comment lines, or an error text.
QStringList ReadGolden(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    // The check covers the comment lines as well. The cast matters where char is signed: a byte
    // such as 0xc3 would be negative there and pass the comparison with 0x7e.
    for (char c : bytes) {
        if (c == '\r' || static_cast<unsigned char>(c) > 0x7e) {
            *error = path + QStringLiteral(": holds a CR or a byte beyond ASCII; write them escaped");
            return {};
        }
    }
    QStringList lines;
    // Dropping lines by their first character cannot lose a text, because text lines begin with
    // two blanks and the names of cells begin with a letter.
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.startsWith('#'))
            lines << QString::fromLatin1(line);
    // The file ends with a line feed, so the split yields an empty last part that CatalogueLines()
    // has no counterpart for.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Empty when both agree; otherwise the cell and the first line that differ.
QString FirstDifference(const QStringList& want, const QStringList& got)
{
    const qsizetype common = qMin(want.size(), got.size());
    qsizetype k = 0;
    while (k < common && want.at(k) == got.at(k))
        ++k;
    // Both ends reached means equal lists. When one list is a prefix of the other, k stops at the
    // end of the shorter one and the difference is the next line of the longer.
    if (k == want.size() && k == got.size())
        return QString();
    const QStringList& named = k < want.size() ? want : got;
    qsizetype header = k;
    while (header > 0 && named.at(header).startsWith(QLatin1Char(' ')))
        --header;
    const QString cell = named.value(header);
    const auto shown = [](const QStringList& lines, qsizetype at) {
        return at < lines.size() ? QLatin1Char('"') + lines.at(at) + QLatin1Char('"') : QStringLiteral("(end of texts)");
    };
    // The two texts go in through one call of arg, which replaces both markers in a single pass.
    // Chained calls would take a "%4" inside the wanted text for a marker.
    return QStringLiteral("%1, line %2 of the cell:\n   want %3\n    got %4")
        .arg(cell).arg(k - header).arg(shown(want, k), shown(got, k));
}

void Fill(const QString& language)
{
    // Any language other than "FR" counts as English, here and in Build() and TextsOf(). The three
    // must agree, or cells, tree and constant table would belong to different languages.
    if (language == QLatin1String("FR"))
        RemplirTextesFR();
    else
        RemplirTextesEN();
}

void Build(const QString& language, QTreeWidget& tree)
{
    if (language == QLatin1String("FR"))
        ConstruireArbreFR(tree);
    else
        ConstruireArbreEN(tree);
}

const LanguageTexts& TextsOf(const QString& language)
{
    return language == QLatin1String("FR") ? TextesFR : TextesEN;
}

// Where the tables put the node of `caption` in `language`, or 0: the rows of this file name
// their nodes, so that a node added before one moves it without touching them.
int IndexOf(const QString& language, const QString& caption)
{
    const LanguageTexts& texts = TextsOf(language);
    // The rows of the constant table count from 0 and the nodes from 1, so row 0 is node 1 and 0
    // is free to mean "not found". The first row with the caption wins.
    for (int i = 0; i < texts.nodeCount; ++i)
        if (QString::fromUtf8(texts.catalogue[i].node) == caption)
            return i + 1;
    return 0;
}

// The filled entry whose code begins with `code`, or 0.
int IndexOfCode(const QString& code)
{
    // The blank after the word keeps a code from matching a longer word that starts the same way.
    // "ClockworkPauses" finds the first entry with that word, with or without an argument;
    // "ClockworkPauses [heure]" finds the one with the hour. Before a fill the codes are empty and
    // the result for such a word is 0.
    for (int i = 1; i <= NodeCount(); ++i)
        if (TabCode(i) == code || TabCode(i).startsWith(code + QLatin1Char(' ')))
            return i;
    return 0;
}

// The entry of the levels' cheat, whose description is the one text of many lines.
int LevelTextIndex()
{
    return IndexOfCode(QStringLiteral("TravelGate"));
}

// A macro because QVERIFY2 returns from the function it stands in: in a helper it would leave the
// helper and the test would go on with a null node. It expands to a declaration and a check, so it
// needs a braced block around it and declares the name given as its first argument.
#define VERIFY_NODE(node, tree, index) \
    QTreeWidgetItem* node = platform::testing::Node(&(tree), index); \
    QVERIFY2(node, qPrintable(QStringLiteral("no node %1; the tree has %2").arg(index).arg(Items(&(tree)).size())))

QStringList LevelLines()
{
    // Each line ends with a break, so the split gives one part more than there are lines: 57
    // breaks make 58 parts, the last of them empty. Positions in the result count from 0, while
    // the tests give line numbers from 1.
    QStringList lines = TabDescription(LevelTextIndex()).split(QStringLiteral("\r\n"));
    lines.removeLast(); // the text ends with a break
    return lines;
}

} // namespace

// QtTest runs each private slot as a test and takes its rows from the slot of the same name with
// _data added, so the two names must be changed together. The rows that need nothing but a
// language share languages().
class TestCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before every row, not once per test function. The rows therefore do not
    // depend on their order, and a test may leave altered cells behind.
    void init() { ClearCells(); }

    void fill_matchesReferenceTexts_data() { languages(); }
    void fill_matchesReferenceTexts();
    void goldenComparison_namesCellAndLine_data();
    void goldenComparison_namesCellAndLine();
    void fill_cells_data();
    void fill_cells();
    void fill_kindsOfNodes_data() { languages(); }
    void fill_kindsOfNodes();
    void fill_onlyCrLfBreaksAndKnownCharacters_data();
    void fill_onlyCrLfBreaksAndKnownCharacters();
    void levelText_shape_data() { languages(); }
    void levelText_shape();
    void levelText_blankRuns_data();
    void levelText_blankRuns();
    void generalInfo_joinedParagraph_data();
    void generalInfo_joinedParagraph();
    void fillOtherThenSame_leavesSingleFill_data() { languages(); }
    void fillOtherThenSame_leavesSingleFill();
    void access_outsideBounds_raisesSubscriptOutOfRange_data();
    void access_outsideBounds_raisesSubscriptOutOfRange();
    void tree_layout_data() { languages(); }
    void tree_layout();
    void tables_sameLayoutInBothLanguages();
    void tree_captions_data();
    void tree_captions();

private:
    // The column must be called "language", since the tests fetch it under that name.
    static void languages() { platform::testing::AddLanguageRows<QString>("language", "FR", "EN"); }
};

// Every byte of every cell and caption at once, against the checked-in texts. After a deliberate
// change of the texts, QUILLMARK_WRITE_GOLDENS=1 rewrites the files (and skips the comparison).
void TestCatalogue::fill_matchesReferenceTexts()
{
    QFETCH(QString, language);
    QTreeWidget tree;
    Fill(language);
    Build(language, tree);
    // Taken before the choice between writing and comparing, so that a rewritten file holds
    // exactly the lines a later run compares.
    const QStringList got = CatalogueLines(tree);
    const QString path = GoldenPath(language);
    if (qEnvironmentVariableIsSet("QUILLMARK_WRITE_GOLDENS")) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
        // The leading # makes ReadGolden() skip this line.
        file.write("# The reference texts of tst_catalogue, escaped (see Escaped() there).\n");
        // Nothing is lost in toLatin1(), as the lines have been escaped to ASCII. The final line
        // feed is the one whose empty remainder ReadGolden() removes.
        file.write(got.join(QLatin1Char('\n')).toLatin1() + '\n');
        // Leaves the function, so a rewriting run is reported as skipped and cannot be mistaken
        // for a successful comparison.
        QSKIP("rewrote the reference texts");
    }
    QString error;
    const QStringList want = ReadGolden(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString difference = FirstDifference(want, got);
    QVERIFY2(difference.isEmpty(), qPrintable(GoldenPath(language) + QStringLiteral(": ") + difference));
}

// The ways in which goldenComparison_namesCellAndLine() spoils the French texts. The metatype
// declaration lets the value travel in a data column.
enum class Change { LevelLine, LastBlank, Accent, MissingNode };
Q_DECLARE_METATYPE(Change)

void TestCatalogue::goldenComparison_namesCellAndLine_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");
    // The indexes come from the captions in the constant table because the cells are not filled
    // when the rows are made. Taking them from there also keeps the messages right when nodes
    // move.
    const int level = IndexOf(QStringLiteral("FR"), QStringLiteral("Choisir un Niveau"));
    const int last = NodeCount();
    const int gold = IndexOf(QStringLiteral("FR"), QStringLiteral("L'or"));
    QTest::newRow("one line of the level text") << Change::LevelLine
        << QStringLiteral("TabDescription(%1), line 3 of the cell:").arg(level);
    QTest::newRow("a blank at the end") << Change::LastBlank
        << QStringLiteral("TabDescription(%1), line 1 of the cell:\n   want \"  Supprime le d\\u00e9lai normalement necessaire entre deux sorts\"\n"
                          "    got \"  Supprime le d\\u00e9lai normalement necessaire entre deux sorts\\u0020\"").arg(last);
    QTest::newRow("an accent lost") << Change::Accent
        << QStringLiteral("TabDescription(%1), line 1 of the cell:").arg(gold);
    QTest::newRow("the last node missing") << Change::MissingNode
        << QStringLiteral("Node(%1), line 0 of the cell:\n   want \"Node(%1)\"\n    got (end of texts)").arg(last);
}

// The comparison itself: a changed text must fail with its cell and line, not pass.
void TestCatalogue::goldenComparison_namesCellAndLine()
{
    QFETCH(Change, change);
    QFETCH(QString, message);
    QTreeWidget tree;
    RemplirTextesFR();
    ConstruireArbreFR(tree);
    QString error;
    const QStringList want = ReadGolden(GoldenPath(QStringLiteral("FR")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The untouched texts must agree first; otherwise the difference found below might come from
    // something other than the change made here.
    QCOMPARE(FirstDifference(want, CatalogueLines(tree)), QString());
    QStringList got;
    switch (change) {
    case Change::LevelLine: {
        // Split and join with the same separator restore the text exactly, including the final
        // break, which survives as an empty last part. The third line is thus the sole difference.
        QStringList lines = TabDescription(LevelTextIndex()).split(QStringLiteral("\r\n"));
        lines[2] += QLatin1Char('x');
        TabDescription(LevelTextIndex()) = lines.join(QStringLiteral("\r\n"));
        break;
    }
    case Change::LastBlank: TabDescription(NodeCount()) += QLatin1Char(' '); break;
    case Change::Accent: TabDescription(IndexOfCode(QStringLiteral("MarbleDusk"))).replace(QChar(0xe9), QLatin1Char('e')); break;
    case Change::MissingNode: break;
    }
    // Has to follow the switch, since the lines are copies and would not show a later change of
    // the cells.
    got = CatalogueLines(tree);
    if (change == Change::MissingNode)
        got.erase(got.end() - 2, got.end()); // the header and the caption of the last node
    const QString difference = FirstDifference(want, got);
    QVERIFY2(difference.startsWith(message), qPrintable(difference));
}

void TestCatalogue::fill_cells_data()
{
    // The strings are compared character for character, so missing blanks and spellings such as
    // "[amountt]" are part of what is pinned. A null description, QString(), means "do not
    // compare" and is used for the level text, which has its own tests; an empty "" is compared
    // and demands an empty cell.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("description");

    QTest::newRow("FR gold") << "FR" << "L'or" << "MarbleDusk [montant]" << "MarbleDusk 526"
        << QString::fromUtf8("Donne immediatement [montant] en or. Si aucun montant n'est indiqué, donne 500 en or.");
    QTest::newRow("FR no blank after the stop") << "FR" << "L'or et le bois" << "CopperMoney [montant]" << "CopperMoney 22"
        << QString::fromUtf8("Donne immediatement [montant] en bois et en or.Si aucun montant n'est indiqué, donne 500 en or et en bois.");
    QTest::newRow("FR shared word, no argument") << "FR" << "Arreter le temps" << "ClockworkPauses" << "ClockworkPauses"
        << QString::fromUtf8("Arrete le defilement du temps. Si ce dernier est déjà arreté, le remet en route.");
    QTest::newRow("FR shared word, hour") << "FR" << "Choisir l'heure" << "ClockworkPauses [heure]" << "ClockworkPauses 11"
        << QString::fromUtf8("Force l'horloge sur l'heure desirée. On ne peut pas choisir les minutes.");
    QTest::newRow("FR level code") << "FR" << "Choisir un Niveau" << "TravelGate [race] [niveau]" << "TravelGate human 5"
        << QString();
    QTest::newRow("FR category") << "FR" << "battailes" << "" << "" << "Cheats concernant la gestion des combats";
    QTest::newRow("FR last") << "FR" << QString::fromUtf8("Délai entre les sorts") << "TheCalmRemain" << "TheCalmRemain"
        << QString::fromUtf8("Supprime le délai normalement necessaire entre deux sorts");
    QTest::newRow("EN amount") << "EN" << "Gold" << "MarbleDusk [amount]" << "MarbleDusk 526"
        << "Gives you [amount] of gold. If no amount is specified, gives you 500 units of gold.";
    QTest::newRow("EN amountt") << "EN" << "Gold and lumbers" << "CopperMoney [amountt]" << "CopperMoney 22"
        << "Gives you [amount] of gold and lumber. If no amount is specified, gives you 500 units of gold and 500 of lumbers.";
    QTest::newRow("EN heure") << "EN" << "Choose time" << "ClockworkPauses [heure]" << "ClockworkPauses 11"
        << "Forces clock on the given time. Yoou can't choose the minutes.";
    QTest::newRow("EN level code") << "EN" << "Choose a level" << "TravelGate [race] [level]" << "TravelGate human 5"
        << QString();
    QTest::newRow("EN category") << "EN" << "Basement" << "" << "" << "Cheats about the basement (food, construction...)";
    QTest::newRow("EN no blank after the stop") << "EN" << "Full Upgrades" << "QuickAndClean" << "QuickAndClean"
        << "Increases your researches of one level.You can repeat this code to access higher levels.";
    QTest::newRow("EN last") << "EN" << "Spell cool down" << "TheCalmRemain" << "TheCalmRemain"
        << "Suppresses the normally needed time between two spell cast.";
}

void TestCatalogue::fill_cells()
{
    QFETCH(QString, language);
    QFETCH(QString, node);
    QFETCH(QString, code);
    QFETCH(QString, example);
    QFETCH(QString, description);
    const int index = IndexOf(language, node);
    // Needed before the cells are read: index 0 is a legal cell, so an unknown caption would raise
    // no error and the comparison would look at the wrong place.
    QVERIFY2(index > 0, qPrintable(node));
    Fill(language);
    QCOMPARE(TabCode(index), code);
    QCOMPARE(TabExemple(index), example);
    if (!description.isNull())
        QCOMPARE(TabDescription(index), description);
}

void TestCatalogue::fill_kindsOfNodes()
{
    QFETCH(QString, language);
    Fill(language);
    // Index 0 belongs to no node and index 1 is the root, which has a caption but no texts in the
    // tables.
    QVERIFY(TabCode(0).isEmpty() && TabExemple(0).isEmpty() && TabDescription(0).isEmpty());
    QVERIFY(TabCode(1).isEmpty() && TabExemple(1).isEmpty() && TabDescription(1).isEmpty());

    const LanguageTexts& texts = TextsOf(language);
    QCOMPARE(texts.nodeCount, NodeCount());
    for (int i = 2; i <= NodeCount(); ++i) {
        // Node i is described by row i - 1. The loop starts at node 2, so a second root anywhere
        // in the table fails here.
        const NodeKind kind = texts.catalogue[i - 1].kind;
        QVERIFY2(kind != NodeKind::Root, qPrintable(QString::number(i)));
        // A category carries one line of description and no code. tree_captions() relies on the
        // empty code to tell categories from entries.
        if (kind == NodeKind::Category) {
            QVERIFY2(TabCode(i).isEmpty() && TabExemple(i).isEmpty(), qPrintable(QString::number(i)));
            QVERIFY(!TabDescription(i).isEmpty());
            QVERIFY(!TabDescription(i).contains(QLatin1Char('\n')));
            continue;
        }
        QVERIFY2(!TabCode(i).isEmpty() && !TabDescription(i).isEmpty(), qPrintable(QString::number(i)));
        // The example must repeat the word of the code: "MarbleDusk [montant]" has the word
        // "MarbleDusk" and the example "MarbleDusk 526".
        const QString word = TabCode(i).section(QLatin1Char(' '), 0, 0);
        QVERIFY(TabExemple(i).startsWith(word));
        // A code that takes arguments shows them in brackets, and its example gives values.
        if (TabCode(i).contains(QLatin1Char('['))) {
            QVERIFY2(TabExemple(i) != TabCode(i), qPrintable(TabCode(i)));
            QVERIFY2(!TabExemple(i).contains(QLatin1Char('[')), qPrintable(TabExemple(i)));
        } else {
            QCOMPARE(TabExemple(i), TabCode(i));
        }
        // The level text is left out because its indents and its final break are wanted;
        // levelText_shape() and levelText_blankRuns() check them instead.
        if (i != LevelTextIndex()) {
            for (const QString& text : {TabCode(i), TabExemple(i), TabDescription(i)}) {
                QVERIFY2(text == text.trimmed(), qPrintable(text));
                QVERIFY2(!text.contains(QStringLiteral("  ")), qPrintable(text));
            }
        }
    }
    // One word, two entries: with and without the hour.
    QVERIFY(IndexOfCode(QStringLiteral("ClockworkPauses")) > 0);
    QVERIFY(TabCode(IndexOfCode(QStringLiteral("ClockworkPauses"))) != TabCode(IndexOfCode(QStringLiteral("ClockworkPauses [heure]"))));
}

void TestCatalogue::fill_onlyCrLfBreaksAndKnownCharacters_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("allowed");
    QTest::newRow("French") << "FR" << QString::fromUtf8("éèà·");
    QTest::newRow("English") << "EN" << QString::fromUtf8("·");
}

void TestCatalogue::fill_onlyCrLfBreaksAndKnownCharacters()
{
    QFETCH(QString, language);
    QFETCH(QString, allowed);
    Fill(language);
    const Snapshot s = Take();
    QSet<QChar> seen;
    for (const QString& cell : s.cells) {
        for (int k = 0; k < cell.size(); ++k) {
            const QChar c = cell.at(k);
            // CR and LF are handled before the range checks, as both lie below 0x20. Each must
            // have the other as its neighbour, so a lone CR, a lone LF and a reversed pair all
            // fail.
            if (c == QLatin1Char('\r'))
                QVERIFY(k + 1 < cell.size() && cell.at(k + 1) == QLatin1Char('\n'));
            else if (c == QLatin1Char('\n'))
                QVERIFY(k > 0 && cell.at(k - 1) == QLatin1Char('\r'));
            else if (c.unicode() > 0x7e) {
                QVERIFY2(allowed.contains(c), qPrintable(cell));
                seen.insert(c);
            } else {
                // A tab fails here too, since it is below 0x20 and has no branch of its own.
                QVERIFY(c.unicode() >= 0x20);
            }
        }
    }
    // Every character found is in the allowed list, so equal sizes mean that each allowed one also
    // occurs. A text that lost all its accents would otherwise pass.
    QCOMPARE(seen.size(), allowed.size());
}

void TestCatalogue::levelText_shape()
{
    QFETCH(QString, language);
    Fill(language);
    QVERIFY(LevelTextIndex() > 0);
    const QString text = TabDescription(LevelTextIndex());
    QCOMPARE(text.count(QStringLiteral("\r\n")), 57);
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));

    const QStringList lines = LevelLines();
    QCOMPARE(lines.size(), 57);
    // Line numbers from 1, hence the - 1 at each access.
    for (int line : {6, 8, 10, 24, 36, 48})
        QVERIFY2(lines.at(line - 1).isEmpty(), qPrintable(QString::number(line)));

    // Numbered lines: blanks, (n), blank, middle dot, blank; numbers restart per campaign.
    static const QRegularExpression numbered(QString::fromUtf8("^ {3,4}\\((\\d+)\\) · \\S"));
    // First and last numbered line of each campaign, both included: 12 to 23 makes the 12 lines
    // given in counts. The gaps between the ranges hold the blank line and the heading.
    const QList<QPair<int, int>> campaigns{{12, 23}, {26, 35}, {38, 47}, {50, 57}};
    const QList<int> counts{12, 10, 10, 8};
    int numberedLines = 0;
    for (int c = 0; c < campaigns.size(); ++c) {
        QVERIFY(lines.at(campaigns[c].first - 2).startsWith(QStringLiteral("- ")));
        int expected = 1;
        for (int line = campaigns[c].first; line <= campaigns[c].second; ++line, ++expected) {
            const auto m = numbered.match(lines.at(line - 1));
            QVERIFY2(m.hasMatch(), qPrintable(lines.at(line - 1)));
            QCOMPARE(m.captured(1).toInt(), expected);
            // The closing brackets line up: one-digit numbers have four blanks before the bracket,
            // two-digit numbers three.
            QCOMPARE(lines.at(line - 1).indexOf(QLatin1Char('(')), expected < 10 ? 4 : 3);
            ++numberedLines;
        }
        QCOMPARE(expected - 1, counts[c]);
    }
    QCOMPARE(numberedLines, 40);
}

void TestCatalogue::levelText_blankRuns_data()
{
    // The lines are counted from 1, and trailing is the exact number of blanks before the break.
    // The contained piece pins blanks inside the line, such as the two in "Interlude  :" where the
    // English text has one.
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("trailing");
    QTest::addColumn<QString>("contains");

    QTest::newRow("FR 1 ends in a blank") << "FR" << 1 << 1 << "sont : ";
    QTest::newRow("FR 9 ends in a blank") << "FR" << 9 << 1 << "sonts : ";
    QTest::newRow("FR 14 interlude, two blanks") << "FR" << 14 << 0 << "Interlude  : Rencontre";
    QTest::newRow("FR 16 no trailing blank") << "FR" << 16 << 0 << QString::fromUtf8("Damnés");
    QTest::newRow("FR 21 two-digit number") << "FR" << 21 << 1 << "   (10) ";
    QTest::newRow("FR 32 interlude") << "FR" << 32 << 1 << QString::fromUtf8("Interlude  : La révélation");
    QTest::newRow("FR 49 heading") << "FR" << 49 << 1 << "(nightElf): ";
    QTest::newRow("FR 57 last") << "FR" << 57 << 0 << QString::fromUtf8("Crépuscule des dieux");
    QTest::newRow("EN 1 ends in a blank") << "EN" << 1 << 1 << "races are ";
    QTest::newRow("EN 14 interlude, one blank") << "EN" << 14 << 1 << "Interlude : Jaina's";
    QTest::newRow("EN 18 two trailing blanks") << "EN" << 18 << 2 << "Prophet  ";
    QTest::newRow("EN 32 two trailing blanks") << "EN" << 32 << 2 << "Revelation  ";
    QTest::newRow("EN 49 heading typo") << "EN" << 49 << 1 << "- CNightelf Sentinel";
    QTest::newRow("EN 57 last") << "EN" << 57 << 0 << "Twilight of the Gods";
}

void TestCatalogue::levelText_blankRuns()
{
    QFETCH(QString, language);
    QFETCH(int, line);
    QFETCH(int, trailing);
    QFETCH(QString, contains);
    Fill(language);
    const QString text = LevelLines().at(line - 1);
    int blanks = 0;
    // The first condition ends the count on a line that is empty or all blanks, before the
    // position falls below 0.
    while (blanks < text.size() && text.at(text.size() - 1 - blanks) == QLatin1Char(' '))
        ++blanks;
    QCOMPARE(blanks, trailing);
    QVERIFY2(text.contains(contains), qPrintable(text));
}

void TestCatalogue::generalInfo_joinedParagraph_data()
{
    QTest::addColumn<QString>("language");
    // The piece of text where two sentences meet without a blank; it shows that they form one
    // paragraph with no break between them.
    QTest::addColumn<QString>("join");
    QTest::addColumn<QString>("first");
    QTest::newRow("French") << "FR" << QString::fromUtf8("[entrée].vous devriez")
                            << QString::fromUtf8("- Les codes donnés ici ne fonctionnent qu'en mode solo");
    QTest::newRow("English") << "EN" << "[enter] again.You should"
                             << "- The codes given here only works in campaing mode";
}

void TestCatalogue::generalInfo_joinedParagraph()
{
    QFETCH(QString, language);
    QFETCH(QString, join);
    QFETCH(QString, first);
    Fill(language);
    // Four breaks and none at the end make five lines: three paragraphs with an empty line between
    // neighbours.
    QCOMPARE(InfoGenerale.count(QStringLiteral("\r\n")), 4);
    QVERIFY(!InfoGenerale.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = InfoGenerale.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), first);
    QVERIFY(lines.at(1).isEmpty() && lines.at(3).isEmpty());
    QVERIFY(lines.at(2).contains(join));
    for (const QString& line : lines)
        QCOMPARE(line, line.trimmed());
}

void TestCatalogue::fillOtherThenSame_leavesSingleFill()
{
    QFETCH(QString, language);
    const QString other = language == QLatin1String("FR") ? QStringLiteral("EN") : QStringLiteral("FR");
    Fill(language);
    // init() has emptied the cells, so this is the result of exactly one fill and serves as the
    // measure for the sequences below.
    const Snapshot single = Take();

    ClearCells();
    Fill(language);
    Fill(other);
    // Shows that the other language really replaced something. If both fills gave the same texts,
    // the equality after the next fill would prove nothing.
    QVERIFY(!(Take() == single));
    Fill(language);
    QVERIFY(Take() == single);
    Fill(language); // the level text starts over instead of growing
    QVERIFY(Take() == single);
}

void TestCatalogue::access_outsideBounds_raisesSubscriptOutOfRange_data()
{
    // Both limits are tested from either side: 0 and the last node are legal, -1 and one past the
    // last node are not.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("raises");
    QTest::newRow("-1") << -1 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("last node") << NodeCount() << false;
    QTest::newRow("one past the last") << NodeCount() + 1 << true;
    QTest::newRow("32767") << 32767 << true;
    QTest::newRow("-32768") << -32768 << true;
}

void TestCatalogue::access_outsideBounds_raisesSubscriptOutOfRange()
{
    QFETCH(int, index);
    QFETCH(bool, raises);
    // Through pointers, so that the assignment reaches the real tables and not copies. For legal
    // indexes the "x" stays in the cells until init() clears them.
    for (TextArray* table : {&TabCode, &TabExemple, &TabDescription}) {
        // Reset for each table, so that an error raised by the one before cannot count for this
        // one. It stays 0 when nothing is raised; 9 is the number of the subscript error.
        int number = 0;
        try {
            (*table)(index) = QStringLiteral("x");
        } catch (const platform::RuntimeError& e) {
            number = e.Number();
        }
        QCOMPARE(number, raises ? 9 : 0);
    }
}

// The tree follows the table: each category under the root, each entry under the category
// above it, all collapsed and nothing selected.
void TestCatalogue::tree_layout()
{
    QFETCH(QString, language);
    const LanguageTexts& texts = TextsOf(language);
    QTreeWidget tree;
    // No fill is needed: the layout is compared with the constant table and the cells are not
    // read.
    Build(language, tree);

    QCOMPARE(texts.nodeCount, NodeCount());
    const QList<QTreeWidgetItem*> shown = Items(&tree);
    QCOMPARE(shown.size(), NodeCount());
    QCOMPARE(tree.topLevelItemCount(), 1);
    QVERIFY(tree.selectedItems().isEmpty());
    QCOMPARE(texts.catalogue[0].kind, NodeKind::Root);

    // The node of the nearest category above. It stays 0 until one has been met, so an entry
    // placed directly after the root fails.
    int lastCategory = 0;
    for (int i = 1; i <= NodeCount(); ++i) {
        VERIFY_NODE(node, tree, i);
        // The index is the node's place in display order, as the tables are laid out.
        QCOMPARE(shown.indexOf(node) + 1, i);
        QVERIFY2(!node->isExpanded(), qPrintable(QString::number(i)));
        switch (texts.catalogue[i - 1].kind) {
        case NodeKind::Root:
            QCOMPARE(i, 1);
            QVERIFY(node->parent() == nullptr);
            break;
        case NodeKind::Category: {
            QCOMPARE(platform::testing::IndexOf(node->parent()), 1);
            int entries = 0;
            // As rows count from 0, row i is the node after node i: for a category at node 2 the
            // count starts at row 2, which is node 3. The first condition keeps the row inside the
            // table when the last category reaches its end.
            while (i + entries < NodeCount() && texts.catalogue[i + entries].kind == NodeKind::Entry)
                ++entries;
            QVERIFY2(entries > 0, qPrintable(QString::number(i)));
            QCOMPARE(node->childCount(), entries);
            lastCategory = i;
            break;
        }
        case NodeKind::Entry:
            QVERIFY2(lastCategory > 0, qPrintable(QString::number(i)));
            QCOMPARE(platform::testing::IndexOf(node->parent()), lastCategory);
            QCOMPARE(node->childCount(), 0);
            break;
        }
    }
}

// Both languages have the same nodes in the same places: the tables are addressed by index
// whichever language filled them, and a fill must overwrite every cell of the other.
void TestCatalogue::tables_sameLayoutInBothLanguages()
{
    // Comes before the loop because a failed comparison leaves the function, so tables of
    // different length are not read side by side. That the count also equals NodeCount() is
    // checked per language in fill_kindsOfNodes() and tree_layout().
    QCOMPARE(TextesEN.nodeCount, TextesFR.nodeCount);
    for (int i = 0; i < NodeCount(); ++i)
        QVERIFY2(TextesFR.catalogue[i].kind == TextesEN.catalogue[i].kind,
                 qPrintable(QStringLiteral("node %1: %2 / %3").arg(i + 1).arg(QString::fromUtf8(TextesFR.catalogue[i].node),
                                                                          QString::fromUtf8(TextesEN.catalogue[i].node))));
}

void TestCatalogue::tree_captions_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cell"); // the node's code, a category's description, empty for the root
    QTest::addColumn<QString>("caption");
    QTest::newRow("FR root") << "FR" << "" << "Cheats warcraft III - infos generales";
    QTest::newRow("FR gold") << "FR" << "MarbleDusk [montant]" << "L'or";
    QTest::newRow("FR battles typo") << "FR" << "Cheats concernant la gestion des combats" << "battailes";
    QTest::newRow("FR last") << "FR" << "TheCalmRemain" << QString::fromUtf8("Délai entre les sorts");
    QTest::newRow("EN root") << "EN" << "" << "Cheats warcraft III - global info";
    QTest::newRow("EN lowercase defeat") << "EN" << "WinterCameIntoOurVales" << "instant defeat";
    QTest::newRow("EN basement") << "EN" << "Cheats about the basement (food, construction...)" << "Basement";
    QTest::newRow("EN last") << "EN" << "TheCalmRemain" << "Spell cool down";
}

// Each node's caption goes with its own texts.
void TestCatalogue::tree_captions()
{
    QFETCH(QString, language);
    QFETCH(QString, cell);
    QFETCH(QString, caption);
    QTreeWidget tree;
    Fill(language);
    Build(language, tree);
    // The root has no texts to be found by, so an empty cell stands for it directly. For the
    // others the index starts again at 0, which marks "not found" and also lets the loop stop at
    // the first match.
    int index = 1;
    if (!cell.isEmpty()) {
        index = 0;
        for (int i = 2; i <= NodeCount() && !index; ++i)
            if (TabCode(i) == cell || (TabCode(i).isEmpty() && TabDescription(i) == cell))
                index = i;
        QVERIFY2(index > 0, qPrintable(cell));
    }
    VERIFY_NODE(node, tree, index);
    QCOMPARE(node->text(0), caption);
}

// The tests create widgets, which need a QApplication; with Qt Widgets in the build this macro
// provides one. The moc include after it is required because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
