/*
 * Holds the English set as constant data that runs no code of its own. The level text feeds one
 * catalogue row, the catalogue feeds TextesEN, and TextesDe returns that set for every language
 * value except Francais. A row has no number of its own: its place is its index in the shared
 * tables, so this catalogue must match the French one row for row, in kind as well as in count.
 * The strings are read back with QString::fromUtf8, so the characters outside ASCII, such as the
 * dots of the mission list, need this source kept in UTF-8.
 */
#include "catalogue/LanguageTexts.h"

// Every English text of the program. The catalogue stands as the program shows it, typos and
// blanks included: the level text keeps its trailing blanks and its columns of mission numbers.

namespace Module1 {

namespace {

using namespace rows;

// The description of the cheat for the game's levels: the races, then each campaign's missions.
const char LevelText[] =
    "Choose the level you want to go to. The four possible races are " "\r\n"
    "- Human" "\r\n"
    "- Orc" "\r\n"
    "- NightElf" "\r\n"
    "- Undead" "\r\n"
    "\r\n"
    "Important : to choose a level, use the number given in brackets" "\r\n"
    "\r\n"
    "The possible missions are : " "\r\n"
    "\r\n"
    "- Human Campaigns: The Scourge of Lordaeron (human): " "\r\n"
    "    (1) · Chapter 1 : The Defence of Strahnbrad " "\r\n"
    "    (2) · Chapter 2 : Blackrock n Roll" "\r\n"
    "    (3) · Interlude : Jaina's Meeting " "\r\n"
    "    (4) · Chapter 3 : Ravages of the Plague " "\r\n"
    "    (5) · Chapter 4 : Cult of the Damned" "\r\n"
    "    (6) · Chapter 5 : March of the Scourge " "\r\n"
    "    (7) · Interlude : The Prince and the Prophet  " "\r\n"
    "    (8) · Chapter 6 : The Culling " "\r\n"
    "    (9) · Interlude : Divergent Courses " "\r\n"
    "   (10) · Chapter 7 : The Shores of Northrend " "\r\n"
    "   (11) · Chapter 8 : Dissension" "\r\n"
    "   (12) · Chapter 9 : Frostmourne" "\r\n"
    "\r\n"
    "- Undead Campaigns: Path of the Damned (undead) " "\r\n"
    "    (1) · Chapter 1 : Trudging through the Ashes" "\r\n"
    "    (2) · Chapter 2 : Digging up the Dead" "\r\n"
    "    (3) · Interlude : The Dreadlords Convene " "\r\n"
    "    (4) · Chapter 3 : Into Realm Eternal" "\r\n"
    "    (5) · Chapter 4 : Key of the Three Moons" "\r\n"
    "    (6) · Chapter 5 : The Fall of Silvermoon" "\r\n"
    "    (7) · Interlude : The Revelation  " "\r\n"
    "    (8) · Chapter 6 : Blackrock & Roll, Too!" "\r\n"
    "    (9) · Chapter 7 : The Siege of Dalaran" "\r\n"
    "   (10) · Chapter 8 : Under the Burning Sky" "\r\n"
    "\r\n"
    "- Orc Campaigns: The Invasion of Kalimdor (orc) " "\r\n"
    "    (1) · Chapter 1 : Landfall" "\r\n"
    "    (2) · Chapter 2 : The Long March" "\r\n"
    "    (3) · Interlude : The Wreckage of Lordaeron " "\r\n"
    "    (4) · Chapter 3 : Cry of the Warsong" "\r\n"
    "    (5) · Chapter 4 : The Spirits of Ashenvale " "\r\n"
    "    (6) · Interlude : The Blood of Mannoroth " "\r\n"
    "    (7) · Chapter 5 : The Hunter of Shadows" "\r\n"
    "    (8) · Chapter 6 : Where Wyverns Dare " "\r\n"
    "    (9) · Chapter 7 : The Oracle" "\r\n"
    "   (10) · Chapter 8 : By Demons be Driven " "\r\n"
    "\r\n"
    "- CNightelf Sentinel Campaigns: Eternity's End (NightElf) " "\r\n"
    "    (1) · Chapter 1 : Enemies at the Gate " "\r\n"
    "    (2) · Chapter 2 : Daughters of the Moon " "\r\n"
    "    (3) · Chapter 3 : The Awakening of Stormrage " "\r\n"
    "    (4) · Chapter 4 : The Druids Arise" "\r\n"
    "    (5) · Chapter 5 : Brothers in Blood " "\r\n"
    "    (6) · Chapter 6 : A Destiny of Flame and Sorrow " "\r\n"
    "    (7) · Interlude : The last keeper" "\r\n"
    "    (8) · Chapter 7 : Twilight of the Gods" "\r\n";

// A new row moves every later one: an entry added after row 5 makes "Time" row 7 instead of 6, so
// the French table needs its row at the same place. The root gives only a caption and its other
// cells default to null; a category writes two nulls to reach its description. Where code and
// example are equal, as for DarkHours, the screen reader text without the example applies. In row
// 12 the example "TravelGate human 5" means the number in brackets, which counts interludes too: 5
// is Chapter 4, Cult of the Damned.
const CatalogueRow Catalogue[] = {
    {Root, "Cheats warcraft III - global info"},
    {Category, "Resources", nullptr, nullptr,
     "Cheats about resources (like gold and lumbers)"},
    {Entry, "Gold", "MarbleDusk [amount]", "MarbleDusk 526",
     "Gives you [amount] of gold. If no amount is specified, gives you 500 units of gold."},
    {Entry, "Lumber", "PlumOnTray [amount]", "PlumOnTray 3255",
     "Gives you [amount] of lumber. If no amount is specified, gives you 500 units of lumbers."},
    {Entry, "Gold and lumbers", "CopperMoney [amountt]", "CopperMoney 22",
     "Gives you [amount] of gold and lumber. If no amount is specified, gives you 500 units of gold and 500 of lumbers."},
    {Category, "Time", nullptr, nullptr,
     "Cheats about time of the day"},
    {Entry, "Go to dawn", "WakeUpSleepy", "WakeUpSleepy",
     "Sets time to dawn"},
    {Entry, "Go to dusk", "DarkHours", "DarkHours",
     "Sets time to dusk."},
    {Entry, "Stop time", "ClockworkPauses", "ClockworkPauses",
     "Stops time. If time is already stopped, starts it agin"},
    {Entry, "Choose time", "ClockworkPauses [heure]", "ClockworkPauses 11",
     "Forces clock on the given time. Yoou can't choose the minutes."},
    {Category, "Levels", nullptr, nullptr,
     "Cheats about the missions"},
    {Entry, "Choose a level", "TravelGate [race] [level]", "TravelGate human 5",
     LevelText},
    {Category, "Victory/Defeat", nullptr, nullptr,
     "Cheats about victory and defeats"},
    {Entry, "Instant victory", "EveryTowerFallsToMyHorde", "EveryTowerFallsToMyHorde",
     "Allows you to win instantaneously the current mission."},
    {Entry, "instant defeat", "WinterCameIntoOurVales", "WinterCameIntoOurVales",
     "Makes you instantaneously loose the current mission."},
    {Entry, "Impossible victory", "SoAnnoyed", "SoAnnoyed",
     "Removes the winning conditions, and so makes you victory impossible."},
    {Entry, "Impossible defeat", "ShieldsAndBanner", "ShieldsAndBanner",
     "Removes the losing conditions, and so makes you defeat impossible."},
    {Category, "Map", nullptr, nullptr,
     "Cheats about the map"},
    {Entry, "Reveal all the map", "IHearOldVoices", "IHearOldVoices",
     "Removes the warfog, revealing all the map"},
    {Category, "Basement", nullptr, nullptr,
     "Cheats about the basement (food, construction...)"},
    {Entry, "Food restriction", "FieldRatio", "FieldRatio",
     "Removes the conditions on food : you wont have to build new farms to be able to build new untis"},
    {Entry, "Fast Build", "HopNine", "HopNine",
     "Increases speed of building construction."},
    {Entry, "Unlock Tech-Tree", "Harmony", "Harmony",
     "Removes limitation on researches. you will immediatly have acces to all improvements."},
    {Entry, "Fast research", "AskTheOldSage", "AskTheOldSage",
     "Speeds up the researches."},
    {Entry, "Full Upgrades", "QuickAndClean", "QuickAndClean",
     "Increases your researches of one level.You can repeat this code to access higher levels."},
    {Category, "Battles", nullptr, nullptr,
     "Cheats about fighting"},
    {Entry, "God mode", "NoHarmCanPass", "NoHarmCanPass",
     "Makes your units invicible"},
    {Entry, "Fast death", "DeathByGoblet", "DeathByGoblet",
     "Fast death mode : only one hit is necessary to kill opponent."},
    {Entry, "Unlimited mana", "EndlessFlowing", "EndlessFlowing",
     "Allows you to have unlimited mana"},
    {Entry, "Spell cool down", "TheCalmRemain", "TheCalmRemain",
     "Suppresses the normally needed time between two spell cast."},
};

} // namespace

// The values follow the member order of LanguageTexts, and since nearly all are plain strings, two
// swapped ones still compile. The reasons follow the Reason enum: ENOSPC maps to DiskFull, value
// 4, the fifth string. They have no capital and no full stop because they are set inside a
// sentence, as in "The document could not be printed: no printer is chosen." The markers %1, %2
// and %3 may move within a text but must stay in it. The extern declaration in the header keeps
// this const object visible to Module1.cpp.
const LanguageTexts TextesEN = {
    Catalogue,
    int(std::size(Catalogue)),
    "- The codes given here only works in campaing mode" "\r\n" "\r\n"
    "- To use a code, press [enter] in game mode. Then write the code in the message box that appeared and validate it by pressing [enter] again."
    "You should see 'cheat enabled' appear on the left of the screen. If not you might have misspelled the code." "\r\n" "\r\n"
    "- Youo can dismiss a cheat code by typing it again. (It does not work ith all of them though).",
    {"&File", "&Quit", "&Language", "&Print...", "&About...",
     "Example", "Cheat codes", "&Copy", "Select &All",
     "Find an entry", "No entry matches", "1 entry matches", "%1 entries match",
     "Code: %1. Example: %2. Description: %3", "Code: %1. Description: %2"},
    {"&Print...", "&Cancel", "Print preview...", "Print",
     "The document could not be printed: %1."},
    {"Form3", "About...", 6495, "--Program made by Dorvan --",
     "If you have any comment or suggestion, please contat me to:",
     "Write a message to the author"},
    "The language could not be remembered in the file %1 (%2).",
    {
        "permission denied",
        "the disk is read-only",
        "a folder of that name is in the way",
        "a symbolic link of that name is in the way",
        "no space left on the disk",
        "the file is larger than allowed",
        "the folder does not exist",
        "no printer is chosen",
        "the printer refused the document",
        "the print server did not answer",
        "the printer or the disk refused the document",
    },
    "",
};

} // namespace Module1
