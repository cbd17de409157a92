#include "about/FixedDialog.h"

#include "widgets/Form.h"
#include "platform/controls/Placement.h"
#include "widgets/Twips.h"


FixedDialog::FixedDialog() : widgets::FormDialog(nullptr)
{
    // A dialog window without an owner: the desktop keeps it out of the task bar.
    widgets::SetUpForm(this, nullptr,
                        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint);
}

void FixedDialog::PlaceClientArea(int left, int top, int width, int height)
{
    widgets::Place(this, left, top, width, height);
    setFixedSize(size());
    platform::KeepOnScreen(this);
}
