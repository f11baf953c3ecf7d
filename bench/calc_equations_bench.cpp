// Design equation solving: bisection for SN and D, and closed forms, on plain numbers and
// through a work database (where the store's reads and the one write take most of the time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "calc/dispatch.h"
#include "calc/equations.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "screens/solve_messages.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

using namespace kv::calc;
using kv::screens::SolveFlexibleEquation;
using kv::screens::SolveRigidEquation;

// Flexible inputs, slot by slot in the order of the names in BM_StoreFlexibleSN: SN 0, FLEXE18
// 2838600, FLEXREL 95, FLEXDEV 0.45, RM 5000, FLEXPO 4.2, FLEXPT 2.5.
const FlexibleValues kFlex{0, 2838600, 95, 0.45, 5000, 4.2, 2.5};
// Rigid inputs in the order of BM_StoreRigidD's names: DEPTH 0, RIGE18 12000000, RIGREL 95, RIGDEV
// 0.35, MR 650, EC 4e6, J 3.2, K 150, C 1.0, RIGPO 4.5, RIGPT 2.5.
const RigidValues kRigid{0, 12000000, 95, 0.35, 650, 4e6, 3.2, 150, 1.0, 4.5, 2.5};

void BM_FlexibleSN(benchmark::State& state) {
    // Called before the timed loop, as in every benchmark in this file, so that only the solve
    // itself is measured.
    InitCalcConstants();
    for (auto _ : state) {
        SolveResult r = SolveFlexible(kFlexSN, kFlex, kv::sys::clock());
        // Keeps the result in use so the optimizer cannot drop the solve as dead code.
        benchmark::DoNotOptimize(r.value);
    }
}
BENCHMARK(BM_FlexibleSN);

void BM_RigidD(benchmark::State& state) {
    InitCalcConstants();
    for (auto _ : state) {
        SolveResult r = SolveRigid(kRigD, kRigid, kv::sys::clock());
        benchmark::DoNotOptimize(r.value);
    }
}
BENCHMARK(BM_RigidD);

void BM_FlexibleClosedForm(benchmark::State& state) {
    InitCalcConstants();
    FlexibleValues v = kFlex;
    // Slot 0 becomes an input here, so SN gets the value 5, and the slot picked by the range is
    // zeroed instead.
    v[0] = 5;
    // The argument is a 1-based slot from 2 to 7. For 3, v[2] (FLEXREL) is zeroed and 3 is passed
    // as the equation to solve.
    const int index = static_cast<int>(state.range(0));
    v[index - 1] = 0;
    for (auto _ : state) {
        SolveResult r = SolveFlexible(index, v, kv::sys::clock());
        benchmark::DoNotOptimize(r.value);
    }
}
// One run for each slot from 2 to 7 of the seven values.
BENCHMARK(BM_FlexibleClosedForm)->DenseRange(2, 7);

void BM_RigidClosedForm(benchmark::State& state) {
    InitCalcConstants();
    RigidValues v = kRigid;
    // DEPTH becomes an input with the value 10. As in the flexible case, the range picks the slot
    // that is zeroed.
    v[0] = 10;
    const int index = static_cast<int>(state.range(0));
    v[index - 1] = 0;
    for (auto _ : state) {
        SolveResult r = SolveRigid(index, v, kv::sys::clock());
        benchmark::DoNotOptimize(r.value);
    }
}
// Slots 2 to 10 of the eleven, so v[1] through v[9] are zeroed in turn. The last slot, RIGPT, is
// never the one solved.
BENCHMARK(BM_RigidClosedForm)->DenseRange(2, 10);

// A work database in memory-backed storage holding the new-design variables.
class WorkStore {
  public:
    WorkStore() {
        namespace fs = std::filesystem;
        // Prefers /dev/shm, which is memory-backed, and falls back to the system temporary folder
        // where it does not exist.
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // A random suffix keeps separate runs from sharing one folder.
        dir_ = base / ("kvbench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        const std::string work = (dir_ / "kvlwork.tmp").string();
        // Each benchmark builds its own store from a fresh copy of the template, so no writes
        // carry over from one benchmark to the next.
        fs::copy_file(std::string(KV_TEST_PROGRAM_DIR) + "/DataBase/kvlwork.tpl", work);
        kv::db::Database::Options options;
        options.scratch = true;  // as the work file is opened
        options.exclusive = true;
        kv::store::ProjectDatabase = kv::db::Database::Open(work, options);
        // These globals are what Set and the solve routines read and write, so they must point at
        // this database before either runs.
        kv::store::ProjectLookup = kv::store::ProjectDatabase->OpenTable("Project");
        kv::store::ProjectLookup->SetIndex("Lookup");
        // Installs the member dialogs. The destructor removes them first, before the member itself
        // is destroyed.
        kv::sys::SetDialogs(&dialogs_);
    }
    ~WorkStore() {
        kv::sys::SetDialogs(nullptr);
        kv::store::ResetGlobals();
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    void Set(const std::string& name, double value) {
        // Inserts the scalar row (both dimensions Null) only if it is absent, so calling Set twice
        // on a name still leaves a single row for SetProjectRValue to update.
        kv::store::ProjectDatabase->Execute(
            "INSERT INTO Project (Name, Dim1, Dim2) SELECT ?, Null, Null WHERE NOT EXISTS "
            "(SELECT 1 FROM Project WHERE Name = ? AND Dim1 IS Null AND Dim2 IS Null)",
            {kv::vb::Variant(name), kv::vb::Variant(name)});
        kv::store::SetProjectRValue(name, value);
    }

  private:
    std::filesystem::path dir_;
    kv::sys::ScriptedDialogs dialogs_;
};

void BM_StoreFlexibleSN(benchmark::State& state) {
    InitCalcConstants();
    WorkStore work;
    const char* names[] = {"SN", "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"};
    // The one zero input, SN, is stored as 1 so that every name holds a value before the solve
    // reads it.
    for (std::size_t i = 0; i < kFlex.size(); ++i) work.Set(names[i], kFlex[i] == 0 ? 1 : kFlex[i]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SolveFlexibleEquation(kFlexSN, names[0], names[1], names[2],
                                                       names[3], names[4], names[5], names[6]));
    }
    // Checked once after the loop, so the flag reflects only the last solve.
    if (!EquationSolveCompleted) state.SkipWithError("not solved");
}
BENCHMARK(BM_StoreFlexibleSN);

void BM_StoreRigidD(benchmark::State& state) {
    InitCalcConstants();
    WorkStore work;
    const char* names[] = {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR",   "EC",
                           "J",     "K",      "C",      "RIGPO",  "RIGPT"};
    for (std::size_t i = 0; i < kRigid.size(); ++i) {
        work.Set(names[i], kRigid[i] == 0 ? 1 : kRigid[i]);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(SolveRigidEquation(kRigD, names[0], names[1], names[2], names[3],
                                                    names[4], names[5], names[6], names[7],
                                                    names[8], names[9], names[10]));
    }
    if (!EquationSolveCompleted) state.SkipWithError("not solved");
}
BENCHMARK(BM_StoreRigidD);

void BM_StoreFlexibleW18(benchmark::State& state) {
    InitCalcConstants();
    WorkStore work;
    const char* names[] = {"SN", "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"};
    // SN is an input to the kFlexW18 solve, so its zero is stored as 5, matching the value
    // BM_FlexibleClosedForm gives it.
    for (std::size_t i = 0; i < kFlex.size(); ++i) work.Set(names[i], kFlex[i] == 0 ? 5 : kFlex[i]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SolveFlexibleEquation(kFlexW18, names[0], names[1], names[2],
                                                       names[3], names[4], names[5], names[6]));
    }
    if (!EquationSolveCompleted) state.SkipWithError("not solved");
}
BENCHMARK(BM_StoreFlexibleW18);

}  // namespace
