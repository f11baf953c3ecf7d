// Activating an input screen of 20 fields: field rows read, every box loaded through the store,
// unit captions set, solve status shown. Runs offscreen with its own QApplication.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "bench/offscreen_main.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/screen_form.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/temp_dir.h"

namespace {

using kv::vb::Variant;
// One field per input box, unit label, Field row, Variable row and project value.
constexpr int kFields = 20;

// Gives BenchF0 through BenchF19.
std::string FieldName(int i) {
    return "BenchF" + std::to_string(i);
}

// A program folder whose databases hold the screen "DeR" with 20 fields of its own, and a new
// project with a value in each.
class BenchScreenData {
  public:
    // brax.tpl is rewritten so that DeR holds only these fields. Each field gets a Variable with
    // format '#,##0.00', units "in" and range 0 to 100, and a Field row with Seq and FieldOrder i
    // + 1. kvlwork.tpl gets a Project row per field with null dimensions. Both files are closed
    // before the program databases open them.
    BenchScreenData() {
        namespace fs = std::filesystem;
        const fs::path built = fs::path(KV_TEST_PROGRAM_DIR) / "DataBase";
        const fs::path data = dir_.path() / "DataBase";
        fs::create_directories(data);
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"}) {
            fs::copy_file(built / f, data / f);
        }
        {
            auto db = kv::db::Database::Open((data / "brax.tpl").string());
            db->Execute("DELETE FROM Screen WHERE Name = 'DeR'");
            db->Execute("DELETE FROM Field WHERE Screen = 'DeR'");
            db->Execute("INSERT INTO Screen (Name) VALUES ('DeR')");
            for (int i = 0; i < kFields; ++i) {
                const Variant name(FieldName(i));
                db->Execute("DELETE FROM Variable WHERE Name = ?", {name});
                db->Execute(
                    "INSERT INTO Variable (Name, Format, Units, Low, High, \"Desc\") VALUES "
                    "(?, '#,##0.00', 'in', 0, 100, 'Bench field')",
                    {name});
                db->Execute(
                    "INSERT INTO Field (Screen, Name, Seq, SolveFor, FieldOrder) VALUES "
                    "('DeR', ?, ?, 1, ?)",
                    {name, Variant(i + 1), Variant(i + 1)});
            }
            db->Close();
        }
        {
            auto db = kv::db::Database::Open((data / "kvlwork.tpl").string());
            for (int i = 0; i < kFields; ++i) {
                const Variant name(FieldName(i));
                db->Execute("DELETE FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
                            {name});
                db->Execute("INSERT INTO Project (Name, Dim1, Dim2) VALUES (?, NULL, NULL)",
                            {name});
            }
            db->Close();
        }
        kv::sys::SetProgramFolder(dir_.str());
        // As the program starts: the folder held first, then its databases.
        kv::store::AcquireWorkFileLock();
        kv::store::OpenProgramDatabases(dir_.str());
        kv::store::NewProject();
        // Field i holds 1.25·i; BenchF1's 1.25 is what the check after the loop expects.
        for (int i = 0; i < kFields; ++i) kv::store::SetProjectRValue(FieldName(i), 1.25 * i);
    }
    // Resets the globals before dir_, destroyed after this body, goes.
    ~BenchScreenData() {
        kv::store::ResetGlobals();
        kv::sys::SetProgramFolder("");
    }

  private:
    kvtest::TempDir dir_;
};

class BenchScreen : public kv::screens::ScreenForm {
  public:
    BenchScreen() : ScreenForm("DeR") {
        // The layout is parented to the screen. Each field gets its input box and unit label,
        // followed by a status label for SolveFor and a help button.
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i < kFields; ++i) {
            const QString name = QString::fromStdString(FieldName(i));
            layout->addWidget(addInput(name));
            layout->addWidget(addUnitLabel(name));
        }
        layout->addWidget(addStatusLabel("SolveFor"));
        layout->addWidget(addHelpButton());
        setFirstField(QString::fromStdString(FieldName(0)));
        setSolvable(true);
    }
};

// The data is declared before the screen, so the screen reads the prepared databases and is
// destroyed before the data resets the globals.
void BM_ActivateScreen20(benchmark::State& state) {
    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scoped(&dialogs);
    BenchScreenData data;
    BenchScreen screen;
    screen.show();
    // Loaded once; only formActivate is timed.
    screen.formLoad();
    for (auto _ : state) {
        // Every box starts empty so each activation really loads it.
        for (int i = 0; i < kFields; ++i) {
            qobject_cast<QLineEdit*>(screen.controlByName(QString::fromStdString(FieldName(i))))
                ->clear();
        }
        screen.formActivate();
        benchmark::DoNotOptimize(screen.controlCount());
    }
    // After the loop, BenchF1 must show 1.25 in the '#,##0.00' format, or the run is reported as
    // failed.
    auto* second =
        qobject_cast<QLineEdit*>(screen.controlByName(QString::fromStdString(FieldName(1))));
    if (!second || second->text() != "1.25") state.SkipWithError("field not loaded");
    // Resets the screen engine's shared state so a later run starts afresh.
    kv::screens::ResetEngineState();
}

}  // namespace

// Five repetitions, reporting only their aggregates.
BENCHMARK(BM_ActivateScreen20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return kvbench::RunOffscreen(argc, argv);
}
