#include "platform/session/ToolkitMessages.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <mutex>

#include <unistd.h>

namespace platform {

namespace {

struct Held {
    QtMsgType Type;
    // The context's strings are copied: the file and function of a message need not outlive it.
    // A null one stands for a null pointer, which Qt's handler tells from an empty string.
    QByteArray File, Function, Category;
    int Line;
    QString Message;
};

std::mutex g_lock;
QList<Held> g_held;
std::function<QByteArray(const QString&)> g_line;
QtMessageHandler g_qt = nullptr;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QByteArray text = g_line(message) + '\n';
        // Written and ended at once: Qt aborts as soon as this returns, and the process is in
        // whatever state the toolkit failed in, so neither destructors nor atexit run.
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr); // unbuffered: all of it, or up to an error
        ::_exit(1);
    }
    const std::lock_guard<std::mutex> hold(g_lock);
    g_held.append({type, context.file, context.function, context.category, context.line, message});
}

} // namespace

void HoldToolkitMessages(std::function<QByteArray(const QString& message)> line)
{
    g_line = std::move(line);
    g_qt = qInstallMessageHandler(Hold);
}

void ReleaseToolkitMessages()
{
    QList<Held> held;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        qInstallMessageHandler(g_qt);
        held.swap(g_held);
    }
    for (const Held& message : held) {
        const auto text = [](const QByteArray& copy) { return copy.isNull() ? nullptr : copy.constData(); };
        const QMessageLogContext context(text(message.File), message.Line, text(message.Function),
                                         text(message.Category));
        g_qt(message.Type, context, message.Message);
    }
}

} // namespace platform
