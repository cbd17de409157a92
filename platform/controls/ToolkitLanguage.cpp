/*
 * Swaps the one translator that serves Qt's own texts; g_inUse owns it between calls, and null
 * there means the built-in texts.
 */
#include "platform/controls/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace platform {

namespace {

QString g_testFolder;
std::unique_ptr<QTranslator> g_inUse;

} // namespace

bool ToolkitLanguage::Use(const QString& language)
{
    std::unique_ptr<QTranslator> next;
    if (!language.isEmpty()) {
        const QString folder = g_testFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : g_testFolder;
        next = std::make_unique<QTranslator>();
        // A failed load leaves next null, so the old translation is still taken out below and the
        // answer is false.
        if (!next->load(QStringLiteral("qtbase_") + language, folder) || next->isEmpty())
            next.reset();
    }
    if (next)
        QCoreApplication::installTranslator(next.get());
    // Removed from the application before the assignment below destroys it.
    if (g_inUse)
        QCoreApplication::removeTranslator(g_inUse.get());
    g_inUse = std::move(next);
    return bool(g_inUse);
}

void ToolkitLanguage::SetFolderForTesting(const QString& folder)
{
    g_testFolder = folder;
}

} // namespace platform
