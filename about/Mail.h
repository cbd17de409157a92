#pragma once
// The author's contact address and the mail link of the About boxes.

#include <QString>

namespace Module1 {

extern QString AdresseAffichee; // what the About boxes show
extern QString AdresseLien;     // what the mail link opens

// Opens a new message to AdresseLien in the user's mail program. Whether the
// desktop could do it is not reported: with no mail program, nothing happens.
void EnvoyerMail();

} // namespace Module1
