#include "about/Form5.h"

#include "program_icon/ProgramIcon.h"
#include "widgets/SystemColors.h"
#include "widgets/Twips.h"

#include <QLabel>

Form5::Form5(QWidget* owner) : FixedDialog(owner)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Secret!"));
    setWindowIcon(Module1::ProgramIcon());

    auto* Label1 = new QLabel(QStringLiteral("Bonjour à Pelio! Quand tu veux ta tôle à Warcraft :))"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The greeting is wider than the window: it goes on over a second line, as labels do.
    Label1->setWordWrap(true);
    widgets::SetSystemBackColor(Label1, widgets::TitleBarText);
    widgets::Place(Label1, 0, 0, 3375, 495);

    PlaceClientArea(7530, 6915, 3375, 510);
}
