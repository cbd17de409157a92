#pragma once
// The command line, read before anything touches a display: --help (-h) and --version
// answer on standard output; anything else the program does not take is refused on
// standard error. The help and the refusals are in French where the locale's messages
// are (LC_ALL, LC_MESSAGES, LANG), in English otherwise. Qt's own options (-platform and the like) are refused too: the
// toolkit never sees the command line.

#include <optional>

// Answers the command line when it asks for something other than the windows. Returns
// the exit status when the program must stop there (0 after the help or the version,
// 2 for an option or argument it does not take, 1 when standard output cannot be
// written); nothing when the program starts as usual.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);
