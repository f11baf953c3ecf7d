// Pasting into a field box (Ctrl+V) texts of 100 characters, of the box's length and beyond it: a
// paste beyond the box is cut to the room left before the box takes it, so that it costs what a
// paste filling the box does. Runs offscreen with its own QApplication.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include "bench/offscreen_main.h"
#include "platform/sys/dialogs.h"
#include "screens/text_box.h"
#include "store/project_store.h"

namespace {

// Ctrl+V into an empty field box, the clipboard holding state.range(0) characters; a cut paste
// is told to scripted dialogs.
void BM_PasteIntoFieldBox(benchmark::State& state) {
    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scoped(&dialogs);
    QLineEdit box;
    box.setObjectName("Agency");
    kv::screens::HoldFieldText(&box);
    QApplication::clipboard()->setText(QString(static_cast<int>(state.range(0)), QChar('p')));
    for (auto _ : state) {
        state.PauseTiming();
        box.clear();
        dialogs.calls.clear();
        state.ResumeTiming();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&box, &paste);
        QApplication::processEvents();
    }
    state.counters["held"] = static_cast<double>(box.text().size());
    state.counters["told"] = static_cast<double>(dialogs.calls.size());
}
BENCHMARK(BM_PasteIntoFieldBox)
    ->Arg(100)
    ->Arg(kv::store::kLongestBoxText)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kvbench::RunOffscreen(argc, argv);
}
