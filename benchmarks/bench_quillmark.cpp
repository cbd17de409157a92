// Start-up and click costs of the main window, headless.
#include "catalogue/Module1.h"
#include "main_window/Form1.h"
#include "platform/TreeView.h"

#include <QApplication>
#include <QTest>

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
    platform::TreeView tree;
    Module1::RemplirTextesEN();
    for (auto _ : state) {
        tree.Nodes.Clear();
        Module1::ConstruireArbreEN(tree, [] {});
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
    auto* tree = form.findChild<platform::TreeView*>(QStringLiteral("TreeView1"));
    tree->expandAll();
    QApplication::processEvents();
    const QPoint entry = tree->visualItemRect(tree->Nodes.Item(3)->Item()).center();
    const QPoint root = tree->visualItemRect(tree->Nodes.Item(1)->Item()).center();
    for (auto _ : state) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, entry);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, root);
    }
}
BENCHMARK(BM_ClickEntry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
