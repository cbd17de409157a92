#include "about/FixedDialog.h"

#include "platform/controls/Form.h"
#include "platform/controls/Placement.h"
#include "platform/controls/Twips.h"


FixedDialog::FixedDialog(QWidget* owner) : platform::FormDialog(owner)
{
    // A dialog window: the desktop keeps it out of the task bar. Its place is its own
    // (PlaceClientArea), so Qt does not centre it over the owner.
    platform::SetUpForm(this, nullptr,
                        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint);
}

void FixedDialog::PlaceClientArea(int left, int top, int width, int height)
{
    platform::Place(this, left, top, width, height);
    setFixedSize(size());
    platform::KeepOnScreen(this);
}
