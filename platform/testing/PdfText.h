#pragma once
// PdfText: what a PDF file reads as, through pdftotext from Debian's poppler-utils,
// in the order it was drawn. A test that cannot run the tool fails rather than passes.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform::testing {

struct PdfContent {
    bool read = false; // pdftotext ran and accepted the file
    QString text;
    int pages = 0;
};

inline PdfContent ReadPdf(const QString& path)
{
    PdfContent content;
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return content;
    content.read = true;
    content.text = QString::fromUtf8(tool.readAllStandardOutput());
    // pdftotext ends every page with a form feed.
    content.pages = int(content.text.count(QLatin1Char('\f')));
    return content;
}

// The text with every blank, line break and page break taken out, so that texts
// wrapped at different places compare equal.
inline QString WithoutBlanks(const QString& text)
{
    QString packed;
    packed.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            packed.append(c);
    return packed;
}

} // namespace platform::testing
