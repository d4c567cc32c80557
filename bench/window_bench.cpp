// The main window's handlers, each with the repaint it causes, offscreen: one
// slider step, one Enter, one "Добавить" press with the journal already holding
// 10, 10 000 and 100 000 entries, and "Очистить" and a copy at 100 000 entries.
#include "controls.h"
#include "experimentjournal.h"
#include "journalview.h"
#include "mainwindow.h"
#include "quietservices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <benchmark/benchmark.h>

namespace {

struct ShownWindow {
    QuietServices services;
    photometer::ui::MainWindow window{services};
    ShownWindow()
    {
        window.show();
        QApplication::processEvents();
    }
};

void sliderStep(benchmark::State& state)
{
    ShownWindow shown;
    QSlider* slider = shown.window.diaphragmSlider();
    int step = -1;
    for (auto _ : state) {
        if (slider->value() == slider->minimum() || slider->value() == slider->maximum())
            step = -step;
        slider->triggerAction(step > 0 ? QSlider::SliderSingleStepAdd
                                       : QSlider::SliderSingleStepSub);
        QApplication::processEvents();
    }
}
BENCHMARK(sliderStep)->Unit(benchmark::kMicrosecond);

void enterConcentration(benchmark::State& state)
{
    ShownWindow shown;
    const QString texts[] = {QStringLiteral("0,4"), QStringLiteral("0,125")};
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.window.concentrationBox()->setText(texts[next++ % 2]);
        QApplication::processEvents();
        state.ResumeTiming();
        shown.window.enterButton()->click();
        QApplication::processEvents();
    }
}
BENCHMARK(enterConcentration)->Unit(benchmark::kMicrosecond);

void appendAtSize(benchmark::State& state)
{
    ShownWindow shown;
    const auto size = static_cast<int>(state.range(0));
    while (shown.window.journal().rowCount() < size)
        shown.window.addEntry();
    QApplication::processEvents();

    for (auto _ : state) {
        shown.window.addEntryButton()->click();
        QApplication::processEvents();
    }
    state.counters["entries"] = shown.window.journal().rowCount();
}
BENCHMARK(appendAtSize)
    ->Arg(10)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// "Очистить" with its repaint; the journal is filled again between rounds.
void clearAtSize(benchmark::State& state)
{
    ShownWindow shown;
    const auto size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        while (shown.window.journal().rowCount() < size)
            shown.window.addEntry();
        QApplication::processEvents();
        state.ResumeTiming();
        shown.window.clearEntriesButton()->click();
        QApplication::processEvents();
    }
}
BENCHMARK(clearAtSize)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The whole journal on the clipboard, and as the bytes of a CSV file.
void copyAtSize(benchmark::State& state)
{
    ShownWindow shown;
    while (shown.window.journal().rowCount() < state.range(0))
        shown.window.addEntry();
    for (auto _ : state)
        shown.window.copyJournal();
}
BENCHMARK(copyAtSize)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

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
