// An input of codes takes only its codes: typed, any other value is refused with the values it
// takes and nothing is stored; held by a project (an older file, or one written elsewhere), the
// window that shows it says so when it opens and computes no figure from it.
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/codes.h"
#include "gestures_fixture.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "screens/held_codes.h"
#include "store/globals.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::GesturesTest;

// One input of codes on one screen that shows it, from the program database's Field rows.
struct CodedField {
    std::string what;
    std::string name;
    std::string screen;
    std::vector<double> codes;
};

std::vector<CodedField> CodedFields() {
    std::vector<CodedField> fields;
    for (const kv::calc::CodedInput& input : kv::calc::CodedInputs()) {
        auto rows = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT Screen FROM Field WHERE Name = ? ORDER BY Screen",
            kv::db::RecordsetType::Snapshot, {Variant(input.name)});
        for (; !rows->Eof(); rows->MoveNext()) {
            const std::string screen = kv::vb::CStr(rows->Field("Screen"));
            fields.push_back({input.name + " on " + screen, input.name, screen, input.codes});
        }
    }
    return fields;
}

// A value between the first two codes: no code, yet within the range.
double NoCode(const std::vector<double>& codes) {
    return (codes[0] + codes[1]) / 2;
}

std::string Told(const std::vector<double>& codes) {
    return "Warning: Input not taken. Enter one of the values " + kv::calc::CodeListText(codes);
}

std::string Text(const Variant& v) {
    return v.isNull() ? std::string() : kv::vb::CStr(v);
}

double Stored(const char* name, int row) {
    const Variant v = kv::store::GetProjectRawRValueAt(name, Variant(row), Null);
    return v.isNull() ? std::nan("") : v.toDoubleOr(std::nan(""));
}

class CodeInputsTest : public GesturesTest {};

// The table of inputs of codes holds every variable of the program database whose range is a
// few whole numbers without units, and each one's first and last code are its range in both
// unit systems; each is shown by at least one screen.
TEST_F(CodeInputsTest, CodeTableAgreesWithTheProgramDatabase) {
    auto rows = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT Name, Format, Units, Low, High, LowMetric, HighMetric FROM Variable",
        kv::db::RecordsetType::Snapshot);
    int found = 0;
    for (; !rows->Eof(); rows->MoveNext()) {
        const std::string name = kv::vb::CStr(rows->Field("Name"));
        SCOPED_TRACE(name);
        const Variant low = rows->Field("Low");
        const Variant high = rows->Field("High");
        const std::vector<double>* codes = kv::calc::CodesOf(name);
        const bool wholeRange = !low.isNull() && !high.isNull() &&
                                std::floor(low.toDoubleOr(0.5)) == low.toDoubleOr(0.5) &&
                                std::floor(high.toDoubleOr(0.5)) == high.toDoubleOr(0.5) &&
                                high.toDoubleOr(0) - low.toDoubleOr(0) <= 3;
        const bool codeLike = Text(rows->Field("Format")) == "0" &&
                              Text(rows->Field("Units")) == "No Units" && wholeRange;
        if (codeLike) EXPECT_NE(codes, nullptr) << "a range of codes the table does not list";
        if (!codes) continue;
        ++found;
        EXPECT_EQ(low.toDoubleOr(-1), codes->front());
        EXPECT_EQ(high.toDoubleOr(-1), codes->back());
        EXPECT_EQ(rows->Field("LowMetric").toDoubleOr(-1), codes->front());
        EXPECT_EQ(rows->Field("HighMetric").toDoubleOr(-1), codes->back());
    }
    EXPECT_EQ(found, static_cast<int>(kv::calc::CodedInputs().size()))
        << "an input of codes without its Variable row";
    std::vector<std::string> shown;
    for (const CodedField& f : CodedFields()) shown.push_back(f.name);
    for (const kv::calc::CodedInput& input : kv::calc::CodedInputs())
        EXPECT_NE(std::find(shown.begin(), shown.end(), input.name), shown.end()) << input.name;
}

// Typed into its box, a value between two codes is refused with the codes and nothing is
// stored; a code is taken. An input chosen from a list or by options, or shown in a locked box,
// offers no box to type a number into.
TEST_F(CodeInputsTest, TypedValueOtherThanACodeIsRefused) {
    std::vector<std::string> typed;
    for (const CodedField& f : CodedFields()) {
        SCOPED_TRACE(f.what);
        kv::store::NewProject();
        kv::screens::Form* form = open(QString::fromStdString(f.screen));
        ASSERT_NE(form, nullptr);
        QWidget* control = form->controlByName(QString::fromStdString(f.name));
        auto* box = qobject_cast<QLineEdit*>(control);
        if (!box || box->isReadOnly() || !box->isEnabled()) {
            // Chosen from a list, by options, or shown in a locked box.
            kv::screens::WindowRegistry::instance().close(QString::fromStdString(f.screen));
            continue;
        }
        typed.push_back(f.name);
        // Start from nothing stored (the composite screen stores its default bond at opening).
        kv::store::SetProjectValue(f.name, Null, Null, Null);
        dialogs_.calls.clear();
        enter(box, QString::fromStdString(kv::vb::CStr(NoCode(f.codes))));
        const std::vector<std::string> messages = dialogs_.Messages();
        ASSERT_FALSE(messages.empty()) << "taken without a word";
        EXPECT_EQ(messages.front(), Told(f.codes));
        EXPECT_TRUE(kv::store::GetProjectRawRValueAt(f.name, Null, Null).isNull())
            << "stored " << kv::store::GetProjectRValue(f.name);
        dialogs_.calls.clear();
        const std::string code = kv::vb::CStr(f.codes.back());
        enter(box, QString::fromStdString(code));
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
        EXPECT_EQ(kv::store::GetProjectRValue(f.name), f.codes.back());
        kv::screens::WindowRegistry::instance().close(QString::fromStdString(f.screen));
    }
    for (const char* name : {"BOND", "LS"})
        EXPECT_NE(std::find(typed.begin(), typed.end(), name), typed.end()) << name << " typed";
}

// A project holding a value between two codes: the window that shows the input tells it, with
// the codes, when it opens.
TEST_F(CodeInputsTest, HeldValueOtherThanACodeIsToldWhenTheWindowOpens) {
    for (const CodedField& f : CodedFields()) {
        SCOPED_TRACE(f.what);
        kv::store::NewProject();
        kv::store::SetProjectRValue(f.name, NoCode(f.codes));
        dialogs_.calls.clear();
        ASSERT_NE(open(QString::fromStdString(f.screen)), nullptr);
        const std::string told = kv::screens::HeldNonCodeMessage(f.name, Variant(NoCode(f.codes)));
        EXPECT_NE(told.find(kv::calc::CodeListText(f.codes)), std::string::npos) << told;
        const std::vector<std::string> messages = dialogs_.Messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), told), messages.end())
            << "not told: " << told;
        kv::screens::WindowRegistry::instance().close(QString::fromStdString(f.screen));
    }
}

// The composite points of a project holding a bonding condition of 0.5 show no AREA, l, k or Ec
// (neither the bonded nor the unbonded correction), and their message says why; 1 computes the
// bonded figures (AREA 31.08 by hand: 6 (1 + 2 x 3.5 / 3.707 + 2 x 3 / 3.707 + 2.5 / 3.707)).
TEST_F(CodeInputsTest, HeldBondingConditionOtherThanACodeComputesNoPoint) {
    const struct {
        const char* what;
        double bond;
        bool computed;
    } cases[] = {{"a half", 0.5, false}, {"0.7", 0.7, false}, {"bonded", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::NewProject();
        kv::store::SetProjectRValue("EXISTDEPTH", 8.125);
        kv::store::SetProjectRValue("ACACPCACT", 3.456);
        kv::store::SetProjectRValue("POISSON", 0.155);
        kv::store::SetProjectRValue("RADIUS", 5.905);
        kv::store::SetProjectRValue("NDTEAC", 500000.5);
        kv::store::SetProjectRValue("BOND", c.bond);
        const struct {
            const char* name;
            double value;
        } point[] = {{"NDTLOADC", 9000}, {"D0C", 4}, {"D12C", 3.5}, {"D24C", 3}, {"D36C", 2.5}};
        for (const auto& p : point)
            kv::store::SetProjectRValueAt(p.name, Variant(1), Null, p.value);
        dialogs_.calls.clear();
        kv::screens::Form* form = open("ReDfC");
        ASSERT_NE(form, nullptr);
        for (const char* result : {"AREAC", "BACKLC", "DYNKC", "STATKC", "NDTEC"}) {
            if (c.computed) {
                EXPECT_FALSE(std::isnan(Stored(result, 1))) << result;
            } else {
                EXPECT_TRUE(std::isnan(Stored(result, 1))) << result << " " << Stored(result, 1);
            }
        }
        if (c.computed) EXPECT_NEAR(Stored("AREAC", 1), 31.08, 0.005);
        kv::screens::Grid* grid = gridOf(form);
        ASSERT_NE(grid, nullptr);
        const QString message = grid->cellText(1, grid->columnCount() - 1);
        if (c.computed) {
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
        } else {
            EXPECT_TRUE(message.contains("cannot be back-calculated")) << message.toStdString();
            EXPECT_TRUE(message.contains("0 or 1")) << message.toStdString();
            EXPECT_FALSE(dialogs_.Messages().empty()) << "opened without a word";
        }
        kv::screens::WindowRegistry::instance().close("ReDfC");
    }
}

// The k calculator of a project holding a loss of support of 1.5 gives no k (neither k reduced
// by 1 nor by 2): 1,940 psi gives 100.0 pci without a loss.
TEST_F(CodeInputsTest, HeldLossOfSupportOtherThanACodeComputesNoK) {
    const struct {
        const char* what;
        double ls;
        const char* k;
    } cases[] = {{"a half", 1.5, ""}, {"no loss", 0, "100.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::NewProject();
        kv::store::SetProjectRValue("LS", c.ls);
        dialogs_.calls.clear();
        kv::screens::Form* form = open("H_K");
        ASSERT_NE(form, nullptr);
        enter(form, "MRSG", "1940");
        EXPECT_EQ(textBoxOf(form, "K")->text().toStdString(), c.k);
        kv::screens::WindowRegistry::instance().close("H_K");
    }
}

}  // namespace
