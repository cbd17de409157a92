#pragma once
// PdfText: what a PDF file reads as, through pdftotext from Debian's poppler-utils,
// in the order it was drawn, and where its words stand across the page; and what its
// information dictionary says, through pdfinfo. A test that cannot run the tools fails
// rather than passes.

#include <QHash>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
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

// Where a word stands on its page, in points from the left and the top edge.
struct PdfWord {
    QString text;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
};

struct PdfWords {
    bool read = false;
    double pageWidth = 0; // of the first page
    QList<PdfWord> words;
};

inline PdfWords ReadPdfWords(const QString& path)
{
    PdfWords content;
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                             path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return content;
    content.read = true;
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([0-9.]+)"|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0) {
            if (content.pageWidth == 0)
                content.pageWidth = m.captured(1).toDouble();
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        content.words.append({text, m.captured(2).toDouble(), m.captured(4).toDouble(), m.captured(3).toDouble()});
    }
    return content;
}

// pdfinfo's fields ("Title", "Creator", "Pages", ...) by name; empty when it could not read the file.
inline QHash<QString, QString> ReadPdfInfo(const QString& path)
{
    QHash<QString, QString> fields;
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return fields;
    static const QRegularExpression field(QStringLiteral("^([^:\\n]+):[ \\t]*(.*)$"), QRegularExpression::MultilineOption);
    for (auto it = field.globalMatch(QString::fromUtf8(tool.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        fields.insert(m.captured(1), m.captured(2).trimmed());
    }
    return fields;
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
