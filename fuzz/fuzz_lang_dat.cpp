// Arbitrary bytes as lang.dat, read by LireLangue, against the plain reading rules: the
// whole first line held in memory, then CInt. Any difference aborts, and so does a
// change to the file, which reading must never make.
#include "platform/files/App.h"
#include "platform/RuntimeError.h"
#include "startup/Conversion.h"
#include "startup/PreferenceFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Outcome {
    int value = 0;
    int error = 0;
};

template <typename Read>
Outcome Run(Read&& read)
{
    try {
        return {read(), 0};
    } catch (const platform::RuntimeError& e) {
        return {0, e.Number()};
    }
}

Outcome Reference(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {0, platform::RuntimeError::InputPastEndOfFile};
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return Run([&] { return int(Module1::CInt(QString::fromLatin1(bytes.left(end)))); });
}

// The reader may settle on an overflow as soon as the whole part is too large; the
// whole-line reading then fails too, only later, on what follows the number.
bool OverflowsBeforeTheRest(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t'))
        ++i;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-'))
        ++i;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9')
        ++i;
    return Reference(bytes.left(i)).error == platform::RuntimeError::Overflow;
}

[[noreturn]] void Mismatch(const char* what, const Outcome& got, const Outcome& want)
{
    std::fprintf(stderr, "%s: read %d (error %d), the rules give %d (error %d)\n", what, got.value, got.error,
                 want.value, want.error);
    std::abort();
}

QString Folder()
{
    // Memory-backed when the machine has it: every input is a file written and read.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/quillmark-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/quillmark-fuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString folder = Folder();
    platform::App::SetPathForTesting(folder);
    const QString path = Module1::CheminFichierLangue();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }

    const Outcome got = Run([] { return int(Module1::LireLangue()); });
    const Outcome want = Reference(bytes);
    const bool same = got.value == want.value && got.error == want.error;
    const bool earlyOverflow = got.error == platform::RuntimeError::Overflow
                               && want.error == platform::RuntimeError::TypeMismatch
                               && OverflowsBeforeTheRest(bytes);
    if (!same && !earlyOverflow)
        Mismatch("different result", got, want);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
        Mismatch("the file changed", got, want);
    return 0;
}
