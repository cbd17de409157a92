/*
 * Supplies the French captions and the left position, in twips, to the shared box, then names the
 * window.
 */
#include "about/Form2.h"

Form2::Form2()
    : AboutBox({QStringLiteral("A propos..."), 6750, QStringLiteral("-- Programme réalisé par Dorvan --"),
                QStringLiteral("Si vous des suggestions pour améliorer ce programme, n'hesitez pas à me contacter :"),
                QString::fromUtf8("Écrire un message à l'auteur")})
{
    setObjectName(QStringLiteral("Form2"));
}
