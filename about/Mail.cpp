#include "about/Mail.h"

#include "platform/session/Shell.h"

#include <QUrl>

namespace Module1 {

// Shown with a capital, written in lower case: the same mailbox either way.
QString AdresseAffichee = QStringLiteral("Dorvan@example.org");
QString AdresseLien = QStringLiteral("dorvan@example.org");

void EnvoyerMail()
{
    // Built from its parts, so the address can never turn the link into another kind of URL.
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(AdresseLien, QUrl::DecodedMode);
    platform::ShellExecute(link);
}

} // namespace Module1
