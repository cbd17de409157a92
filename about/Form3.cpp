/*
 * Supplies the English captions and the left position to the shared box, then names the window.
 */
#include "about/Form3.h"

Form3::Form3()
    : AboutBox({QStringLiteral("About..."), 6495, QStringLiteral("--Program made by Dorvan --"),
                QStringLiteral("If you have any comment or suggestion, please contat me to:"),
                QStringLiteral("Write a message to the author")})
{
    setObjectName(QStringLiteral("Form3"));
}
