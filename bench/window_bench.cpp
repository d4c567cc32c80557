// The main window's handlers, each with the repaint it causes, offscreen: one
// slider step, one Enter, one "Добавить" press with the journal already holding
// 10 to 300 000 entries (and the list alone, with and without uniform item sizes), and
// "Очистить" and a copy at 100 000 entries;
// the graph window opened and painted, and the protocol printed to a PDF file,
// at up to 100 000 entries.
#include "controls.h"
#include "experimentjournal.h"
#include "graphwindow.h"
#include "journalview.h"
#include "mainwindow.h"
#include "protocol.h"
#include "quietservices.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <memory>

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
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(300000)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// The list alone, the size of the results list, one line appended and painted:
// second argument 0, Qt's list view measuring every line; 1, told that the
// lines are of one size, as the journal's is.
void listAppendAtSize(benchmark::State& state)
{
    photometer::ui::ExperimentJournal journal(nullptr);
    auto list = std::make_unique<QListView>();
    list->setUniformItemSizes(state.range(1) != 0);
    list->setVerticalScrollMode(QListView::ScrollPerItem);
    list->setModel(&journal);
    list->resize(129, 160);
    list->show();
    const auto size = static_cast<int>(state.range(0));
    while (journal.rowCount() < size)
        journal.addEntry(QStringLiteral("0,5"), QStringLiteral("0"));
    QApplication::processEvents();

    for (auto _ : state) {
        journal.addEntry(QStringLiteral("0,5"), QStringLiteral("0"));
        QApplication::processEvents();
    }
    state.counters["entries"] = journal.rowCount();
}
BENCHMARK(listAppendAtSize)
    ->ArgsProduct({{10, 1000, 100000, 300000}, {0, 1}})
    ->Iterations(100)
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

// A journal of readings at five concentrations with some scatter or, with
// distinct set, at as many concentrations as entries.
std::vector<photometer::JournalEntry> measuredJournal(std::int64_t size, bool distinct = false)
{
    std::vector<photometer::JournalEntry> journal;
    journal.reserve(static_cast<std::size_t>(size));
    for (std::int64_t i = 0; i < size; ++i) {
        const int step = static_cast<int>(i % 5) + 1;
        const double c =
            distinct ? 0.9 * static_cast<double>(i) / static_cast<double>(size) : 0.1 * step;
        journal.push_back(
            {i + 1, std::to_string(c),
             std::to_string(static_cast<int>(180 * c) + static_cast<int>(i % 3) - 1)});
    }
    return journal;
}

// From the command to a painted window: the fit, the texts, the first paint.
void graphWindowAtSize(benchmark::State& state)
{
    QuietServices services;
    const std::vector<photometer::JournalEntry> journal =
        measuredJournal(state.range(0), state.range(1) != 0);
    QString folder;
    photometer::ui::GraphWork work;
    for (auto _ : state) {
        photometer::ui::GraphWindow graph(journal, services, folder, work, nullptr);
        graph.show();
        graph.plot()->repaint();
        QApplication::processEvents();
    }
}
// Second argument 1: every entry at a concentration of its own.
BENCHMARK(graphWindowAtSize)
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// One point left out or taken back in an open graph window, with the refit,
// the table's and figures' update and the repaint.
void graphTogglePointAtSize(benchmark::State& state)
{
    QuietServices services;
    const std::vector<photometer::JournalEntry> journal = measuredJournal(state.range(0));
    QString folder;
    photometer::ui::GraphWork work;
    photometer::ui::GraphWindow graph(journal, services, folder, work, nullptr);
    graph.show();
    QApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        graph.togglePoint(row++ % 10);
        QApplication::processEvents();
    }
}
BENCHMARK(graphTogglePointAtSize)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void protocolAtSize(benchmark::State& state)
{
    const std::vector<photometer::JournalEntry> journal = measuredJournal(state.range(0));
    const QString path = QDir::temp().filePath(QStringLiteral("photometer-bench-protocol.pdf"));
    QuietServices services;
    for (auto _ : state) {
        PdfFileChoice printer(photometer::ui::protocolDocument(), path);
        photometer::ui::printProtocol({journal, QDateTime::currentDateTime(), ','}, printer,
                                      nullptr, services);
    }
    QFile::remove(path);
}
BENCHMARK(protocolAtSize)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
