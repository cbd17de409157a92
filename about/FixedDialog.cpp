#include "about/FixedDialog.h"

#include "widgets/Form.h"
#include "platform/controls/Placement.h"
#include "widgets/Twips.h"


FixedDialog::FixedDialog(QWidget* owner) : widgets::FormDialog(owner)
{
    // A dialog window: the desktop keeps it out of the task bar. Its place is its own
    // (PlaceClientArea), so Qt does not centre it over the owner.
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
