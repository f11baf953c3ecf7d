// An input of codes takes only its codes: typed, any other value is refused with the values it
// takes and nothing is stored; held by a project (an older file, or one written elsewhere), the
// window that shows it says so when it opens and computes no figure from it.
#include <QAbstractButton>
#include <QComboBox>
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

// Every window that reads an input of codes: the screens that show it, and those whose outputs'
// calculation keys read it, from the program database's Field rows; each pair once.
std::vector<CodedField> ReadingWindows() {
    std::vector<CodedField> fields;
    for (const kv::calc::CodedInput& input : kv::calc::CodedInputs()) {
        std::string sql = "SELECT DISTINCT Screen FROM Field WHERE Name = ?";
        std::vector<Variant> args = {Variant(input.name)};
        for (const std::string& key : input.readBy) {
            sql += " OR Equation = ?";
            args.emplace_back(key);
        }
        auto rows = kv::store::ProgramDatabase->OpenRecordset(
            sql + " ORDER BY Screen", kv::db::RecordsetType::Snapshot, args);
        for (; !rows->Eof(); rows->MoveNext()) {
            const std::string screen = kv::vb::CStr(rows->Field("Screen"));
            fields.push_back({input.name + " read by " + screen, input.name, screen, input.codes});
        }
    }
    return fields;
}

// The message of a window opening on `value` held by `name`: the box named as the screens show
// it and the choices in the words of its list or option buttons, the numbers of a box that
// shows numbers.
std::string ToldHeld(const std::string& name, double value) {
    std::string caption;
    std::string tail;
    const auto words = [](const char* list) {
        return std::string(", which is none of its choices. Choose ") + list;
    };
    const auto numbers = [](const char* list) {
        return std::string(", which is none of its values. Enter one of the values ") + list;
    };
    if (name == "LS") {
        caption = "Loss of Support", tail = numbers("0, 1, 2 or 3");
    } else if (name == "BOND") {
        caption = "Bonding Condition", tail = numbers("0 or 1");
    } else if (name == "TRFACTYPE") {
        caption = "Traffic Input as", tail = words("Design Lane or Total Traffic");
    } else if (name == "TRWAY") {
        caption = "Total Traffic Direction", tail = words("1-way or 2-way");
    } else if (name == "TrPer") {
        caption = "Traffic Input By (M/D/Y)", tail = words("Day, Month or Year");
    } else {
        // The vehicles are the count groups 51-53, 54-56, 57-59, 60-62, 63-65 and 66-70.
        const int row = std::stoi(name.substr(2));
        const int vehicle = std::min((row - 51) / 3, 5) + 1;
        caption = "Axle Type of vehicle " + std::to_string(vehicle) + ", axle " +
                  std::to_string(row - 51 - 3 * (vehicle - 1) + 1);
        tail = words("Single, Tandem or Tridem");
    }
    return "Warning: " + caption + " holds " + kv::vb::CStr(value) + tail;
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
        // Between two codes, and either side of them (told the codes, not a range that holds
        // values no code).
        for (double value :
             {NoCode(f.codes), f.codes.back() + 1, f.codes.front() - 1, f.codes.back() + 0.5}) {
            SCOPED_TRACE(value);
            // Start from nothing stored (the composite screen stores its default bond at
            // opening).
            kv::store::SetProjectValue(f.name, Null, Null, Null);
            dialogs_.calls.clear();
            enter(box, QString::fromStdString(kv::vb::CStr(value)));
            const std::vector<std::string> messages = dialogs_.Messages();
            ASSERT_FALSE(messages.empty()) << "taken without a word";
            EXPECT_EQ(messages.front(), Told(f.codes));
            EXPECT_TRUE(kv::store::GetProjectRawRValueAt(f.name, Null, Null).isNull())
                << "stored " << kv::store::GetProjectRValue(f.name);
        }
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

// A project holding a value between two codes: every window that shows the input or computes
// from it tells it when it opens, naming the box and its choices as the screens show them.
TEST_F(CodeInputsTest, HeldValueOtherThanACodeIsToldWhenTheWindowOpens) {
    std::vector<std::string> screens;
    for (const CodedField& f : ReadingWindows()) {
        SCOPED_TRACE(f.what);
        screens.push_back(f.screen + " " + f.name);
        kv::store::NewProject();
        kv::store::SetProjectRValue(f.name, NoCode(f.codes));
        dialogs_.calls.clear();
        ASSERT_NE(open(QString::fromStdString(f.screen)), nullptr);
        const std::string told = ToldHeld(f.name, NoCode(f.codes));
        const std::vector<std::string> messages = dialogs_.Messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), told), messages.end())
            << "not told: " << told << "\ntold: " << ::testing::PrintToString(messages);
        kv::screens::WindowRegistry::instance().close(QString::fromStdString(f.screen));
    }
    // The ESAL windows read the traffic options that only the traffic inputs show.
    for (const char* pair : {"TrTr TRFACTYPE", "TrTr TRWAY", "TrVe TRFACTYPE", "TrAx TRWAY"})
        EXPECT_NE(std::find(screens.begin(), screens.end(), pair), screens.end()) << pair;
}

// The words the messages name are the words the boxes show: the traffic option buttons'
// captions, the period list and the vehicle axle type lists.
TEST_F(CodeInputsTest, ChoiceWordsAreTheWordsTheBoxesShow) {
    const auto words = [](const char* list) {
        std::vector<std::string> items;
        auto rows = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT Value FROM Value WHERE Name = ? ORDER BY Sort", kv::db::RecordsetType::Snapshot,
            {Variant(list)});
        for (; !rows->Eof(); rows->MoveNext()) items.push_back(kv::vb::CStr(rows->Field("Value")));
        return items;
    };
    kv::screens::Form* inputs = open("TrFa");
    ASSERT_NE(inputs, nullptr);
    const auto captions = [&](std::initializer_list<const char*> names) {
        std::vector<std::string> shown;
        for (const char* name : names) {
            auto* button = qobject_cast<QAbstractButton*>(inputs->controlByName(name));
            shown.push_back(button ? button->text().toStdString() : std::string("(none)"));
        }
        return shown;
    };
    EXPECT_EQ(captions({"Option1", "Option2"}), words("TRFACTYPE"));
    EXPECT_EQ(captions({"TRONEWAY", "TRTWOWAY"}), words("TRWAY"));
    const auto listed = [](kv::screens::Form* form, const char* name) {
        std::vector<std::string> items;
        auto* combo = qobject_cast<QComboBox*>(form->controlByName(name));
        if (!combo) return items;
        for (int i = 0; i < combo->count(); ++i)
            if (!combo->itemText(i).isEmpty()) items.push_back(combo->itemText(i).toStdString());
        return items;
    };
    EXPECT_EQ(listed(inputs, "TrPer"), words("TrPer"));
    kv::screens::WindowRegistry::instance().close("TrFa");
    kv::screens::Form* vehicles = open("TrVe");
    ASSERT_NE(vehicles, nullptr);
    for (int row = 51; row <= 70; ++row)
        EXPECT_EQ(listed(vehicles, ("AT" + std::to_string(row)).c_str()), words("AxleType")) << row;
    kv::screens::WindowRegistry::instance().close("TrVe");
}

// A number or a word typed into the period box of the traffic inputs, which shows words, is
// refused alike with the words and nothing is stored; before, the box went back to its word
// without a word, and later a word still did ("x", "Weekly") while a number was told.
TEST_F(CodeInputsTest, TypedPeriodThatIsNoWordIsRefused) {
    for (const char* typed : {"1.5", "2", "3", "x", "Weekly", "days"}) {
        SCOPED_TRACE(typed);
        kv::store::NewProject();
        kv::screens::Form* form = open("TrFa");
        ASSERT_NE(form, nullptr);
        dialogs_.calls.clear();
        enter(form, "TrPer", typed);
        EXPECT_EQ(dialogs_.Messages(),
                  std::vector<std::string>{
                      "Warning: Input not taken. Enter one of the values Day, Month or Year"});
        EXPECT_EQ(kv::store::GetProjectRValue("TrPer"), 1);
        EXPECT_EQ(textBoxOf(form, "TrPer")->text().toStdString(), "Day");
        kv::screens::WindowRegistry::instance().close("TrFa");
    }
}

// A project whose traffic gives every ESAL window its totals (total traffic both ways, counted
// per day): with a value other than a code held by an input of codes, every window whose totals
// read it shows no total, instead of one computed as if the value were a code.
TEST_F(CodeInputsTest, HeldValueOtherThanACodeGivesNoTotal) {
    const auto project = [] {
        kv::store::NewProject();
        const std::pair<const char*, double> values[] = {
            {"TRAFFICDEPTH", 9}, {"TRAFFICSN", 5},   {"PT", 2.5},        {"LIFE", 20},
            {"GROWTHRATE", 2},   {"TrPer", 1},       {"TRFACTYPE", 2},   {"TRWAY", 2},
            {"TRDIRDIS", 50},    {"TRLANDIS", 90},   {"TrInADT", 10000}, {"TrInPerTruck", 10},
            {"TrInADTT", 1000},  {"TrInRESAL", 1.5}, {"TrInFESAL", 1.2}, {"AT51", 1},
            {"AW51", 18},        {"NA53", 100}};
        for (const auto& [name, value] : values) kv::store::SetProjectRValue(name, value);
        kv::store::SetProjectValue("AxleType", Variant(1), Null, Variant("Single"));
        kv::store::SetProjectRValueAt("AxleWeight", Variant(1), Null, 18);
        kv::store::SetProjectRValueAt("NumOfAxles", Variant(1), Null, 100);
        // The axle rows' figures of an earlier activation, which the next one recomputes.
        kv::store::SetProjectRValueAt("RE18", Variant(1), Null, 1);
        kv::store::SetProjectRValueAt("FE18", Variant(1), Null, 1);
    };
    const auto totals = [](kv::screens::Form* form, const std::string& name) {
        std::vector<std::string> shown;
        const std::vector<std::string> keys = kv::calc::KeysReading(name);
        auto rows = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT Name, Equation FROM Field WHERE Screen = ? AND Type = 'O' AND Class IS NULL",
            kv::db::RecordsetType::Snapshot, {Variant(form->screenName().toStdString())});
        for (; !rows->Eof(); rows->MoveNext()) {
            if (std::find(keys.begin(), keys.end(), Text(rows->Field("Equation"))) == keys.end())
                continue;
            QLineEdit* box = textBoxOf(form, Text(rows->Field("Name")).c_str());
            shown.push_back(box ? box->text().toStdString() : "(no box)");
        }
        return shown;
    };
    int windows = 0;
    for (const CodedField& f : ReadingWindows()) {
        SCOPED_TRACE(f.what);
        project();
        kv::screens::Form* form = open(QString::fromStdString(f.screen));
        ASSERT_NE(form, nullptr);
        const std::vector<std::string> computed = totals(form, f.name);
        kv::screens::WindowRegistry::instance().close(QString::fromStdString(f.screen));
        if (computed.empty()) continue;  // a window without totals read from the input
        ++windows;
        for (const std::string& total : computed) {
            ASSERT_NE(total, "") << "no total from codes";
            ASSERT_NE(total, "0") << "no traffic counted";
        }
        project();
        kv::store::SetProjectRValue(f.name, f.codes.back() + 1);
        dialogs_.calls.clear();
        form = open(QString::fromStdString(f.screen));
        ASSERT_NE(form, nullptr);
        for (const std::string& total : totals(form, f.name)) EXPECT_EQ(total, "");
        EXPECT_FALSE(dialogs_.Messages().empty()) << "opened without a word";
        kv::screens::WindowRegistry::instance().close(QString::fromStdString(f.screen));
    }
    EXPECT_GE(windows, 3 * 2 + 2 + 20) << "the traffic options on the three ESAL windows, the "
                                          "period on two, the vehicle axle types";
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
