// Cost of one "Добавить" press, including the repaint it causes, with the
// journal already holding 10, 10 000 and 100 000 entries. Should be flat.
#include "controls.h"
#include "mainwindow.h"
#include "windowtoolkit.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

void appendAtSize(benchmark::State& state)
{
    photometer::ui::DesktopServices desktop;
    photometer::ui::MainWindow window(desktop);
    window.show();
    QApplication::processEvents();
    const auto size = static_cast<int>(state.range(0));
    while (window.journalList()->count() < size)
        window.addEntry();
    QApplication::processEvents();

    for (auto _ : state) {
        window.addEntryButton()->click();
        QApplication::processEvents();
    }
    state.counters["entries"] = window.journalList()->count();
}

BENCHMARK(appendAtSize)
    ->Arg(10)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
