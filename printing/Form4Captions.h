#pragma once
// The print preview's texts in each language: its load's captions and the Print
// command's failure message.

struct Form4Captions {
    const char* Command1;
    const char* Command2;
    const char* title;
    const char* echecTitre;   // the print-failure message's title
    const char* echecMessage; // and its text, %1 the reason
};

inline constexpr Form4Captions Form4FR{"&Imprimer...", "&Annuler", "Aperçu avant impression...", "Impression",
                                       "Le document n'a pas pu être imprimé : %1."};
inline constexpr Form4Captions Form4EN{"&Print...", "&Cancel", "Print preview...", "Print",
                                       "The document could not be printed: %1."};
