// The time each action in the display takes until its first change is drawn,
// with the display already holding 1,000, 10,000 or 100,000 gap lines, side by
// side with the same action in a bare QPlainTextEdit that holds the same text.
// Each benchmark's time is the display's; its counters give both in
// microseconds and their ratio.
#include "toolkit/memo/memo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QString gapLine(int index)
{
    return QString("Abstand: %1.%2 s").arg(index % 60).arg(index % 100, 2, 10, QChar('0'));
}

// The display and the bare field, each a window of the display's size, with
// the same lines and a line of the user's own at the end.
struct Fields {
    explicit Fields(int lines)
        : memo("", nullptr)
    {
        // Both written line by line, as the program writes: Qt's document
        // keeps a piece for each insertion.
        for (int line = 0; line < lines; ++line) {
            memo.appendLine(gapLine(line));
            bare.appendPlainText(gapLine(line));
        }
        for (QPlainTextEdit* field : {static_cast<QPlainTextEdit*>(&memo), &bare}) {
            field->resize(281, 345);
            field->show();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClicks(field, "Notiz");
        }
        if (!QTest::qWaitForWindowExposed(&memo) || !QTest::qWaitForWindowExposed(&bare))
            qFatal("the fields were not shown");
        QCoreApplication::processEvents();
    }
    Memo memo;
    QPlainTextEdit bare;
};

using Step = std::function<void(QPlainTextEdit&)>;

struct Action {
    Step prepare; // not timed
    Step act;     // timed, with the drawing it causes
    Step restore; // not timed
};

void key(QPlainTextEdit& field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&field, key, modifiers);
}

Step keys(Qt::Key first, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](QPlainTextEdit& field) { key(field, first, modifiers); };
}

void nothing(QPlainTextEdit&) {}

void selectAll(QPlainTextEdit& field)
{
    key(field, Qt::Key_A, Qt::ControlModifier);
}

void toEnd(QPlainTextEdit& field)
{
    key(field, Qt::Key_End, Qt::ControlModifier);
}

void undo(QPlainTextEdit& field)
{
    key(field, Qt::Key_Z, Qt::ControlModifier);
}

std::chrono::duration<double, std::micro> timed(QPlainTextEdit& field, const Action& action)
{
    action.prepare(field);
    QCoreApplication::processEvents();
    const Clock::time_point start = Clock::now();
    action.act(field);
    QCoreApplication::processEvents();
    const Clock::duration took = Clock::now() - start;
    action.restore(field);
    QCoreApplication::processEvents();
    return took;
}

double median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// The medians: the first action after the display was filled pays for
// layout that the filling left undone.
void run(benchmark::State& state, const Action& action)
{
    Fields fields(static_cast<int>(state.range(0)));
    std::vector<double> memo;
    std::vector<double> bare;
    for (auto _ : state) {
        const auto took = timed(fields.memo, action);
        memo.push_back(took.count());
        bare.push_back(timed(fields.bare, action).count());
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    state.counters["memo_us"] = median(memo);
    state.counters["bare_us"] = median(bare);
    state.counters["ratio"] = median(memo) / median(bare);
}

void press(QPlainTextEdit& field)
{
    if (auto* memo = dynamic_cast<Memo*>(&field))
        memo->appendLine(gapLine(7));
    else
        field.appendPlainText(gapLine(7));
}

void pasteLines(QPlainTextEdit& field)
{
    QGuiApplication::clipboard()->setText("erste Zeile\nzweite Zeile\ndritte Zeile\n");
    key(field, Qt::Key_V, Qt::ControlModifier);
}

void selectWithMouse(QPlainTextEdit& field)
{
    QTest::mouseClick(field.viewport(), Qt::LeftButton, Qt::ShiftModifier, {200, 300});
}

void placeWithMouse(QPlainTextEdit& field)
{
    QTest::mouseClick(field.viewport(), Qt::LeftButton, Qt::NoModifier, {20, 20});
}

// The user's line joined to the last program line, which the display then
// sets apart again.
void joinLines(QPlainTextEdit& field)
{
    key(field, Qt::Key_Home);
    key(field, Qt::Key_Backspace);
}

void selectLastLines(QPlainTextEdit& field)
{
    toEnd(field);
    key(field, Qt::Key_Up, Qt::ShiftModifier);
    key(field, Qt::Key_Up, Qt::ShiftModifier);
}

void deleteAll(QPlainTextEdit& field)
{
    selectAll(field);
    key(field, Qt::Key_Delete);
}

// "Tabelle": the lines replaced by the 20 lines of the class table; then the
// lines back, as many as before.
void writeTable(QPlainTextEdit& field)
{
    auto* memo = dynamic_cast<Memo*>(&field);
    if (memo)
        memo->clearText();
    else
        field.clear();
    for (int line = 0; line < 20; ++line)
        memo ? memo->appendLine(gapLine(line)) : field.appendPlainText(gapLine(line));
}

Step refill(int lines)
{
    return [lines](QPlainTextEdit& field) {
        auto* memo = dynamic_cast<Memo*>(&field);
        for (int line = 20; line < lines; ++line)
            memo ? memo->appendLine(gapLine(line)) : field.appendPlainText(gapLine(line));
    };
}

const int Sizes[] = {1'000, 10'000, 100'000};

void register_(const std::string& name, int lines, const Action& action, int iterations = 50)
{
    benchmark::RegisterBenchmark(("Display/" + name).c_str(),
                                 [action](benchmark::State& state) { run(state, action); })
        ->Arg(lines)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    for (const int lines : Sizes) {
        register_("Press", lines, {nothing, press, nothing});
        register_("Type", lines, {toEnd, keys(Qt::Key_X), nothing});
        register_("SelectAll", lines, {nothing, selectAll, toEnd});
        register_("ShiftUp", lines, {toEnd, keys(Qt::Key_Up, Qt::ShiftModifier), nothing});
        register_("MouseSelect", lines, {placeWithMouse, selectWithMouse, toEnd});
        register_("DeleteSelection", lines, {selectAll, keys(Qt::Key_Delete), undo});
        register_("TypeOverSelection", lines, {selectAll, keys(Qt::Key_X), undo});
        register_("JoinLines", lines, {toEnd, joinLines, undo});
        register_("TypeOverLastLines", lines, {selectLastLines, keys(Qt::Key_X), undo});
        register_("Undo", lines, {deleteAll, undo, nothing});
        register_("Redo", lines,
                  {[](QPlainTextEdit& field) { deleteAll(field), undo(field); },
                   keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier), undo});
        register_("PasteLines", lines, {toEnd, pasteLines, undo});
        register_("Tabelle", lines, {nothing, writeTable, refill(lines)}, 5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
