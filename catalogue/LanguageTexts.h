#pragma once
// LanguageTexts: every text the program shows in one language, its catalogue and every
// window's captions and messages; TextesFR.cpp and TextesEN.cpp hold one each. A window
// asks TextesDe for the language's set and reads its own part of it. Texts are UTF-8.

#include <QtGlobal>

#include <iterator> // the tables count their rows with std::size

namespace Module1 {

enum class NodeKind { Root, Category, Entry };

// The kinds as the language tables write them, a word each.
namespace rows {
constexpr NodeKind Root = NodeKind::Root, Category = NodeKind::Category, Entry = NodeKind::Entry;
} // namespace rows

// A node of the tree, in display order: a category holds the entries that follow it up to
// the next category, the root holds the categories. A null pointer is a cell never written.
struct CatalogueRow {
    NodeKind kind;
    const char* node;                  // caption of the tree node
    const char* code = nullptr;        // TabCode
    const char* example = nullptr;     // TabExemple
    const char* description = nullptr; // TabDescription
};

// What Form1's TraduireInterface sets.
struct Form1Texts {
    const char* mnuFichier;
    const char* mnuQuitter;
    const char* mnulangue;
    const char* mnuimpression;
    const char* mnuApropos;
    const char* Label2;
    const char* TreeView1; // the name a screen reader says
    const char* copier;    // the code and example fields' context menu
    const char* toutSelectionner;
    const char* recherche;      // the find field: what a screen reader names it, and its placeholder
    const char* aucunResultat;  // how many entries the find field keeps: none,
    const char* unResultat;     // one,
    const char* resultats;      // several, %1 their number
    // What a screen reader says of an entry: %1 its code, %2 its example, %3 its description;
    // without the example when it is the code itself.
    const char* lectureEntree;
    const char* lectureEntreeSansExemple;
};

// The print preview's captions and the Print command's failure message.
struct Form4Texts {
    const char* Command1;
    const char* Command2;
    const char* title;
    const char* echecTitre;   // the print-failure message's title
    const char* echecMessage; // and its text, %1 the reason
};

// The About box of the language: Form2 in French, Form3 in English.
struct AboutTexts {
    const char* objectName;
    const char* Form;
    int FormLeft; // twips, on the screen
    const char* Label1;
    const char* Label2;
    const char* Link; // what a screen reader says the address does
};

// The system's reasons a failure is worded with (SystemReason).
enum class Reason {
    Denied, ReadOnly, FolderInTheWay, LinkInTheWay, DiskFull, TooLarge, NoFolder,
    NoPrinter, PrinterRefused, ServerSilent, PrinterOrDisk,
    Count
};

struct LanguageTexts {
    const CatalogueRow* catalogue;
    int nodeCount;
    const char* generalInfo; // InfoGenerale
    Form1Texts form1;
    Form4Texts form4;
    AboutTexts about;
    const char* langueAvertissement; // lang.dat could not be written: %1 the file, %2 the reason
    const char* reasons[int(Reason::Count)];
    const char* toolkitLanguage; // the language of Qt's own texts; empty for Qt's untranslated ones
};

// The values of LangueActive the program sets itself.
constexpr qint16 Francais = 1;
constexpr qint16 Anglais = 2;

extern const LanguageTexts TextesFR;
extern const LanguageTexts TextesEN;

// The texts of `langue`: French for Francais (1), English for anything else.
const LanguageTexts& TextesDe(qint16 langue);
// Those of the active language.
const LanguageTexts& Textes();

} // namespace Module1
