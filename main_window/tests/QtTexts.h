#pragma once
// The texts of Qt's own that the main window shows: its description's context menu (without
// the shortcuts) and, as every message box shows it, the Cancel button.

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStringList>

#include <memory>

inline QStringList QtTexts(QWidget* form)
{
    QStringList shown;
    std::unique_ptr<QMenu> menu(form->findChild<QPlainTextEdit*>(QStringLiteral("LblDescription"))->createStandardContextMenu());
    for (QAction* item : menu->actions())
        if (!item->isSeparator() && item->isVisible())
            shown << item->text().section(QLatin1Char('\t'), 0, 0);
    QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
    shown << box.button(QMessageBox::Cancel)->text();
    return shown;
}
