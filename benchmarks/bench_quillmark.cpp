// The cost of every user action, headless: the start (texts, tree, main window), a click in
// the tree, the language switch, opening the preview (in a fresh process and again), printing
// the catalogue to a PDF file, and reading lang.dat.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/files/App.h"
#include "printing/Form4.h"
#include "startup/PreferenceFile.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>

#include <benchmark/benchmark.h>

namespace {

void BM_FillTexts(benchmark::State& state)
{
    for (auto _ : state) {
        Module1::RemplirTextesFR();
        Module1::RemplirTextesEN();
    }
}
BENCHMARK(BM_FillTexts);

void BM_BuildTree(benchmark::State& state)
{
    QTreeWidget tree;
    Module1::RemplirTextesEN();
    for (auto _ : state) {
        tree.clear();
        Module1::ConstruireArbreEN(tree);
    }
}
BENCHMARK(BM_BuildTree);

void BM_LoadForm1(benchmark::State& state)
{
    for (auto _ : state) {
        auto* form = new Form1;
        benchmark::DoNotOptimize(form);
        delete form;
    }
}
BENCHMARK(BM_LoadForm1)->Unit(benchmark::kMicrosecond);

void BM_ClickEntry(benchmark::State& state)
{
    Module1::LangueActive = 0;
    Form1 form;
    form.show();
    auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    tree->expandAll();
    QApplication::processEvents();
    // The root and its first category's first entry.
    const QPoint entry = tree->visualItemRect(tree->topLevelItem(0)->child(0)->child(0)).center();
    const QPoint root = tree->visualItemRect(tree->topLevelItem(0)).center();
    for (auto _ : state) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, entry);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, root);
    }
}
BENCHMARK(BM_ClickEntry)->Unit(benchmark::kMicrosecond);

// One switch per iteration, French and English in turn: clear, refill, rebuild, captions.
void BM_SwitchLanguage(benchmark::State& state)
{
    Module1::LangueActive = 2;
    Form1 form;
    form.show();
    QApplication::processEvents();
    QAction* french = form.findChild<QAction*>(QStringLiteral("mnufrancais"));
    QAction* english = form.findChild<QAction*>(QStringLiteral("mnuenglish"));
    bool toFrench = true;
    for (auto _ : state) {
        (toFrench ? french : english)->trigger();
        toFrench = !toFrench;
        form.repaint();
    }
}
BENCHMARK(BM_SwitchLanguage)->Unit(benchmark::kMicrosecond);

// What the Print menu does up to the first frame of the preview: compose, show, draw.
void OpenPreview()
{
    auto* preview = new Form4;
    preview->show();
    preview->repaint();
    delete preview;
}

// Opening the preview again in the same run.
void BM_OpenPreviewWarm(benchmark::State& state)
{
    Module1::LangueActive = 2;
    Module1::RemplirTextesEN();
    OpenPreview();
    for (auto _ : state)
        OpenPreview();
}
BENCHMARK(BM_OpenPreviewWarm)->Unit(benchmark::kMicrosecond);

constexpr char PreviewOnce[] = "--open-preview-once";

// The child's part of the cold open: the program as it stands before the first Print click
// (the main window shown and drawn), then one timed open. Prints the microseconds.
int OpenPreviewOnce()
{
    Module1::LangueActive = 2;
    Form1 form;
    form.show();
    form.repaint();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    OpenPreview();
    std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
    return 0;
}

// The first open of the run, each time in a fresh process.
void BM_OpenPreviewCold(benchmark::State& state)
{
    const QString self = QCoreApplication::applicationFilePath();
    for (auto _ : state) {
        QProcess child;
        child.start(self, {QString::fromLatin1(PreviewOnce)});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child that opens the preview failed");
            break;
        }
        bool ok = false;
        const double micro = child.readAllStandardOutput().trimmed().toDouble(&ok);
        if (!ok) {
            state.SkipWithError("the child printed no time");
            break;
        }
        state.SetIterationTime(micro / 1e6);
    }
}
BENCHMARK(BM_OpenPreviewCold)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// The Print command, its dialog confirmed as soon as it runs: the whole composed catalogue into a PDF file.
void BM_PrintCatalogueToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("catalogue.pdf"));
    Module1::LangueActive = 2;
    Module1::RemplirTextesEN();
    Form4 preview;
    Form4::Printer().setOutputFormat(QPrinter::PdfFormat);
    Form4::Printer().setOutputFileName(file);
    auto* print = preview.findChild<QPushButton*>(QStringLiteral("Command1"));
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The dialog would ask before it overwrites the last iteration's file.
        QFile::remove(file);
        state.ResumeTiming();
        // Confirmed as soon as it is up: the print server check before it runs an event loop too.
        QTimer confirm;
        confirm.setInterval(0);
        QObject::connect(&confirm, &QTimer::timeout, [&confirm] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                confirm.stop();
                dialog->accept();
            }
        });
        confirm.start();
        print->click();
        bytes = QFile(file).size();
    }
    state.counters["bytes"] = double(bytes);
    if (bytes == 0)
        state.SkipWithError("nothing was printed");
}
BENCHMARK(BM_PrintCatalogueToPdf)->Unit(benchmark::kMillisecond);

// The start's read of the remembered language.
void BM_ReadLangDat(benchmark::State& state)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("lang.dat")));
    if (!file.open(QIODevice::WriteOnly) || file.write(" 2 \r\n") != 5) {
        state.SkipWithError("cannot write lang.dat");
        return;
    }
    file.close();
    platform::App::SetPathForTesting(dir.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(Module1::LireLangue());
    platform::App::SetPathForTesting(QString());
}
BENCHMARK(BM_ReadLangDat)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], PreviewOnce) == 0)
        return OpenPreviewOnce();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
