// The cells of the axle, vehicle and cost grids as a user types them: the text is checked as
// the grid checks an edit, stored, and read back through the grid's cell readers. Input: one
// byte choosing the grid column, one choosing the row, then the typed text.
//
// A text that is no number in a number column is refused with one message and stores nothing;
// a number is refused or stored, and reads back as itself rounded to the column's pattern; no
// cell ever reads "nan" or "inf"; an axle type reads back as the word it was given.
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "calc/axle_types.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"
#include "screens/form.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"

namespace {

namespace fs = std::filesystem;
using kv::vb::Null;
using kv::vb::Variant;

kv::sys::ScriptedDialogs* gDialogs = nullptr;

void check(bool ok, const char* what, const std::string& detail = "") {
    if (ok) return;
    std::fprintf(stderr, "grid_cell_fuzz: %s: %s\n", what, detail.c_str());
    if (gDialogs) {
        for (const std::string& told : gDialogs->Messages())
            std::fprintf(stderr, "told: %s\n", told.c_str());
    }
    std::abort();
}

// One column of a grid: its variable, the grid's hidden Dim2, the reader it is read with and
// the decimals of its pattern.
struct Column {
    const char* grid;
    const char* variable;
    const char* dim2;  // "" for none
    void (*read)(kv::screens::Form&, long, const std::string&, Variant&);
    int decimals;  // -1: a text column
};
const Column kColumns[] = {
    {"TrAx", "AxleType", "", kv::screens::ReadGridCell, -1},
    {"TrAx", "AxleWeight", "", kv::screens::ReadGridCell, 1},
    {"TrAx", "NumOfAxles", "", kv::screens::ReadGridCell, 1},
    {"LcA1_2", "InitialQuantity", "1", kv::screens::ReadInitialQuantityCell, 2},
    {"LcA1_2", "InitialUnitCost", "2", kv::screens::ReadGridCell, 2},
    {"LcA1_4", "RehabQuantity", "1", kv::screens::ReadRehabQuantityCell, 2},
    {"LcA1_4", "RehabUnitCost", "2", kv::screens::ReadGridCell, 2},
};

// A program folder of its own with a new project, an offscreen application and one form per
// column, its grid bound to the column's variable.
struct Program {
    fs::path folder;
    kv::sys::ScriptedDialogs dialogs;
    std::unique_ptr<QApplication> app;

    Program() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "grid_cell_fuzz";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        const char* tmp = std::getenv("TMPDIR");
        folder =
            fs::path(tmp && *tmp ? tmp : "/tmp") / ("kv-grid-fuzz-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "DataBase");
        for (const char* f : {"brax.tpl", "custom.tpl", "kvlwork.tpl"})
            fs::copy_file(fs::path(KV_FUZZ_PROGRAM_DIR) / "DataBase" / f, folder / "DataBase" / f);
        kv::sys::SetDialogs(&dialogs);
        gDialogs = &dialogs;
        kv::sys::SetProgramFolder(folder.string());
        kv::store::OpenProgramDatabases(folder.string());
        check(kv::store::NewProject(), "no new project");
    }
    ~Program() {
        kv::store::ResetGlobals();
        kv::sys::SetDialogs(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// The form of a column: a grid with the column's variable and the grid's hidden Dim2.
kv::screens::Form& FormOf(const Column& c) {
    static std::map<std::string, std::unique_ptr<kv::screens::Form>> forms;
    auto& form = forms[std::string(c.grid) + c.variable];
    if (!form) {
        form = std::make_unique<kv::screens::Form>(QString::fromLatin1(c.grid));
        auto* grid = new kv::screens::Grid(form.get());
        grid->addColumn(QString::fromLatin1(c.variable), QString::fromLatin1(c.variable));
        form->addControl(grid, "Grid");
        form->addHiddenText("FieldChanged");
        form->addHiddenText("Dim2")->setText(QString::fromLatin1(c.dim2));
    }
    return *form;
}

bool LooksNonFinite(const std::string& s) {
    for (const char* word : {"nan", "inf", "NaN", "Inf", "INF", "NAN"})
        if (s.find(word) != std::string::npos) return true;
    return false;
}

std::string ReadBack(const Column& c, kv::screens::Form& form, long row) {
    Variant value;
    c.read(form, row, c.variable, value);
    const std::string text = value.isNull() ? std::string() : value.toString();
    // Text columns (axle types) may hold any word, "inf" included.
    if (c.decimals >= 0) check(!LooksNonFinite(text), "a cell reads as no number", text);
    return text;
}

// Axle types: the three words and their codes read back as themselves.
void CheckAxleType(const std::string& typed) {
    const int code = kv::calc::AxleTypeCode(typed);
    check(code >= 0 && code <= 3, "an axle-type code outside 0..3", typed);
    if (code > 0)
        check(kv::calc::AxleTypeWordOfText(std::to_string(code)) == typed, "axle word", typed);
    const std::string word = kv::calc::AxleTypeWordOfText(typed);
    if (word.empty()) return;
    const int back = kv::calc::AxleTypeCode(word);
    check(back >= 1 && back <= 3, "a shown axle word has no code", typed);
    check(kv::calc::AxleTypeWordOfText(std::to_string(back)) == word, "axle code", typed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Program program;
    if (size < 2) return 0;
    const Column& c = kColumns[data[0] % std::size(kColumns)];
    const long row = 1 + data[1] % 35;
    const std::string typed(reinterpret_cast<const char*>(data + 2), size - 2);
    kv::screens::Form& form = FormOf(c);
    program.dialogs.calls.clear();

    CheckAxleType(typed);
    const std::string before = ReadBack(c, form, row);
    QString text = QString::fromStdString(typed);
    bool cancel = false;
    form.setFieldChanged(true);
    kv::screens::ValidateGridCell(form, 0, text, cancel, c.decimals < 0 ? 0 : -1);
    const auto number = kv::vb::ParseNumber(typed);
    if (c.decimals >= 0 && !typed.empty() && !number) {
        check(cancel, "a text that is no number was taken", typed);
        check(program.dialogs.calls.size() == 1, "one message for a refused cell", typed);
    }
    if (cancel) {
        check(ReadBack(c, form, row) == before, "a refused cell changed", typed);
        return 0;
    }
    check(program.dialogs.calls.empty(), "a message for a cell that was taken", typed);
    kv::screens::WriteGridCell(form, row, c.variable, text.toStdString());
    check(program.dialogs.calls.empty(), "a message for a stored cell", typed);
    const std::string shown = ReadBack(c, form, row);
    if (c.decimals < 0 || !number || !std::isfinite(*number)) return 0;
    const auto back = kv::vb::ParseNumber(shown);
    check(back.has_value(), "a number reads back as no number", shown);
    const double slack = std::pow(10.0, -c.decimals) / 2 * (1 + 1e-9) + std::fabs(*number) * 1e-14;
    check(std::fabs(*back - *number) <= slack, "a number reads back as another",
          typed + " -> " + shown);
    return 0;
}
