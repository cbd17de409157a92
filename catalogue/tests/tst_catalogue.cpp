/*
 * Checks the catalogue in both languages: the cells after a fill, the tree after a build, and the
 * bounds of the tables. One broad test writes the cells and captions out as escaped lines and
 * compares them with a reference file, while the others pin down single rules, so that a failure
 * says what broke. The tables are globals shared by the tests, so init() empties them before each
 * run, and a test fills them before it reads. Fill and Build pick the routine from the "FR" or
 * "EN" of the data row. The comparison helper has a test of its own, which damages a text and
 * expects the right cell to be named.
 */
#include "catalogue/Layout.h"
#include "catalogue/Module1.h"
#include "platform/RuntimeError.h"
#include "platform/controls/TreeView.h"
#include "platform/testing/LanguageRows.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Module1;

// The tree's layout is fixed: the rest of this file counts on these two places.
static_assert(NodeCount == 30 && LevelTextIndex == 12, "the fixed layout of the tree");

namespace {

// A fill does not write index 0, the root or the code cells of categories, so whatever a test left
// there would survive into the next one. Clearing covers the full bounds for that reason.
void ClearCells()
{
    for (int i = TextArray::LowerBound; i <= TextArray::UpperBound; ++i) {
        TabCode(i).clear();
        TabExemple(i).clear();
        TabDescription(i).clear();
    }
    InfoGenerale.clear();
}

// A flat copy of the three tables and the general information, 31 x 3 + 1 = 94 strings. QString's
// == takes null and empty as equal, so a snapshot does not tell a cleared cell from one filled
// with "".
struct Snapshot {
    QStringList cells;
    bool operator==(const Snapshot& other) const { return cells == other.cells; }
};

// Reads the globals as they stand at the call; later fills do not change a snapshot already taken.
Snapshot Take()
{
    Snapshot s;
    for (int i = 0; i <= NodeCount; ++i)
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
    // Ends the current file line. A blank before a break is followed by the visible \r\n and needs
    // no escape; this replaces the blank that would be the last character of the file line, where
    // an editor might strip it.
    const auto close = [&] {
        if (line.endsWith(QLatin1Char(' ')))
            line.replace(line.size() - 1, 1, QStringLiteral("\\u0020"));
        lines << QStringLiteral("  ") + line;
        line.clear();
    };
    for (QChar c : text) {
        line += Escaped(c);
        // The test looks at the raw character, not at the escaped text, so the LF is already part
        // of the line that it closes.
        if (c == QLatin1Char('\n'))
            close();
    }
    // Writes what follows the last break. A text that ends with a break, as the level text does,
    // leaves nothing here and gets no extra empty line.
    if (!line.isEmpty())
        close();
}

// Every cell of the three tables, the general information and the caption of every node.
QStringList CatalogueLines(const platform::TreeView& tree)
{
    QStringList lines;
    // Starts at 0 although no node has that index, so a stray write to that cell shows up as a
    // difference.
    for (int i = 0; i <= NodeCount; ++i) {
        AddCell(lines, QStringLiteral("TabCode(%1)").arg(i), TabCode(i));
        AddCell(lines, QStringLiteral("TabExemple(%1)").arg(i), TabExemple(i));
        AddCell(lines, QStringLiteral("TabDescription(%1)").arg(i), TabDescription(i));
    }
    AddCell(lines, QStringLiteral("InfoGenerale"), InfoGenerale);
    // Runs to the tree's own count, not to NodeCount: a tree one node short gives a shorter list,
    // which the comparison reports, instead of an exception from Item().
    for (int i = 1; i <= tree.Nodes.Count(); ++i)
        AddCell(lines, QStringLiteral("Node(%1)").arg(i), tree.Nodes.Item(i)->Text());
    return lines;
}

QString GoldenPath(const QString& language)
{
    // "FR" leads to catalogue-fr.txt. QUILLMARK_TEST_DATA has to be a string literal, because it
    // is joined to the next one at compile time.
    return QStringLiteral(QUILLMARK_TEST_DATA "/catalogue-%1.txt").arg(language.toLower());
}

// The golden's lines without its comment lines, or an error text.
QStringList ReadGolden(const QString& path, QString* error)
{
    // `error` must point to a string. An empty list alone does not mean failure, since an empty
    // file gives one too, so callers test the error text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    for (char c : bytes) {
        // Refuses the file instead of comparing it. Line ends turned into CR LF would otherwise
        // make each line differ by a character that the message cannot show.
        if (c == '\r' || static_cast<unsigned char>(c) > 0x7e) {
            *error = path + QStringLiteral(": holds a CR or a byte beyond ASCII; write them escaped");
            return {};
        }
    }
    QStringList lines;
    // A comment has its # in the first column. Text lines are indented by two blanks, so a text
    // that begins with # is kept.
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.startsWith('#'))
            lines << QString::fromLatin1(line);
    // The file ends with a line feed, and split() returns an empty element after it. One is
    // removed; further empty lines at the end count as a difference.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Empty when both agree; otherwise the cell and the first line that differ.
QString FirstDifference(const QStringList& want, const QStringList& got)
{
    // The walk stops at the shorter list, so at() stays in range for both.
    const qsizetype common = qMin(want.size(), got.size());
    qsizetype k = 0;
    while (k < common && want.at(k) == got.at(k))
        ++k;
    // Equal only when both lists ran out together. If one is longer, k stands on its first extra
    // line.
    if (k == want.size() && k == got.size())
        return QString();
    // Takes the list that still has a line at k, preferring the expected one. When `want` has run
    // out, `got` must be longer, or the return above would have been taken.
    const QStringList& named = k < want.size() ? want : got;
    // Walks back to the cell's name. Text lines start with a blank and names do not, so k - header
    // is the line within the cell, counted from 1, and 0 means that the name line itself differs.
    qsizetype header = k;
    while (header > 0 && named.at(header).startsWith(QLatin1Char(' ')))
        --header;
    const QString cell = named.value(header);
    const auto shown = [](const QStringList& lines, qsizetype at) {
        return at < lines.size() ? QLatin1Char('"') + lines.at(at) + QLatin1Char('"') : QStringLiteral("(end of texts)");
    };
    // The two shown texts go in through one arg() call, which replaces both places in a single
    // pass. Chained calls would treat a %4 inside the first text as a place to fill.
    return QStringLiteral("%1, line %2 of the cell:\n   want %3\n    got %4")
        .arg(cell).arg(k - header).arg(shown(want, k), shown(got, k));
}

// Anything but "FR" fills in English, so a mistyped language in a data row would not be noticed
// here.
void Fill(const QString& language)
{
    if (language == QLatin1String("FR"))
        RemplirTextesFR();
    else
        RemplirTextesEN();
}

// `tree` should be empty and the same language filled beforehand, as Module1.h asks. `info` runs
// inside this call.
void Build(const QString& language, platform::TreeView& tree, const std::function<void()>& info)
{
    if (language == QLatin1String("FR"))
        ConstruireArbreFR(tree, info);
    else
        ConstruireArbreEN(tree, info);
}

// The node at `index`, or null when the tree has none there: a tree builder that adds a node
// too few must fail the test that looks for it, not abort the whole program.
platform::Node* NodeAt(const platform::TreeView& tree, int index)
{
    try {
        // Only the platform's RuntimeError becomes null; another exception type would still leave
        // the function.
        return tree.Nodes.Item(index);
    } catch (const platform::RuntimeError&) {
        return nullptr;
    }
}

// Expands to a declaration and a check, so the name stays usable in the lines that follow, and the
// macro cannot be the body of an if without braces. QVERIFY2 returns from the enclosing function
// on failure, so it belongs directly in a test function, not in a helper that returns a value.
#define VERIFY_NODE(node, tree, index) \
    platform::Node* node = NodeAt(tree, index); \
    QVERIFY2(node, qPrintable(QStringLiteral("no node %1; the tree has %2").arg(index).arg((tree).Nodes.Count())))

QStringList LevelLines()
{
    // Splitting 57 breaks gives 58 parts, the last one empty. That part is dropped without a look
    // at it, which is why levelText_shape first checks that the text ends with a break. The
    // language must have been filled before.
    QStringList lines = TabDescription(LevelTextIndex).split(QStringLiteral("\r\n"));
    lines.removeLast(); // the text ends with a break
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test and takes a slot named with _data as the source of its
// rows. The tests share nothing but the global tables.
class TestCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well as before each test, so a French row does not see what an
    // English row left behind.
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
    void tree_captions_data();
    void tree_captions();
    void tree_clearThenRebuild_restartsIndices();

private:
    // Supplies the "language" column for tests that make the same checks in both languages; each
    // fetches it as a QString.
    static void languages() { platform::testing::AddLanguageRows<QString>("language", "FR", "EN"); }
};

// Every byte of every cell and caption at once, against the checked-in texts. After a deliberate
// change of the texts, QUILLMARK_WRITE_GOLDENS=1 rewrites the files (and skips the comparison).
void TestCatalogue::fill_matchesReferenceTexts()
{
    QFETCH(QString, language);
    platform::TreeView tree;
    // The fill comes before the build, the order Module1.h demands.
    Fill(language);
    Build(language, tree, [] {});
    const QStringList got = CatalogueLines(tree);
    const QString path = GoldenPath(language);
    // Tests whether the variable is set, not its value, so setting it to 0 rewrites the files too.
    if (qEnvironmentVariableIsSet("QUILLMARK_WRITE_GOLDENS")) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
        // ReadGolden drops this line because it begins with #.
        file.write("# The reference texts of tst_catalogue, escaped (see Escaped() there).\n");
        // Nothing is lost in toLatin1(), since Escaped() has left ASCII only. The line feed added
        // at the end is the one whose empty remainder ReadGolden removes.
        file.write(got.join(QLatin1Char('\n')).toLatin1() + '\n');
        // Leaves the current row only, so a single run rewrites the files of both languages.
        QSKIP("rewrote the reference texts");
    }
    QString error;
    const QStringList want = ReadGolden(path, &error);
    // Has to come before the comparison: an unreadable file gives an empty list, which would be
    // reported as a wrong first cell instead of a missing file.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString difference = FirstDifference(want, got);
    QVERIFY2(difference.isEmpty(), qPrintable(GoldenPath(language) + QStringLiteral(": ") + difference));
}

// The ways in which the comparison test spoils its data, one for each row.
enum class Change { LevelLine, LastBlank, Accent, MissingNode };
// Lets the enum travel through the test's data table. It stands outside the unnamed namespace
// because the macro must be used at global scope.
Q_DECLARE_METATYPE(Change)

void TestCatalogue::goldenComparison_namesCellAndLine_data()
{
    // Each message is the beginning of the expected report. Where the row is about the exact spot,
    // the wanted and found lines are spelled out too.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("one line of the level text") << Change::LevelLine
        << QStringLiteral("TabDescription(12), line 3 of the cell:");
    QTest::newRow("a blank at the end") << Change::LastBlank
        << QStringLiteral("TabDescription(30), line 1 of the cell:\n   want \"  Supprime le d\\u00e9lai normalement necessaire entre deux sorts\"\n"
                          "    got \"  Supprime le d\\u00e9lai normalement necessaire entre deux sorts\\u0020\"");
    QTest::newRow("an accent lost") << Change::Accent
        << QStringLiteral("TabDescription(3), line 1 of the cell:");
    QTest::newRow("the last node missing") << Change::MissingNode
        << QStringLiteral("Node(30), line 0 of the cell:\n   want \"Node(30)\"\n    got (end of texts)");
}

// The comparison itself: a changed text must fail with its cell and line, not pass.
void TestCatalogue::goldenComparison_namesCellAndLine()
{
    QFETCH(Change, change);
    QFETCH(QString, message);
    platform::TreeView tree;
    RemplirTextesFR();
    ConstruireArbreFR(tree, [] {});
    QString error;
    const QStringList want = ReadGolden(GoldenPath(QStringLiteral("FR")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The untouched texts must agree first. Otherwise an older difference further up would be the
    // one reported, and the change made below would prove nothing.
    QCOMPARE(FirstDifference(want, CatalogueLines(tree)), QString());
    QStringList got;
    switch (change) {
    case Change::LevelLine: {
        QStringList lines = TabDescription(LevelTextIndex).split(QStringLiteral("\r\n"));
        lines[2] += QLatin1Char('x');
        TabDescription(LevelTextIndex) = lines.join(QStringLiteral("\r\n"));
        break;
    }
    case Change::LastBlank: TabDescription(NodeCount) += QLatin1Char(' '); break;
    case Change::Accent: TabDescription(3).replace(QChar(0xe9), QLatin1Char('e')); break;
    // Nothing to do in the tables: this change is made on the finished list further down, since it
    // concerns the tree's part of it.
    case Change::MissingNode: break;
    }
    // Taken after the switch, so that the list contains the altered cells.
    got = CatalogueLines(tree);
    if (change == Change::MissingNode)
        got.erase(got.end() - 2, got.end()); // the header and the caption of the last node
    const QString difference = FirstDifference(want, got);
    QVERIFY2(difference.startsWith(message), qPrintable(difference));
}

// Spot checks whose expected texts stand in the code, independent of the reference files. They
// favour the odd cells, such as a missing blank after a full stop, "amountt", and [heure] in the
// English table, which a well-meant correction would change.
void TestCatalogue::fill_cells_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("description");

    QTest::newRow("FR 3 gold") << "FR" << 3 << "MarbleDusk [montant]" << "MarbleDusk 526"
        << QString::fromUtf8("Donne immediatement [montant] en or. Si aucun montant n'est indiqué, donne 500 en or.");
    QTest::newRow("FR 5 no blank after the stop") << "FR" << 5 << "CopperMoney [montant]" << "CopperMoney 22"
        << QString::fromUtf8("Donne immediatement [montant] en bois et en or.Si aucun montant n'est indiqué, donne 500 en or et en bois.");
    QTest::newRow("FR 9 shared word, no argument") << "FR" << 9 << "ClockworkPauses" << "ClockworkPauses"
        << QString::fromUtf8("Arrete le defilement du temps. Si ce dernier est déjà arreté, le remet en route.");
    QTest::newRow("FR 10 shared word, hour") << "FR" << 10 << "ClockworkPauses [heure]" << "ClockworkPauses 11"
        << QString::fromUtf8("Force l'horloge sur l'heure desirée. On ne peut pas choisir les minutes.");
    // A null description tells fill_cells not to compare it, since the assembled level text has
    // tests of its own.
    QTest::newRow("FR 12 level code") << "FR" << 12 << "TravelGate [race] [niveau]" << "TravelGate human 5"
        << QString();
    // The empty code and example are compared, unlike a null description. They confirm that the
    // fill leaves these two cells of a category alone.
    QTest::newRow("FR 26 category") << "FR" << 26 << "" << "" << "Cheats concernant la gestion des combats";
    QTest::newRow("FR 30 last") << "FR" << 30 << "TheCalmRemain" << "TheCalmRemain"
        << QString::fromUtf8("Supprime le délai normalement necessaire entre deux sorts");
    QTest::newRow("EN 3 amount") << "EN" << 3 << "MarbleDusk [amount]" << "MarbleDusk 526"
        << "Gives you [amount] of gold. If no amount is specified, gives you 500 units of gold.";
    QTest::newRow("EN 5 amountt") << "EN" << 5 << "CopperMoney [amountt]" << "CopperMoney 22"
        << "Gives you [amount] of gold and lumber. If no amount is specified, gives you 500 units of gold and 500 of lumbers.";
    QTest::newRow("EN 10 heure") << "EN" << 10 << "ClockworkPauses [heure]" << "ClockworkPauses 11"
        << "Forces clock on the given time. Yoou can't choose the minutes.";
    QTest::newRow("EN 12 level code") << "EN" << 12 << "TravelGate [race] [level]" << "TravelGate human 5"
        << QString();
    QTest::newRow("EN 20 category") << "EN" << 20 << "" << "" << "Cheats about the basement (food, construction...)";
    QTest::newRow("EN 25 no blank after the stop") << "EN" << 25 << "QuickAndClean" << "QuickAndClean"
        << "Increases your researches of one level.You can repeat this code to access higher levels.";
    QTest::newRow("EN 30 last") << "EN" << 30 << "TheCalmRemain" << "TheCalmRemain"
        << "Suppresses the normally needed time between two spell cast.";
}

void TestCatalogue::fill_cells()
{
    QFETCH(QString, language);
    QFETCH(int, index);
    QFETCH(QString, code);
    QFETCH(QString, example);
    QFETCH(QString, description);
    Fill(language);
    QCOMPARE(TabCode(index), code);
    QCOMPARE(TabExemple(index), example);
    // isNull(), not isEmpty(): an empty but non-null description would still be compared.
    if (!description.isNull())
        QCOMPARE(TabDescription(index), description);
}

void TestCatalogue::fill_kindsOfNodes()
{
    QFETCH(QString, language);
    Fill(language);
    // init() emptied these cells, so finding them empty now shows that the fill wrote to neither
    // index 0 nor the root.
    QVERIFY(TabCode(0).isEmpty() && TabExemple(0).isEmpty() && TabDescription(0).isEmpty());
    QVERIFY(TabCode(1).isEmpty() && TabExemple(1).isEmpty() && TabDescription(1).isEmpty());

    // The entries whose code shows a bracketed argument. Their example replaces it with a value,
    // while for the others code and example must be the same text.
    const QList<int> withArguments{3, 4, 5, 10, 12};
    for (int i = 2; i <= NodeCount; ++i) {
        const NodeKind kind = KindOf(i);
        if (kind == NodeKind::Category) {
            QVERIFY2(TabCode(i).isEmpty() && TabExemple(i).isEmpty(), qPrintable(QString::number(i)));
            QVERIFY(!TabDescription(i).isEmpty());
            QVERIFY(!TabDescription(i).contains(QLatin1Char('\n')));
            // Categories end here; the rest of the loop holds for entries, as the root lies before
            // the loop's start.
            continue;
        }
        QVERIFY2(!TabCode(i).isEmpty() && !TabDescription(i).isEmpty(), qPrintable(QString::number(i)));
        // The part before the first blank is the word to type: "MarbleDusk" from "MarbleDusk
        // [amount]". The example must begin with the same word.
        const QString word = TabCode(i).section(QLatin1Char(' '), 0, 0);
        QVERIFY(TabExemple(i).startsWith(word));
        if (withArguments.contains(i)) {
            QVERIFY2(TabCode(i).contains(QLatin1Char('[')), qPrintable(QString::number(i)));
            QVERIFY(TabExemple(i) != TabCode(i));
        } else {
            QCOMPARE(TabExemple(i), TabCode(i));
        }
        // Node 12 is left out because its description legitimately has blanks at line ends and
        // runs of blanks that form columns.
        if (i != LevelTextIndex) {
            for (const QString& text : {TabCode(i), TabExemple(i), TabDescription(i)}) {
                QVERIFY2(text == text.trimmed(), qPrintable(text));
                QVERIFY2(!text.contains(QStringLiteral("  ")), qPrintable(text));
            }
        }
    }
    // Stopping the clock and setting the hour use one word, with and without an argument. This
    // catches an edit to one of the two alone.
    QCOMPARE(TabCode(9).section(QLatin1Char(' '), 0, 0), TabCode(10).section(QLatin1Char(' '), 0, 0));
}

void TestCatalogue::fill_onlyCrLfBreaksAndKnownCharacters_data()
{
    // Lists the characters beyond ASCII that must occur, not just those that may. Each has to
    // stand in the list once, because the test compares its length with the number of distinct
    // characters found.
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
    // Covers the three tables and the general information. The tree's captions are not part of a
    // snapshot.
    const Snapshot s = Take();
    QSet<QChar> seen;
    for (const QString& cell : s.cells) {
        for (int k = 0; k < cell.size(); ++k) {
            const QChar c = cell.at(k);
            // CR and LF are each checked from their own side, so a lone one of either kind fails,
            // as does a pair in the wrong order. The position is tested first, which keeps at()
            // inside the text.
            if (c == QLatin1Char('\r'))
                QVERIFY(k + 1 < cell.size() && cell.at(k + 1) == QLatin1Char('\n'));
            else if (c == QLatin1Char('\n'))
                QVERIFY(k > 0 && cell.at(k - 1) == QLatin1Char('\r'));
            else if (c.unicode() > 0x7e) {
                // A text decoded with the wrong encoding fails here, since an é would arrive as
                // other characters beyond ASCII.
                QVERIFY2(allowed.contains(c), qPrintable(cell));
                seen.insert(c);
            } else {
                // With CR and LF handled above, this refuses the remaining control characters, tab
                // included.
                QVERIFY(c.unicode() >= 0x20);
            }
        }
    }
    // The characters seen are already known to be allowed, so equal counts mean that the two sets
    // are the same.
    QCOMPARE(seen.size(), allowed.size());
}

void TestCatalogue::levelText_shape()
{
    QFETCH(QString, language);
    Fill(language);
    const QString text = TabDescription(LevelTextIndex);
    // The pieces bring 10 + 14 + 12 + 12 + 9 breaks: the introduction, then each campaign's
    // heading, numbered lines and, except for the last, an empty line.
    QCOMPARE(text.count(QStringLiteral("\r\n")), 57);
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));

    const QStringList lines = LevelLines();
    // Checked before the fixed line numbers below are used, so that at() cannot run past the end.
    QCOMPARE(lines.size(), 57);
    // Lines count from 1 here. 6, 8 and 10 lie in the introduction; 24, 36 and 48 separate the
    // campaigns.
    for (int line : {6, 8, 10, 24, 36, 48})
        QVERIFY2(lines.at(line - 1).isEmpty(), qPrintable(QString::number(line)));

    // Numbered lines: blanks, (n), blank, middle dot, blank; numbers restart per campaign.
    static const QRegularExpression numbered(QString::fromUtf8("^ {3,4}\\((\\d+)\\) · \\S"));
    const QList<QPair<int, int>> campaigns{{12, 23}, {26, 35}, {38, 47}, {50, 57}};
    const QList<int> counts{12, 10, 10, 8};
    int numberedLines = 0;
    for (int c = 0; c < campaigns.size(); ++c) {
        QVERIFY(lines.at(campaigns[c].first - 2).startsWith(QStringLiteral("- ")));
        // The numbers restart at 1 in each campaign and count the interludes too, so they run
        // ahead of the chapter numbers.
        int expected = 1;
        for (int line = campaigns[c].first; line <= campaigns[c].second; ++line, ++expected) {
            const auto m = numbered.match(lines.at(line - 1));
            QVERIFY2(m.hasMatch(), qPrintable(lines.at(line - 1)));
            QCOMPARE(m.captured(1).toInt(), expected);
            // The opening bracket stands at column 4 for one digit and 3 for two, counted from 0,
            // which keeps the closing brackets in one column.
            QCOMPARE(lines.at(line - 1).indexOf(QLatin1Char('(')), expected < 10 ? 4 : 3);
            ++numberedLines;
        }
        // `expected` has moved one past the last mission when the loop ends.
        QCOMPARE(expected - 1, counts[c]);
    }
    // 12 + 10 + 10 + 8 missions in total.
    QCOMPARE(numberedLines, 40);
}

void TestCatalogue::levelText_blankRuns_data()
{
    // Lines count from 1, and `trailing` is the exact number of blanks before the break. The rows
    // keep apart the two languages' habits, such as two blanks inside a French interlude and two
    // at the end of some English ones.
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
    // Counts back from the end. The size test comes first, so a line made of blanks alone ends the
    // loop instead of reading before its start.
    while (blanks < text.size() && text.at(text.size() - 1 - blanks) == QLatin1Char(' '))
        ++blanks;
    QCOMPARE(blanks, trailing);
    QVERIFY2(text.contains(contains), qPrintable(text));
}

void TestCatalogue::generalInfo_joinedParagraph_data()
{
    // `join` spans the seam between the second and third pieces, where Remplir puts neither blank
    // nor break.
    QTest::addColumn<QString>("language");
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
    // Two breaks after the first piece and two before the last. A fifth would mean that the middle
    // paragraph had been split.
    QCOMPARE(InfoGenerale.count(QStringLiteral("\r\n")), 4);
    QVERIFY(!InfoGenerale.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = InfoGenerale.split(QStringLiteral("\r\n"));
    // Four breaks cut the text into five parts: a text, an empty line, the joined paragraph, an
    // empty line and a text.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), first);
    QVERIFY(lines.at(1).isEmpty() && lines.at(3).isEmpty());
    QVERIFY(lines.at(2).contains(join));
    // Unlike the level text, these lines must have no blanks at either end.
    for (const QString& line : lines)
        QCOMPARE(line, line.trimmed());
}

// Shows that a fill fully replaces an earlier one. It can, because both languages write the same
// set of cells; one written by the other language alone would keep its text and spoil the last
// comparisons.
void TestCatalogue::fillOtherThenSame_leavesSingleFill()
{
    QFETCH(QString, language);
    const QString other = language == QLatin1String("FR") ? QStringLiteral("EN") : QStringLiteral("FR");
    Fill(language);
    const Snapshot single = Take();

    ClearCells();
    Fill(language);
    Fill(other);
    // Makes sure that the second fill really changed something; without it the test would pass
    // even if Fill did nothing the second time.
    QVERIFY(!(Take() == single));
    Fill(language);
    QVERIFY(Take() == single);
    Fill(language); // the level text starts over instead of growing
    QVERIFY(Take() == single);
}

void TestCatalogue::access_outsideBounds_raisesSubscriptOutOfRange_data()
{
    // Tries both edges from either side, 0 and 30 inside, -1 and 31 outside, then the two ends of
    // the 16-bit range.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("raises");
    QTest::newRow("-1") << -1 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("last node") << NodeCount << false;
    QTest::newRow("31") << 31 << true;
    QTest::newRow("32767") << 32767 << true;
    QTest::newRow("-32768") << -32768 << true;
}

void TestCatalogue::access_outsideBounds_raisesSubscriptOutOfRange()
{
    QFETCH(int, index);
    QFETCH(bool, raises);
    for (TextArray* table : {&TabCode, &TabExemple, &TabDescription}) {
        // Stays 0 when nothing is thrown, which is how the rows inside the bounds pass.
        int number = 0;
        try {
            (*table)(index) = QStringLiteral("x");
        } catch (const platform::RuntimeError& e) {
            // The assignment throws while looking up the cell, before a text could be stored.
            number = e.Number();
        }
        // 9 is the number that a SubscriptOutOfRange error has to report. For the rows inside the
        // bounds an x is now in the tables, and init() removes it before the next run.
        QCOMPARE(number, raises ? 9 : 0);
    }
}

void TestCatalogue::tree_layout()
{
    QFETCH(QString, language);
    platform::TreeView tree;
    Fill(language);
    int infoShown = 0;
    // Starts at a value no count can have, so a callback that never ran is not mistaken for an
    // empty tree.
    int nodesWhenShown = -1;
    // Counts the nodes at the moment of the call. Looking after Build would not show whether the
    // information came before the last node.
    Build(language, tree, [&] {
        ++infoShown;
        nodesWhenShown = tree.Nodes.Count();
    });
    QCOMPARE(infoShown, 1);
    QCOMPARE(nodesWhenShown, NodeCount);

    QCOMPARE(tree.Nodes.Count(), NodeCount);
    QCOMPARE(tree.topLevelItemCount(), 1);
    // Building must leave the choice to the user: no node is selected, neither in the control's
    // own property nor in the underlying widget.
    QVERIFY(tree.SelectedItem() == nullptr);
    QVERIFY(tree.selectedItems().isEmpty());

    // Entries under each category in order. Category 2 is followed by 3, 4 and 5, hence 3;
    // category 11 has only node 12, hence 1. With 22 entries, 7 categories and the root this makes
    // 30.
    const QList<int> entries{3, 4, 1, 4, 1, 5, 4};
    int category = 0;
    int lastCategory = 0;
    for (int i = 1; i <= NodeCount; ++i) {
        // Fetched by index through the helper, so a missing node ends the test with a message.
        VERIFY_NODE(node, tree, i);
        QCOMPARE(int(node->Index()), i);
        // Nodes start collapsed, the root included.
        QVERIFY2(!node->Item()->isExpanded(), qPrintable(QString::number(i)));
        switch (KindOf(i)) {
        case NodeKind::Root:
            QVERIFY(node->Parent() == nullptr);
            break;
        case NodeKind::Category:
            QCOMPARE(int(node->Parent()->Index()), 1);
            // Moves on to the next expected count each time a category is met, so the order of the
            // list above matters.
            QCOMPARE(node->Item()->childCount(), entries.at(category++));
            lastCategory = i;
            break;
        case NodeKind::Entry:
            // An entry belongs to the nearest category before it. The comparison goes by index,
            // which would also catch an entry hung on the root.
            QCOMPARE(int(node->Parent()->Index()), lastCategory);
            QCOMPARE(node->Item()->childCount(), 0);
            break;
        }
    }
    // All the expected counts were used, so none of the categories was passed over.
    QCOMPARE(category, 7);
}

void TestCatalogue::tree_captions_data()
{
    // Captions are not in the text tables, so they are read from the tree. The rows include
    // spellings to be kept, such as "battailes" and the small letter in "instant defeat".
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::newRow("FR root") << "FR" << 1 << "Cheats warcraft III - infos generales";
    QTest::newRow("FR gold") << "FR" << 3 << "L'or";
    QTest::newRow("FR battles typo") << "FR" << 26 << "battailes";
    QTest::newRow("FR last") << "FR" << 30 << QString::fromUtf8("Délai entre les sorts");
    QTest::newRow("EN root") << "EN" << 1 << "Cheats warcraft III - global info";
    QTest::newRow("EN lowercase defeat") << "EN" << 15 << "instant defeat";
    QTest::newRow("EN basement") << "EN" << 20 << "Basement";
    QTest::newRow("EN last") << "EN" << 30 << "Spell cool down";
}

void TestCatalogue::tree_captions()
{
    QFETCH(QString, language);
    QFETCH(int, index);
    QFETCH(QString, caption);
    platform::TreeView tree;
    Fill(language);
    // The general information is of no interest here, but the callback must still be callable, so
    // an empty lambda stands in.
    Build(language, tree, [] {});
    VERIFY_NODE(node, tree, index);
    QCOMPARE(node->Text(), caption);
}

// Follows the path of a language change: fill and build in French, clear, then fill and build in
// English in the same tree.
void TestCatalogue::tree_clearThenRebuild_restartsIndices()
{
    platform::TreeView tree;
    RemplirTextesFR();
    ConstruireArbreFR(tree, [] {});
    tree.Nodes.Clear();
    // Looks at both the node collection and the widget, because clearing one without the other
    // would leave old items on screen or stale indices.
    QCOMPARE(tree.Nodes.Count(), 0);
    QCOMPARE(tree.topLevelItemCount(), 0);
    RemplirTextesEN();
    ConstruireArbreEN(tree, [] {});
    QCOMPARE(tree.Nodes.Count(), NodeCount);
    // Were the numbering to go on after Clear(), the new root would not be found at 1. Its English
    // caption shows that it is the new node and not a French one left over.
    VERIFY_NODE(first, tree, 1);
    QCOMPARE(int(first->Index()), 1);
    QCOMPARE(first->Text(), QStringLiteral("Cheats warcraft III - global info"));
    // The last node at 30 shows that the numbering runs without a gap to the end of the rebuilt
    // tree.
    VERIFY_NODE(last, tree, NodeCount);
    QCOMPARE(int(last->Index()), NodeCount);
}

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
