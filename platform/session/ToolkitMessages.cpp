#include "platform/session/ToolkitMessages.h"

#include <QList>
#include <QtGlobal>

#include <mutex>

#include <unistd.h>

namespace platform {

namespace {

struct Held {
    QtMsgType Type;
    // The context's strings are copied: the file and function of a message need not outlive it.
    QByteArray File, Function, Category;
    bool HasFile, HasFunction, HasCategory;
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
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t written = ::write(STDERR_FILENO, text.constData() + done, size_t(text.size() - done));
            if (written <= 0)
                break;
            done += written;
        }
        ::_exit(1);
    }
    const std::lock_guard<std::mutex> hold(g_lock);
    g_held.append({type, QByteArray(context.file), QByteArray(context.function), QByteArray(context.category),
                   context.file != nullptr, context.function != nullptr, context.category != nullptr, context.line,
                   message});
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
        const QMessageLogContext context(message.HasFile ? message.File.constData() : nullptr, message.Line,
                                         message.HasFunction ? message.Function.constData() : nullptr,
                                         message.HasCategory ? message.Category.constData() : nullptr);
        g_qt(message.Type, context, message.Message);
    }
}

} // namespace platform
