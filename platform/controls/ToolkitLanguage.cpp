#include "platform/controls/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace platform {

namespace {

QString& TestFolder()
{
    static QString folder;
    return folder;
}

std::unique_ptr<QTranslator>& InUse()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool ToolkitLanguage::Use(const QString& language)
{
    std::unique_ptr<QTranslator> next;
    if (!language.isEmpty()) {
        const QString folder =
            TestFolder().isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : TestFolder();
        next = std::make_unique<QTranslator>();
        if (!next->load(QStringLiteral("qtbase_") + language, folder) || next->isEmpty())
            next.reset();
    }
    if (next)
        QCoreApplication::installTranslator(next.get());
    if (InUse())
        QCoreApplication::removeTranslator(InUse().get());
    InUse() = std::move(next);
    return bool(InUse());
}

void ToolkitLanguage::SetFolderForTesting(const QString& folder)
{
    TestFolder() = folder;
}

} // namespace platform
