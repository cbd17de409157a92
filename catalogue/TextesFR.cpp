/*
 * Holds the French set as constant data, returned by TextesDe for Francais alone. Beyond its texts
 * it sets a size for the whole program: NodeCount reads nodeCount from here, and the shared tables
 * are made with that many cells plus one, whichever language is shown. Those tables are built
 * during start-up in another source file, so this set must stay constant-initialized; a member
 * needing code at run time could leave the count at 0 when they are made. The accented letters are
 * UTF-8 bytes that QString::fromUtf8 decodes, so the source must keep that encoding.
 */
#include "catalogue/LanguageTexts.h"

// Every French text of the program. The catalogue stands as the program shows it, typos and
// blanks included: the level text keeps its trailing blanks and its columns of mission numbers.

namespace Module1 {

namespace {

using namespace rows;

// The description of the cheat for the game's levels: the races, then each campaign's missions.
const char LevelText[] =
    "Permet d'acceder au niveau desiré avec la race choisie. Les quatres races possibles sont : " "\r\n"
    "- Human" "\r\n"
    "- Orc" "\r\n"
    "- NightElf" "\r\n"
    "- Undead" "\r\n"
    "\r\n"
    "Pour choisir un mission, utiliser le chiffre entre parenthèses" "\r\n"
    "\r\n"
    "Les missions possibles sonts : " "\r\n"
    "\r\n"
    "- Mission Humains (human): " "\r\n"
    "    (1) · Chapitre 1 : La défense de Stranhbrad " "\r\n"
    "    (2) · Chapitre 2 : Blackrock & Roll " "\r\n"
    "    (3) · Interlude  : Rencontre de Jaina" "\r\n"
    "    (4) · Chapitre 3 : Les ravages du Fléau " "\r\n"
    "    (5) · Chapitre 4 : Le Culte des Damnés" "\r\n"
    "    (6) · Chapitre 5 : La marche du Fléau " "\r\n"
    "    (7) · Interlude  : Le prince et le prophète " "\r\n"
    "    (8) · Chapitre 6 : Elimination " "\r\n"
    "    (9) · Interlude  : Séparation" "\r\n"
    "   (10) · Chapitre 7 : Le Rivage de Norhtrend " "\r\n"
    "   (11) · Chapitre 8 : Dissension" "\r\n"
    "   (12) · Chapitre 9 : Frostmourne" "\r\n"
    "\r\n"
    "- Mission Morts-Vivants (undead): " "\r\n"
    "    (1) · Chapitre 1 : De la Cendre à la Cendre" "\r\n"
    "    (2) · Chapitre 2 : A la recherche des morts" "\r\n"
    "    (3) · Interlude  : Les seigneurs de l'effroi" "\r\n"
    "    (4) · Chapitre 3 : La Porte Elfique" "\r\n"
    "    (5) · Chapitre 4 : La clé des Trois Lunes" "\r\n"
    "    (6) · Chapitre 5 : La Chute de Silvermoon" "\r\n"
    "    (7) · Interlude  : La révélation " "\r\n"
    "    (8) · Chapitre 6 : Blackrock & Roll, aussi !" "\r\n"
    "    (9) · Chapitre 7 : Le Siège de Dalaran" "\r\n"
    "   (10) · Chapitre 8 : Sous un ciel enflammé" "\r\n"
    "\r\n"
    "- Campagne des orcs (orc): " "\r\n"
    "    (1) · Chapitre 1 : La fin d'un monde" "\r\n"
    "    (2) · Chapitre 2 : La longue marche" "\r\n"
    "    (3) · Interlude  : Le naufrage de Lordaeron" "\r\n"
    "    (4) · Chapitre 3 : Le cri du clan Warsong" "\r\n"
    "    (5) · Chapitre 4 : Les Esprits d'Ashevale " "\r\n"
    "    (6) · Interlude  : Le sang de Mannoroth" "\r\n"
    "    (7) · Chapitre 5 : Le Chasseur des Ombres " "\r\n"
    "    (8) · Chapitre 6 : Quand les Wyvernes attaquent " "\r\n"
    "    (9) · Chapitre 7 : L'Oracle" "\r\n"
    "   (10) · Chapitre 8 : Les Démons te conduiront " "\r\n"
    "\r\n"
    "- Campagne des elfes de la nuit (nightElf): " "\r\n"
    "    (1) · Chapitre 1 : L'ennemi est aux portes " "\r\n"
    "    (2) · Chapitre 2 : Les Filles de la Lune " "\r\n"
    "    (3) · Chapitre 3 : Le réveil de stormage " "\r\n"
    "    (4) · Chapitre 4 : Le réveil des druides" "\r\n"
    "    (5) · Chapitre 5 : frères de sang " "\r\n"
    "    (6) · Chapitre 6 : Un avenir de feu et de larmes " "\r\n"
    "    (7) · Interlude  : Le dernier gardien " "\r\n"
    "    (8) · Chapitre 7 : Crépuscule des dieux" "\r\n";

// These 30 rows, one root, 7 categories and 22 entries, fix the bounds of the shared tables, so a
// row added only to the English catalogue would have no cell here. Order carries the structure:
// "niveaux" is row 11 and holds row 12 alone, because row 13 is the next category. The words typed
// in the game are the same in both languages; only captions, descriptions and the hints in square
// brackets are translated. LevelText is a named array with static lifetime, so the pointer kept in
// row 12 stays valid for the whole run.
const CatalogueRow Catalogue[] = {
    {Root, "Cheats warcraft III - infos generales"},
    {Category, "ressources", nullptr, nullptr,
     "Cheats concernant les ressources (bois et or)"},
    {Entry, "L'or", "MarbleDusk [montant]", "MarbleDusk 526",
     "Donne immediatement [montant] en or. Si aucun montant n'est indiqué, donne 500 en or."},
    {Entry, "Le Bois", "PlumOnTray [montant]", "PlumOnTray 3255",
     "Donne immediatement [montant] en bois. Si aucun montant n'est indiqué, donne 500 en bois."},
    {Entry, "L'or et le bois", "CopperMoney [montant]", "CopperMoney 22",
     "Donne immediatement [montant] en bois et en or.Si aucun montant n'est indiqué, donne 500 en or et en bois."},
    {Category, "heures", nullptr, nullptr,
     "Cheats concernant la gestion de l'horloge et du temps"},
    {Entry, "Aller à l'aurore", "WakeUpSleepy", "WakeUpSleepy",
     "Avance l'heure jusqu'a l'aube."},
    {Entry, "Aller au crepuscule", "DarkHours", "DarkHours",
     "Avance l'heure jusqu'au crepuscule."},
    {Entry, "Arreter le temps", "ClockworkPauses", "ClockworkPauses",
     "Arrete le defilement du temps. Si ce dernier est déjà arreté, le remet en route."},
    {Entry, "Choisir l'heure", "ClockworkPauses [heure]", "ClockworkPauses 11",
     "Force l'horloge sur l'heure desirée. On ne peut pas choisir les minutes."},
    {Category, "niveaux", nullptr, nullptr,
     "Cheats concernant la gestion des missions"},
    {Entry, "Choisir un Niveau", "TravelGate [race] [niveau]", "TravelGate human 5",
     LevelText},
    {Category, "victoire/defaite", nullptr, nullptr,
     "Cheats concernant les victoires et les defaites de missions"},
    {Entry, "Victoire instantanée", "EveryTowerFallsToMyHorde", "EveryTowerFallsToMyHorde",
     "Permet de gagner instatanement la mission en cours."},
    {Entry, "Defaite instantanée", "WinterCameIntoOurVales", "WinterCameIntoOurVales",
     "Permet de perdre instantanement la mission en cours"},
    {Entry, "Victoire impossible", "SoAnnoyed", "SoAnnoyed",
     "Supprime les conditions de victoire, rend la victoire impossible"},
    {Entry, "Defaite impossible", "ShieldsAndBanner", "ShieldsAndBanner",
     "Supprime les conditions de defaite, rend la defaite impossible"},
    {Category, "carte", nullptr, nullptr,
     "Cheats concernant la gestion de la carte"},
    {Entry, "Dévoiler toute la carte", "IHearOldVoices", "IHearOldVoices",
     "Supprime le brouillard de guerre, revelant ainsi toute la carte"},
    {Category, "campement", nullptr, nullptr,
     "Cheats concernant la gestion du village"},
    {Entry, "Restrictions nourriture", "FieldRatio", "FieldRatio",
     "Enleve les limitations sur la nourriture : vous n'avez plus besoin de créer des fermes pour avoir de nouveaux personnages."},
    {Entry, "Vitesse de construction", "HopNine", "HopNine",
     "Augmente la vitesse de construction des batiments et des unités"},
    {Entry, "Limitations des recherches", "Harmony", "Harmony",
     "Enleve les limitations sur la recherche : vous avez acces directement à tous les avancements de recherche existants"},
    {Entry, "Vitesse des recherches", "AskTheOldSage", "AskTheOldSage",
     "Augmente la vitesse des recherches"},
    {Entry, "Augmenter le niveau des recherches", "QuickAndClean", "QuickAndClean",
     "Augmente le niveau des recherches de un niveau. Vous pouvez repeter ce code pour acceder aux niveaux encore superieurs."},
    {Category, "battailes", nullptr, nullptr,
     "Cheats concernant la gestion des combats"},
    {Entry, "Mode dieu", "NoHarmCanPass", "NoHarmCanPass",
     "Passe en mode dieu (invincibilité)"},
    {Entry, "Mort rapide", "DeathByGoblet", "DeathByGoblet",
     "Passe en mode de mort rapide : un seul coup suffit pour tuer l'adversaire"},
    {Entry, "Mana illimité", "EndlessFlowing", "EndlessFlowing",
     "Permet d'avoir un mana illimité"},
    {Entry, "Délai entre les sorts", "TheCalmRemain", "TheCalmRemain",
     "Supprime le délai normalement necessaire entre deux sorts"},
};

} // namespace

const LanguageTexts TextesFR = {
    Catalogue,
    int(std::size(Catalogue)),
    "- Les codes donnés ici ne fonctionnent qu'en mode solo" "\r\n" "\r\n"
    "- Pour saisir un code, il vous suffit de taper la touche [entrée] ppendant le programme. Une console va s'ouvrir, tapez alors le code voulu dans la zone pui validez avec [entrée]."
    "vous devriez avoir un message de confirmation à l'ecran. Sinon, c'est que vous avez mal rentré le code." "\r\n" "\r\n"
    "- Vous pouvez desactiver un code en le retapant dans la fenetre de saisie (attention, ne marche pas pour tous).",
    {"&Fichier", "&Quitter", "&Langue", "&Imprimer...", "&A Propos...",
     "Exemple", "Codes de triche", "&Copier", "Tout &sélectionner",
     "Rechercher une entrée", "Aucune entrée ne correspond", "1 entrée correspond", "%1 entrées correspondent",
     "Code : %1. Exemple : %2. Description : %3", "Code : %1. Description : %2"},
    {"&Imprimer...", "&Annuler", "Aperçu avant impression...", "Impression",
     "Le document n'a pas pu être imprimé : %1."},
    {"Form2", "A propos...", 6750, "-- Programme réalisé par Dorvan --",
     "Si vous des suggestions pour améliorer ce programme, n'hesitez pas à me contacter :",
     "Écrire un message à l'auteur"},
    "La langue n'a pas pu être mémorisée dans le fichier %1 (%2).",
    {
        "accès refusé",
        "le disque est en lecture seule",
        "un dossier porte ce nom",
        "un lien symbolique porte ce nom",
        "le disque est plein",
        "le fichier dépasse la taille permise",
        "le dossier n'existe pas",
        "aucune imprimante n'est choisie",
        "l'imprimante a refusé le document",
        "le serveur d'impression n'a pas répondu",
        "l'imprimante ou le disque a refusé le document",
    },
    "fr",
};

} // namespace Module1
