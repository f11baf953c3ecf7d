// Seek and edit of one Project row on a template-sized work database opened as scratch.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/db/database.h"
#include "support/temp_dir.h"

namespace {

using kv::db::Database;
using kv::vb::Null;
using kv::vb::Variant;

constexpr int kNames = 1000;  // 1,000 names x 5 rows = 5,000 rows

struct Work {
    kvtest::TempDir dir;
    std::shared_ptr<Database> db;
    std::unique_ptr<kv::db::Recordset> lookup;

    Work() {
        const std::string path = dir.file("kvlwork.tmp");
        {
            auto make = Database::Create(path);
            make->Execute(
                "CREATE TABLE Project (Name TEXT COLLATE NOCASE NOT NULL, Dim1 INTEGER, "
                "Dim2 INTEGER, RValue DOUBLE, SValue TEXT)");
            make->Execute("CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim1, Dim2)");
            make->BeginTrans();
            for (int n = 0; n < kNames; ++n) {
                const std::string name = "VAR" + std::to_string(n);
                make->Execute("INSERT INTO Project (Name, RValue) VALUES (?, ?)", {name, n * 1.5});
                for (int row = 1; row <= 4; ++row)
                    make->Execute(
                        "INSERT INTO Project (Name, Dim1, Dim2, SValue) VALUES (?, ?, ?, ?)",
                        {name, row, row % 2 ? Null : Variant(1), "text"});
            }
            make->CommitTrans();
        }
        Database::Options options;
        options.scratch = true;
        db = Database::Open(path, options);
        lookup = db->OpenTable("Project");
        lookup->SetIndex("Lookup");
    }
};

Work& Shared() {
    static Work work;
    return work;
}

void BM_SeekAndRead(benchmark::State& state) {
    Work& w = Shared();
    int i = 0;
    for (auto _ : state) {
        const std::string name = "var" + std::to_string(i++ % kNames);
        w.lookup->Seek("=", {name, Null, Null});
        Variant v = w.lookup->Field("RValue");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_SeekAndRead);

void BM_SeekEditUpdate(benchmark::State& state) {
    Work& w = Shared();
    int i = 0;
    for (auto _ : state) {
        const int n = i++ % kNames;
        w.lookup->Seek("=", {"VAR" + std::to_string(n), 3, Null});
        w.lookup->Edit();
        w.lookup->SetField("RValue", static_cast<double>(i));
        w.lookup->Update();
    }
}
BENCHMARK(BM_SeekEditUpdate);

}  // namespace
