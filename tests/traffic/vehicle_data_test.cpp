// ESAL from vehicle data (TrVe), driven offscreen field by field as a user would.
#include <QComboBox>
#include <QLabel>
#include <string>
#include <vector>

#include "screens/output_box.h"
#include "screens/unit_switch.h"
#include "traffic_fixture.h"

namespace {

using kvtest::TrafficWindowTest;

class VehicleDataTest : public TrafficWindowTest {
  protected:
    void SetUp() override {
        TrafficWindowTest::SetUp();
        setTrafficInputs();
    }
    static QComboBox* combo(kv::screens::Form* f, const char* name) {
        return control<QComboBox>(f, name);
    }
};

// Worked value: a single 18-kip axle, 100 vehicles a day, 20 years: 730,500 on both pavements.
// Rows 66 to 68 have no count of their own; NA70 multiplies them.
TEST_F(VehicleDataTest, TheLastGroupsRowsCountByTheLastCount) {
    auto* f = open("TrVe");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "ESAL Conversion From Vehicle Data");
    EXPECT_EQ(focusName(), "AW51");
    enterAll(f, {{"AW66", "18"}});
    typeInto(f, "AT66", "s");
    EXPECT_EQ(combo(f, "AT66")->currentText(), "Single");
    key(Qt::Key_Tab);
    EXPECT_EQ(stored("AT66"), 1);
    EXPECT_EQ(stored("RIGE18"), 0) << "no count for the group yet";
    enterAll(f, {{"NA70", "100"}});
    EXPECT_NEAR(stored("RIGE18"), 730500.0, 0.05);
    EXPECT_NEAR(stored("FLEXE18"), 730500.0, 0.05);
    EXPECT_EQ(box(f, "RIGE18")->text(), "730,500");
    EXPECT_TRUE(dialogs_.calls.empty());
}

// The largest count a box takes shows every digit, in either half of the table, and so do the
// totals it gives: each box widens to its figure, inside the window. Rows 53, 62 and 70 carry a
// single 18-kip axle each.
TEST_F(VehicleDataTest, TheLargestCountsAndTheirTotalsShowWhole) {
    auto* f = open("TrVe");
    ASSERT_NE(f, nullptr);
    for (const char* row : {"53", "62", "70"}) {
        const QByteArray load = QByteArray("AW") + row, type = QByteArray("AT") + row,
                         count = QByteArray("NA") + row;
        ASSERT_NO_FATAL_FAILURE(enterAll(f, {{load.constData(), "18"}}));
        typeInto(f, type.constData(), "s");
        key(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(enterAll(f, {{count.constData(), "99999999"}}));
    }
    ASSERT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    for (const char* name : {"NA53", "NA62", "NA70", "RIGE18", "FLEXE18"}) {
        SCOPED_TRACE(name);
        QLineEdit* b = box(f, name);
        if (QByteArray(name).startsWith("NA")) EXPECT_EQ(b->text(), "99,999,999.0");
        const auto whole = [&] {
            const int right = b->mapTo(f, QPoint(b->width(), 0)).x();
            return b->width() >= kv::screens::BoxWidthForText(*b, b->text()) && right <= f->width();
        };
        EXPECT_TRUE(QTest::qWaitFor(whole, kvtest::kEventTimeoutMs))
            << b->text().toStdString() << " in " << b->width() << " pixels, "
            << kv::screens::BoxWidthForText(*b, b->text()) << " needed";
    }
}

// A type typed whole, in any case, or its beginning is taken as the type; before, a letter
// completed at once with the cursor after the word, so that "Single" typed whole read
// "Singleingle" and was refused and emptied. Backspace takes away the completed part.
TEST_F(VehicleDataTest, AxleTypesAreTheThreeWordsOrTheirBeginnings) {
    struct Case {
        const char* typed;
        int backspaces;     // pressed after the typing
        const char* seen;   // before leaving
        const char* shown;  // after leaving
        double code;
        bool refused;
    };
    const Case cases[] = {
        {"t", 0, "Tandem", "Tandem", 2, false},      {"R", 0, "Tridem", "Tridem", 3, false},
        {"Single", 0, "Single", "Single", 1, false}, {"single", 0, "Single", "Single", 1, false},
        {"TANDEM", 0, "Tandem", "Tandem", 2, false}, {"Tri", 0, "Tridem", "Tridem", 3, false},
        {"s", 0, "Single", "Single", 1, false},      {"s", 2, "", "", 0, false},
        {"tan", 1, "Tan", "Tandem", 2, false},       {"Triple", 0, "Triple", "", 0, true},
        {"Singles", 0, "Singles", "", 0, true},      {"", 0, "", "", 0, false}};
    auto* f = open("TrVe");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " and " + std::to_string(c.backspaces) + " Backspace");
        dialogs_.calls.clear();
        typeInto(f, "AT52", c.typed);
        for (int i = 0; i < c.backspaces; ++i) key(Qt::Key_Backspace);
        EXPECT_EQ(combo(f, "AT52")->currentText(), c.seen);
        key(Qt::Key_Tab);
        EXPECT_EQ(combo(f, "AT52")->currentText(), c.shown);
        if (c.refused) {
            ASSERT_EQ(dialogs_.calls.size(), 1u);
            EXPECT_EQ(dialogs_.calls[0].text, "Please select item from the list");
            EXPECT_EQ(dialogs_.calls[0].title, "List");
            continue;
        }
        EXPECT_TRUE(dialogs_.calls.empty());
        EXPECT_EQ(stored("AT52"), c.code);
    }
}

// An empty type box passed over by Tab on a row that holds no type stores nothing, so that the
// blank never reads as a stored 0.
TEST_F(VehicleDataTest, AnEmptyTypeBoxPassedOverStoresNothing) {
    auto* f = open("TrVe");
    for (const char* name : {"AT53", "AT60"}) {
        SCOPED_TRACE(name);
        typeInto(f, name, "");
        key(Qt::Key_Tab);
        EXPECT_TRUE(kv::store::GetProjectRawRValueAt(name, kv::vb::Null, kv::vb::Null).isNull());
    }
    EXPECT_TRUE(dialogs_.calls.empty());
}

// A type that is none of the list's, typed over a counted row and left with Tab, and the figures
// typed after it: each refusal says to choose from the list, the row keeps its load and its
// count, and the type the box shows is the one the totals count.
TEST_F(VehicleDataTest, ARefusedTypeNeverTakesTheRowsOtherEntries) {
    auto* f = open("TrVe");
    enterAll(f, {{"AW52", "18"}});
    typeInto(f, "AT52", "s");
    key(Qt::Key_Tab);
    enterAll(f, {{"NA53", "100"}});
    ASSERT_NEAR(stored("RIGE18"), 730500.0, 0.05);
    ASSERT_TRUE(dialogs_.calls.empty());

    typeInto(f, "AT52", "Triple");
    for (const char* typed : {"", "45", "50"}) {
        for (const char* c = typed; *c; ++c) key(Qt::Key(*c));
        key(Qt::Key_Tab);
    }
    ASSERT_FALSE(dialogs_.calls.empty());
    for (const auto& call : dialogs_.calls) {
        EXPECT_EQ(call.text, "Please select item from the list");
        EXPECT_EQ(call.title, "List");
    }
    EXPECT_EQ(box(f, "AW52")->text(), "18.0");
    EXPECT_EQ(stored("AW52"), 18);
    EXPECT_EQ(box(f, "NA53")->text().toStdString(), shown("NA53"));
    EXPECT_EQ(stored("NA53"), 100);
    // The type shown is the type counted.
    const QString type = combo(f, "AT52")->currentText();
    const double code = type == "Single" ? 1 : 0;
    EXPECT_EQ(stored("AT52"), code) << type.toStdString();
    EXPECT_NEAR(stored("RIGE18"), code * 730500.0, 0.05);
    EXPECT_EQ(box(f, "RIGE18")->text().toStdString(), shown("RIGE18"));
}

TEST_F(VehicleDataTest, ChoosingFromTheListStoresTheCodeAndMarksTheProject) {
    auto* f = open("TrVe");
    kv::store::ProjectChanged = false;
    clickInto(f, "AT58");
    QComboBox* c = combo(f, "AT58");
    c->setCurrentIndex(c->findText("Tridem"));
    key(Qt::Key_Tab);
    EXPECT_EQ(stored("AT58"), 3);
    EXPECT_TRUE(kv::store::ProjectChanged);
}

TEST_F(VehicleDataTest, StoredCodesShowTheirWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Single"}, {"2", "Tandem"}, {"3", "Tridem"}, {"0", ""}, {"4", ""}};
    for (const auto& [code, word] : cases) {
        SCOPED_TRACE(code);
        set("AT60", code);
        auto* f = open("TrVe");
        EXPECT_EQ(combo(f, "AT60")->currentText(), word);
        close(f);
    }
}

TEST_F(VehicleDataTest, APeriodOfNoKnownCodeShowsYearAndIsStoredAsYear) {
    kv::store::SetProjectRValue("TrPer", 0);
    auto* f = open("TrVe");
    EXPECT_EQ(box(f, "TrPer")->text(), "Year");
    clickInto(f, "TrPer");
    clickInto(f, "AW51");
    EXPECT_EQ(stored("TrPer"), 3);
    // The project's value, none of the codes, is told once, when the window opens, with the
    // words the box shows (before, "Enter one of the values 1, 2 or 3").
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{"Warning: Traffic Input By (M/D/Y) holds 0, which is none "
                                       "of its choices. Choose Day, Month or Year"});
}

// Looking at the screen, tabbing through it or pressing OK on an empty table leaves the design
// ESAL as it was.
TEST_F(VehicleDataTest, AnEmptyTableNeverOverwritesTheDesignEsal) {
    set("RIGE18", "5,000,000");
    set("FLEXE18", "3,000,000");
    auto* f = open("TrVe");
    for (int i = 0; i < 7; ++i) key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "AW54");
    click(f, "cmdClose");
    EXPECT_EQ(stored("RIGE18"), 5000000);
    EXPECT_EQ(stored("FLEXE18"), 3000000);
}

TEST_F(VehicleDataTest, MetricUnitsShowLoadsInKilonewtons) {
    set("AW51", "18");
    auto* f = open("TrVe");
    kv::screens::ApplyUnitsToCurrentForm("M");
    QApplication::processEvents();
    int captions = 0;
    for (QWidget* w : f->controls()) {
        if (kv::screens::Form::tagOf(w) != "uAW51") continue;
        ++captions;
        EXPECT_EQ(qobject_cast<QLabel*>(w)->text(), "kN");
    }
    EXPECT_EQ(captions, 2) << "one over each half of the table";
    EXPECT_EQ(box(f, "AW51")->text(), "80.1");
}

TEST_F(VehicleDataTest, EnterInTheLastCountReturnsToTheFirstLoad) {
    auto* f = open("TrVe");
    clickInto(f, "NA70");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "AW51");
}

TEST_F(VehicleDataTest, HelpServesTheLastInputNotADisplayBox) {
    auto* f = open("TrVe");
    clickInto(f, "AW55");
    clickInto(f, "PT");
    click(f, "SSHelp");
    auto* help = qobject_cast<kv::screens::HelpForm*>(find("HelpForm"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->hidden("FieldName"), "AW55");
}

}  // namespace
