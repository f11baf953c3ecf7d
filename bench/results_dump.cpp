// Prints the results of every design-equation solve and every ESAL calculation key over seeded,
// varied inputs, one line per result with numbers in hexadecimal floating point, so that two
// builds can be compared bit for bit by diffing their output (bench/results_compare.sh).
// Usage: results_dump [cases (default 3000)] [seed (default 1)] [screen-ranges]
// With screen-ranges the ESAL inputs stay in the ranges the traffic screens accept; otherwise
// every input is now and then 0, negative or far out of range.
// Built with -DKV_RESULTS_BASELINE it compiles against the older interfaces (store solves in
// calc/, no several-row key call); see bench/results_compare.sh.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "calc/dispatch.h"
#include "calc/equations.h"
#include "calc/esal.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/vb/vb_error.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#ifndef KV_RESULTS_BASELINE
#include "screens/solve_messages.h"
#endif

namespace {

using kv::vb::Null;
using kv::vb::Variant;

#ifdef KV_RESULTS_BASELINE
using kv::calc::EvalDesignEquation;
using kv::calc::SolveFlexibleEquation;
using kv::calc::SolveRigidEquation;
#else
using kv::screens::EvalDesignEquation;
using kv::screens::SolveFlexibleEquation;
using kv::screens::SolveRigidEquation;
#endif

// Uniform numbers from the raw 64-bit generator, so that both builds draw the same values
// whatever their library's distributions do.
class Draw {
  public:
    // Seeded mt19937_64, whose sequence is fixed by the standard, so a seed gives the same draws
    // in every build.
    explicit Draw(uint64_t seed) : gen_(seed) {}
    // Keeps the top 53 bits of a draw and scales them by 2^-53, giving a double in [0, 1) whose
    // every value is exact. A draw whose top 53 bits equal 2^52 gives 0.5.
    double unit() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }
    double in(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Takes the remainder, so the result is 0 to n-1, and n must be greater than 0.
    int pick(int n) { return static_cast<int>(gen_() % static_cast<uint64_t>(n)); }
    // True with probability p: p = 0 never gives true, p = 1 always does.
    bool chance(double p) { return unit() < p; }

  private:
    std::mt19937_64 gen_;
};

std::string Hex(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

// Each type gets its own form, so a null, an empty, the integer 2 ("i2") and the double 2
// ("0x1p+1") never print alike.
std::string Show(const Variant& v) {
    if (v.isNull()) return "null";
    if (v.isEmpty()) return "empty";
    if (v.isDouble()) return Hex(v.dbl());
    if (v.isInteger()) return "i" + std::to_string(v.integer());
    if (v.isBool()) return v.boolean() ? "true" : "false";
    if (v.isText()) return "'" + v.text() + "'";
    return "?";
}

// Records each dialog call. main installs it, and Messages drains it after each result.
kv::sys::ScriptedDialogs gDialogs;

// Messages shown since the last call, joined.
std::string Messages() {
    // Clearing the calls keeps each printed line to the messages of its own step.
    std::string text;
    for (const auto& call : gDialogs.calls) text += "[" + call.text + "]";
    gDialogs.calls.clear();
    return text;
}

// Adds the row for name and dim1, with a null Dim2, only when none exists; an existing row and its
// values are left alone.
void Row(const std::string& name, const Variant& dim1 = Null) {
    kv::store::ProjectDatabase->Execute(
        "INSERT INTO Project (Name, Dim1, Dim2) SELECT ?, ?, Null WHERE NOT EXISTS "
        "(SELECT 1 FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS Null)",
        {Variant(name), dim1, Variant(name), dim1});
}

// A number goes into RValue, a text into SValue.
void Put(const std::string& name, const Variant& dim1, const Variant& value) {
    // Both columns are nulled first, so a value that changes between number and text leaves no old
    // value in the other column.
    Row(name, dim1);
    const char* column = value.isText() ? "SValue" : "RValue";
    kv::store::ProjectDatabase->Execute("UPDATE Project SET RValue = Null, SValue = Null, " +
                                            std::string(column) +
                                            " = ? WHERE Name = ? AND Dim1 IS ? AND Dim2 IS Null",
                                        {value, Variant(name), dim1});
}

// Only RValue is read, so a value held as text in SValue is not shown.
Variant Stored(const std::string& name, const Variant& dim1 = Null) {
    return kv::store::ProjectDatabase->Scalar(
        "SELECT RValue FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS Null",
        {Variant(name), dim1});
}

// False: the ESAL inputs stay in the ranges the traffic screens accept.
bool gEsalOutliers = true;
// Read by Input. EsalCase sets it from gEsalOutliers and sets it back to true when it returns.
bool gOutliers = true;

// A value of an input: usually in its ordinary range, sometimes 0 or far outside it.
double Input(Draw& draw, double lo, double hi) {
    // The first draw picks the case and a second draw gives the value. Below 0.01 it returns 0,
    // below 0.02 a negated in-range value, below 0.03 a value from hi to 50·hi, and below 0.04 a
    // value from 0 to lo. Input(1, 10) with u = 0.025 gives a value in [10, 500). Without outliers
    // the first draw scales the range directly, so the two modes use different numbers of draws.
    const double u = draw.unit();
    if (!gOutliers) return lo + (hi - lo) * u;
    if (u < 0.01) return 0.0;
    if (u < 0.02) return -draw.in(lo, hi);
    if (u < 0.03) return draw.in(hi, hi * 50.0);
    if (u < 0.04) return draw.in(0.0, lo);
    return draw.in(lo, hi);
}

// Entry i names the row that receives v[i], in the order the store solve takes its arguments.
const char* kFlexNames[] = {"SN", "FLEXE18", "FLEXREL", "FLEXDEV", "RM", "FLEXPO", "FLEXPT"};
const char* kRigidNames[] = {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR",   "EC",
                             "J",     "K",      "C",      "RIGPO",  "RIGPT"};

// Prints the status as an integer, then value and zr in hexadecimal.
std::string Status(const kv::calc::SolveResult& r) {
    return std::to_string(static_cast<int>(r.status)) + " " + Hex(r.value) + " " + Hex(r.zr);
}

// Writes only to stderr, so a solve over one second never changes the compared output.
void Warn(const char* what, int index, std::chrono::steady_clock::time_point start) {
    const auto took = std::chrono::steady_clock::now() - start;
    if (took > std::chrono::seconds(1)) {
        std::fprintf(stderr, "slow %s solve for %d: results may depend on the time limit\n", what,
                     index);
    }
}

// v[1] is drawn last because its usual value is computed from the other inputs.
void FlexibleCase(int c, Draw& draw) {
    using namespace kv::calc;
    FlexibleValues v{};
    v[0] = Input(draw, 1.0, 10.0);
    v[2] = Input(draw, 50.0, 99.9);
    v[3] = Input(draw, 0.3, 0.6);
    v[4] = Input(draw, 1000.0, 30000.0);
    v[5] = Input(draw, 3.5, 4.8);
    v[6] = Input(draw, 1.5, 3.2);
    // Mostly a traffic that some structural number carries, else any traffic.
    const double zr = -draw.in(0.0, 3.5);
    auto w = FlexibleW18(draw.in(0.5, 12.0), zr, v[3], v[4], v[5], v[6]);
    // chance is drawn only when FlexibleW18 gave a value, so the number of draws differs between
    // cases. In 70 percent of those, the traffic matches a structural number from 0.5 to 12.
    v[1] = w && draw.chance(0.7) ? *w : Input(draw, 1e4, 1e8);
    // Each index from 0 to 8 is solved twice: purely on v, and through project rows by the store
    // solve. The rows are put again before each store solve, so one index's stored result does not
    // feed the next.
    for (int index = 0; index <= 8; ++index) {
        const auto start = std::chrono::steady_clock::now();
        const SolveResult pure = SolveFlexible(index, v, kv::sys::clock());
        Warn("flexible", index, start);
        std::printf("F %d %d pure %s\n", c, index, Status(pure).c_str());
        for (int i = 0; i < 7; ++i) Put(kFlexNames[i], Null, v[static_cast<std::size_t>(i)]);
        const int rc = SolveFlexibleEquation(static_cast<int16_t>(index), kFlexNames[0],
                                             kFlexNames[1], kFlexNames[2], kFlexNames[3],
                                             kFlexNames[4], kFlexNames[5], kFlexNames[6]);
        std::string stored;
        for (const char* name : kFlexNames) stored += " " + Show(Stored(name));
        // Prints the return code, the completed flag, the current zr, the seven stored values and
        // the messages shown.
        std::printf("F %d %d store %d %d %s%s %s\n", c, index, rc, EquationSolveCompleted ? 1 : 0,
                    Hex(CurrentSolveZR()).c_str(), stored.c_str(), Messages().c_str());
    }
    // Starts at -1, so a w18 left unchanged prints as -0x1p+0.
    double w18 = -1.0;
    // The four rigid-only name arguments are passed as empty texts.
    EvalDesignEquation("Flexible", v[0], w18, kFlexNames[3], kFlexNames[4], kFlexNames[5],
                       kFlexNames[6], "", "", "", "");
    std::printf("F %d eval %s %s\n", c, Hex(w18).c_str(), Messages().c_str());
}

// The same scheme as FlexibleCase, with eleven values and indices 0 to 12.
void RigidCase(int c, Draw& draw) {
    using namespace kv::calc;
    RigidValues v{};
    v[0] = Input(draw, 5.0, 15.0);
    v[2] = Input(draw, 50.0, 99.9);
    v[3] = Input(draw, 0.25, 0.45);
    v[4] = Input(draw, 500.0, 900.0);
    v[5] = Input(draw, 3e6, 6e6);
    v[6] = Input(draw, 2.5, 4.4);
    v[7] = Input(draw, 50.0, 800.0);
    v[8] = Input(draw, 0.7, 1.3);
    v[9] = Input(draw, 4.0, 4.8);
    v[10] = Input(draw, 2.0, 3.2);
    const double zr = -draw.in(0.0, 3.5);
    // The usual traffic is the one a depth from 4 to 18 carries.
    auto w = RigidW18(draw.in(4.0, 18.0), zr, v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    v[1] = w && draw.chance(0.7) ? *w : Input(draw, 1e4, 1e8);
    for (int index = 0; index <= 12; ++index) {
        const auto start = std::chrono::steady_clock::now();
        const SolveResult pure = SolveRigid(index, v, kv::sys::clock());
        Warn("rigid", index, start);
        std::printf("R %d %d pure %s\n", c, index, Status(pure).c_str());
        for (int i = 0; i < 11; ++i) Put(kRigidNames[i], Null, v[static_cast<std::size_t>(i)]);
        const int rc = SolveRigidEquation(
            static_cast<int16_t>(index), kRigidNames[0], kRigidNames[1], kRigidNames[2],
            kRigidNames[3], kRigidNames[4], kRigidNames[5], kRigidNames[6], kRigidNames[7],
            kRigidNames[8], kRigidNames[9], kRigidNames[10]);
        std::string stored;
        for (const char* name : kRigidNames) stored += " " + Show(Stored(name));
        std::printf("R %d %d store %d %d %s%s %s\n", c, index, rc, EquationSolveCompleted ? 1 : 0,
                    Hex(CurrentSolveZR()).c_str(), stored.c_str(), Messages().c_str());
    }
    double w18 = -1.0;
    EvalDesignEquation("Rigid", v[0], w18, kRigidNames[3], kRigidNames[4], kRigidNames[5],
                       kRigidNames[6], kRigidNames[7], kRigidNames[8], kRigidNames[9],
                       kRigidNames[10]);
    std::printf("R %d eval %s %s\n", c, Hex(w18).c_str(), Messages().c_str());
}

// A traffic context whose AdttEntered answer is set by each case.
class Adtt : public kv::calc::TrafficContext {
  public:
    bool entered = false;
    bool AdttEntered() const override { return entered; }
};

// Runs a scalar key; a failure that reaches the caller is printed.
void Scalar(int c, const char* name, const char* key) {
    // A VbError prints its number and any other std::exception prints "error". The stored value
    // and the messages are printed either way.
    std::string outcome = "ok";
    try {
        kv::calc::CalcVariable(name, Variant(key));
    } catch (const kv::vb::VbError& e) {
        outcome = "error " + std::to_string(e.number());
    } catch (const std::exception&) {
        outcome = "error";
    }
    std::printf("E %d %s %s %s %s\n", c, key, outcome.c_str(), Show(Stored(name)).c_str(),
                Messages().c_str());
}

void EsalCase(int c, Draw& draw) {
    // The local Restore's destructor sets gOutliers back to true on every exit from this function,
    // exceptions included.
    gOutliers = gEsalOutliers;
    struct Restore {
        ~Restore() { gOutliers = true; }
    } restore;
    Put("GROWTHRATE", Null, Input(draw, 0.0, 8.0));
    Put("LIFE", Null, Input(draw, 5.0, 40.0));
    Put("TRAFFICDEPTH", Null, Input(draw, 5.0, 15.0));
    Put("TRAFFICSN", Null, Input(draw, 1.0, 8.0));
    Put("PT", Null, Input(draw, 1.5, 3.2));
    // Draws a code from 0 to 3.
    Put("TRFACTYPE", Null, static_cast<double>(draw.pick(4)));
    Put("TRWAY", Null, static_cast<double>(draw.pick(4)));
    Put("TRDIRDIS", Null, Input(draw, 30.0, 70.0));
    Put("TRLANDIS", Null, Input(draw, 50.0, 100.0));
    // Six periods, including 0, a fraction and one far out of range.
    const double periods[] = {0, 1, 2, 3, 1.5, 70000};
    Put("TrPer", Null, periods[draw.pick(6)]);
    // Includes an empty text, a lowercase name and a name not in the other five.
    const char* types[] = {"Single", "Tandem", "Tridem", "", "single", "Quad"};
    // From 1 to 50 axle rows.
    const int count = 1 + draw.pick(50);
    std::vector<Variant> rows;
    for (int row = 1; row <= count; ++row) rows.emplace_back(row);
    for (const Variant& r : rows) {
        // Five percent of rows get a null axle type.
        if (draw.chance(0.05)) {
            Put("AxleType", r, Variant(Null));
        } else {
            Put("AxleType", r, Variant(types[draw.pick(6)]));
        }
        Put("AxleWeight", r, Input(draw, 2.0, 60.0));
        Put("NumOfAxles", r, Input(draw, 1.0, 1e5));
        // Only makes sure the RE18 and FE18 rows exist; any value already in them stays.
        Row("RE18", r);
        Row("FE18", r);
    }
    // Rows left from a longer table of an earlier case count in the totals too.
    for (const char* key : {"TrRE18", "TrFE18"}) {
        // key[2] is 'R' in TrRE18, which selects RE18, and 'F' in TrFE18, which selects FE18.
        const std::string name = key[2] == 'R' ? "RE18" : "FE18";
#ifdef KV_RESULTS_BASELINE
        // The baseline build computes one row per call; the other build passes all rows in one
        // call. Both cover the same rows.
        for (const Variant& row : rows) kv::calc::CalcRowVariable(name, row, Null, key);
#else
        kv::calc::CalcRowVariables(name, rows, Null, key);
#endif
        std::string values;
        for (const Variant& row : rows) values += " " + Show(Stored(name, row));
        std::printf("E %d %s%s %s\n", c, key, values.c_str(), Messages().c_str());
    }
    Scalar(c, "RIGE18", "TrRE18T");
    Scalar(c, "FLEXE18", "TrFE18T");

    // Axle type, weight and count for positions 51 to 70, read by the Tv keys.
    for (int p = 51; p <= 70; ++p) {
        Put("AT" + std::to_string(p), Null, static_cast<double>(draw.pick(5)));
        Put("AW" + std::to_string(p), Null, Input(draw, 2.0, 60.0));
        Put("NA" + std::to_string(p), Null, Input(draw, 0.0, 500.0));
    }
    Scalar(c, "RIGE18", "TrRE18Tv");
    Scalar(c, "FLEXE18", "TrFE18Tv");

    Put("TrInADT", Null, Input(draw, 100.0, 50000.0));
    Put("TrInPerTruck", Null, Input(draw, 1.0, 40.0));
    Put("TrInADTT", Null, Input(draw, 10.0, 5000.0));
    Put("TrInRESAL", Null, Input(draw, 0.1, 3.0));
    Put("TrInFESAL", Null, Input(draw, 0.1, 3.0));
    Adtt adtt;
    adtt.entered = draw.chance(0.5);
    // SetTrafficContext returns the context it replaces, which is put back after the two keys.
    kv::calc::TrafficContext* previous = kv::calc::SetTrafficContext(&adtt);
    Scalar(c, "RIGE18", "TrRE18tt");
    Scalar(c, "FLEXE18", "TrFE18tt");
    kv::calc::SetTrafficContext(previous);
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for a non-numeric argument, which means no cases are run.
    const int cases = argc > 1 ? std::atoi(argv[1]) : 3000;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    // Outliers are switched off only by the exact third argument "screen-ranges".
    gEsalOutliers = !(argc > 3 && std::string(argv[3]) == "screen-ranges");
    namespace fs = std::filesystem;
    // A random number in the folder name keeps simultaneous runs apart.
    const fs::path dir =
        fs::temp_directory_path() / ("kvdump-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "DataBase");
    fs::create_directories(dir / "Projects");
    for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"}) {
        fs::copy_file(fs::path(KV_TEST_PROGRAM_DIR) / "DataBase" / f, dir / "DataBase" / f);
    }
    // Dialogs are installed before anything can show a message, and the program folder is set
    // before its databases are opened.
    kv::sys::SetDialogs(&gDialogs);
    kv::sys::SetProgramFolder(dir.string());
    kv::calc::InitCalcConstants();
    kv::store::OpenProgramDatabases(dir.string());
    kv::store::NewProject();
    // Fixed before the first case, so every case runs under the same unit setting.
    kv::store::MetricFlag = 0;
    // Discards any messages raised while starting up.
    Messages();
    Draw draw(seed);
    // All three kinds of case share one Draw in a fixed order, so the output is set by the seed
    // and the case count.
    for (int c = 0; c < cases; ++c) {
        FlexibleCase(c, draw);
        RigidCase(c, draw);
        EsalCase(c, draw);
    }
    // Flushed before teardown, so all output is written even if teardown fails.
    std::fflush(stdout);
    kv::store::ResetGlobals();
    kv::sys::SetProgramFolder("");
    kv::sys::SetDialogs(nullptr);
    std::error_code ec;
    // The error_code overload reports a failed removal instead of throwing.
    fs::remove_all(dir, ec);
    return 0;
}
