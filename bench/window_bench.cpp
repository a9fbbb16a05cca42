// The cost of one press of "Ereignis" as the user waits for it: the handler
// and the repaint it causes, with the memo already long; and of one typed
// character there.
#include "harness/form_window.h"
#include "toolkit/application.h"
#include "window/Vovarazoruruzudevi.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <malloc.h>

namespace {

// Counts the paints of the memo's text, to check that each press was drawn.
class PaintCounter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    std::int64_t paints = 0;
};

// Shows the form; where it is not shown, skips the benchmark and returns false.
bool shown(TForm1& form, benchmark::State& state)
{
    form.Show();
    if (QTest::qWaitForWindowExposed(formWindow("Form1")))
        return true;
    state.SkipWithError("the window was not shown");
    return false;
}

// The first press starts the measurement; each further one records a gap
// and adds its line.
void recordGaps(TForm1& form, std::int64_t gaps)
{
    for (std::int64_t gap = 0; gap <= gaps; ++gap)
        form.Button_EreignisClick(Application.Clock().now());
}

void BM_EreignisClick(benchmark::State& state)
{
    TForm1 form;
    if (!shown(form, state))
        return;
    const std::size_t heapBefore = mallinfo2().uordblks;
    recordGaps(form, state.range(0));
    QCoreApplication::processEvents();
    // What a recorded gap costs the window: its record, its line and whatever
    // the memo keeps of it.
    state.counters["heap_bytes_per_gap"] = static_cast<double>(mallinfo2().uordblks - heapBefore) /
                                           static_cast<double>(state.range(0));

    auto* button = formWindow("Form1")->findChild<QPushButton*>("Button_Ereignis");
    auto* memo = formWindow("Form1")->findChild<QPlainTextEdit*>("Memo_anzeige");
    PaintCounter counter;
    memo->viewport()->installEventFilter(&counter);
    for (auto _ : state) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    if (counter.paints < static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("the memo was not repainted after each press");
    state.counters["lines"] = static_cast<double>(memo->document()->blockCount());
}
// Each press adds a line, so a fixed, small number of presses per run keeps the
// memo near the size under test; the fill is paid once per repetition.
BENCHMARK(BM_EreignisClick)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

// "Statistik" after many gaps: the statistics over all of them, shown.
void BM_Statistik(benchmark::State& state)
{
    TForm1 form;
    if (!shown(form, state))
        return;
    recordGaps(form, state.range(0));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Button_stabwClick();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Statistik)->Arg(1'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The cost of one typed character in the memo, with many gap lines in it.
void BM_TypeCharacter(benchmark::State& state)
{
    TForm1 form;
    if (!shown(form, state))
        return;
    recordGaps(form, state.range(0));
    auto* memo = formWindow("Form1")->findChild<QPlainTextEdit*>("Memo_anzeige");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClick(memo, Qt::Key_X);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TypeCharacter)
    ->Arg(10'000)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // No display needed: Qt draws into memory as it would for the screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application.Initialize();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
