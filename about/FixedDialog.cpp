#include "about/FixedDialog.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QPushButton>

using platform::TwipsToPixels;

FixedDialog::FixedDialog() : QDialog(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A dialog window without an owner: the desktop keeps it out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(platform::DefaultWindowFont());
}

void FixedDialog::PlaceClientArea(int left, int top, int width, int height)
{
    setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
    setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void FixedDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape and press a default button on Enter; these boxes have neither.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
