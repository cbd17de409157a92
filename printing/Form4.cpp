#include "printing/Form4.h"

#include "platform/controls/Placement.h"
#include "platform/controls/Transient.h"
#include "program_icon/ProgramIcon.h"
#include "widgets/Form.h"
#include "widgets/Named.h"
#include "widgets/Twips.h"

#include <QPushButton>
#include <QTextEdit>

using namespace Module1;
using widgets::Named;
using widgets::Place;

namespace {

QPushButton* CommandButton(QWidget* parent, const char* name)
{
    auto* button = Named(new QPushButton(parent), name);
    // Neither button answers Enter or Escape from elsewhere in the window: a dialog's push
    // buttons are auto-default unless told otherwise, and none is the default until made one.
    button->setAutoDefault(false);
    return button;
}

} // namespace

Form4::Form4(QWidget* parent) : widgets::FormDialog(parent)
{
    // An ordinary window with its own task-bar button, not a dialog frame.
    widgets::SetUpForm(this, "Form4",
                        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                            | Qt::WindowCloseButtonHint,
                        ProgramIcon());

    CreateControls();
    // Client area 10485 x 7410 twips at 3150, 2520 on the screen.
    Place(this, 3150, 2520, 10485, 7410);
    platform::KeepOnScreen(this);

    Form_Load();
}

void Form4::CreateControls()
{
    RichTextBox1 = Named(new QTextEdit(this), "RichTextBox1");
    Place(RichTextBox1, 120, 240, 8895, 6975);
    // The user reads and selects the document; what is printed is what was composed.
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichTextBox1->setTabChangesFocus(true);

    Command1 = CommandButton(this, "Command1");
    Place(Command1, 9240, 600, 1095, 375);
    Command2 = CommandButton(this, "Command2");
    Place(Command2, 9240, 1080, 1095, 375);

    setTabOrder(RichTextBox1, Command1);
    setTabOrder(Command1, Command2);
    RichTextBox1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
}

void Form4::setVisible(bool visible)
{
    widgets::FormDialog::setVisible(visible);
    // An ordinary window, which Qt does not mark as transient for its owner under X11.
    if (visible)
        platform::NameOwnerToWindowManager(this);
}

void Form4::Command2_Click()
{
    close();
}
