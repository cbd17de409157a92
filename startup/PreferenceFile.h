#pragma once
// The language remembered between runs: one line in lang.dat, in the program's
// folder (installed, in the user's settings folder), holding the code as a printed
// number (" 1 " and CR LF for French).

#include <QString>
#include <QtGlobal>

namespace Module1 {

// The program's folder joined with "lang.dat", built afresh at each call. An
// installed program uses the user's settings folder instead, created here when
// missing and safe to make (see platform::App::UserConfigFolder and CreateUserFolder).
QString CheminFichierLangue();

// The stored code; creates the file holding 0 first when there is none. Raises the
// platform's RuntimeError when the file cannot be created, read or converted; an
// existing file is never rewritten here.
qint16 LireLangue();

// True for an existing file that is not a directory; false for anything else,
// including any failure to read its attributes.
bool FichierExiste(QString path);

// Replaces the whole file with `value` as a printed number and a line break, or
// raises RuntimeError and leaves the old file as it was. Never writes through a link
// or into a folder that is not the user's own or that others may write; an installed
// program makes its settings folder first, or raises the cause that step met.
void EcrireLangue(QString path, qint16 value);

} // namespace Module1
