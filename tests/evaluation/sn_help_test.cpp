// The effective structural number from deflection testing: the calculator as the AC overlay of
// AC pavement screen opens it, what it shows in both unit systems and what it hands back.
#include "evaluation/sn_help.h"

#include "evaluation/evaluation_fixture.h"
#include "screens/unit_switch.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::EvaluationTest;

class SNHelpTest : public EvaluationTest {
  protected:
    // Opened as the overlay screen opens it: the served field and the window it is in named.
    kv::evaluation::SNHelp* openFromOverlay() {
        open("OvAA");
        setScalar("FieldName", "NDTEFFSN");
        auto* h = open<kv::evaluation::SNHelp>("SNHelp");
        if (h) {
            h->hiddenText("FormName")->setText("OvAA");
            h->hiddenText("FieldName")->setText("NDTEFFSN");
        }
        return h;
    }
    static Variant storedNumber(const char* name) {
        return kv::store::GetProjectRawRValueAt(name, Null, Null);
    }
};

TEST(EffectiveStructuralNumber, FromThicknessAndModulus) {
    EXPECT_NEAR(kv::evaluation::EffectiveStructuralNumber(12, 100000), 2.50646, 1e-5);
    EXPECT_EQ(kv::evaluation::EffectiveStructuralNumber(12, 0), 0);
    EXPECT_EQ(kv::evaluation::EffectiveStructuralNumber(0, 100000), 0);
}

// Until an input is changed the result shown is the field's own value; then the SNeff computed,
// which goes into the field as typed there and is kept with every digit computed.
TEST_F(SNHelpTest, ShowsAndHandsBackTheEffectiveStructuralNumber) {
    setScalar("NDTEFFD", "12");
    setScalar("NDTEFFEP2", "100000");
    setScalar("NDTEFFSN", "1.5");
    auto* h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(text(h, "NDTEFFSN"), "1.50");
    EXPECT_EQ(text(h, "NDTEFFD"), "12.00");
    enter(h, "NDTEFFEP2", "100000");
    EXPECT_EQ(text(h, "NDTEFFSN"), "2.51");
    press(h, "CmdClose");
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("SNHelp"), nullptr);
    // The number computed (0.0045 x 12 x 100,000^(1/3)), shown as typed into the field.
    EXPECT_NEAR(storedNumber("NDTEFFSN").toDoubleOr(0), 0.0045 * 12 * std::cbrt(100000.0), 1e-12);
    EXPECT_EQ(shown("NDTEFFSN"), "2.51");
    EXPECT_EQ(text(open("OvAA"), "NDTEFFSN"), "2.51");
}

// The thickness the deflection screen stores from the existing layers is shown as it is used:
// SNeff = 0.0045 x D x Ep^(1/3) is computed for the unrounded total.
TEST_F(SNHelpTest, TheThicknessShownIsTheOneUsed) {
    const struct {
        const char* what;
        double layers[3];
        const char* shown;
        const char* sneff;  // with Ep 100,000 psi: 0.0045 x D x 46.416
    } cases[] = {
        {"a half inch", {5.5, 8, 10}, "23.50", "4.91"},
        {"quarter inches", {3.5, 6, 8.25}, "17.75", "3.71"},
        {"whole inches", {4, 8, 0}, "12.00", "2.51"},
    };
    for (const auto& c : cases) {
        for (int row = 1; row <= 3; ++row) {
            kv::store::SetProjectValue("EXISTLT", Variant(row), Null,
                                       c.layers[row - 1] ? Variant(c.layers[row - 1]) : Null);
        }
        auto* deflection = open("ReDfF");
        ASSERT_NE(deflection, nullptr);
        EXPECT_EQ(text(deflection, "NDTEFFD"), c.shown) << c.what;
        close("ReDfF");
        setScalar("NDTEFFEP2", "100000");
        auto* h = openFromOverlay();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(text(h, "NDTEFFD"), c.shown) << c.what;
        enter(h, "NDTEFFEP2", "100000");
        EXPECT_EQ(text(h, "NDTEFFSN"), c.sneff) << c.what;
        close("SNHelp");
    }
}

TEST_F(SNHelpTest, TypedInputsAreStoredAndRecomputeTheResult) {
    auto* h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(text(h, "NDTEFFSN"), "") << "the field's own value";
    enter(h, "NDTEFFD", "12");
    enter(h, "NDTEFFEP2", "100000");
    EXPECT_EQ(text(h, "NDTEFFSN"), "2.51");
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("NDTEFFD"), 12);
    enter(h, "NDTEFFEP2", "");
    EXPECT_TRUE(storedNumber("NDTEFFEP2").isNull());
    EXPECT_EQ(text(h, "NDTEFFSN"), "0.00");
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(SNHelpTest, OutOfRangeModulusIsRefusedAndNothingChanges) {
    setScalar("NDTEFFD", "12");
    setScalar("NDTEFFEP2", "100000");
    auto* h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    const QString before = text(h, "NDTEFFSN");
    enter(h, "NDTEFFEP2", "9000000");
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text.rfind("Warning: Input out of range. Enter value between ", 0),
              0u);
    EXPECT_EQ(text(h, "NDTEFFEP2"), "100,000");
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("NDTEFFEP2"), 100000);
    EXPECT_EQ(text(h, "NDTEFFSN"), before);
}

TEST_F(SNHelpTest, AModulusWithADecimalCommaIsNoNumber) {
    // Read with its comma dropped it would be ten or a hundred times larger, and may even lie
    // within the range: refused as a field refuses it, the stored modulus kept.
    for (const char* typed : {"72,5", "1,5", "100,00"}) {
        SCOPED_TRACE(typed);
        setScalar("NDTEFFD", "12");
        setScalar("NDTEFFEP2", "100000");
        auto* h = openFromOverlay();
        dialogs_.calls.clear();
        enter(h, "NDTEFFEP2", typed);
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(dialogs_.calls[0].text, "Please enter valid numeric value.");
        EXPECT_EQ(text(h, "NDTEFFEP2"), "100,000");
        EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("NDTEFFEP2"), 100000);
        press(h, "CmdClose");
    }
}

// Closed untouched, nothing is handed back, whatever the stored inputs give; a changed input hands
// back the result computed. SNeff of 12 in and 100,000 psi is 2.5065, shown 2.51.
TEST_F(SNHelpTest, CloseWritesOnlyAChangedResult) {
    const struct {
        const char* what;
        const char* storedEp;
        const char* typedEp;  // nullptr: untouched
        double before;        // NaN: empty
        double after;
    } cases[] = {
        {"untouched over an empty field", "", nullptr, std::nan(""), std::nan("")},
        {"untouched over a value", "", nullptr, 2.2, 2.2},
        {"untouched, the inputs giving another number", "100000", nullptr, 2.2, 2.2},
        {"a typed modulus", "", "100000", 2.2, 0.0045 * 12 * std::cbrt(100000.0)},
        {"the same modulus typed again", "100000", "100000", 2.2,
         0.0045 * 12 * std::cbrt(100000.0)},
    };
    for (const auto& c : cases) {
        setScalar("NDTEFFD", "12");
        setScalar("NDTEFFEP2", c.storedEp);
        kv::store::SetProjectValue("NDTEFFSN", Null, Null, Null);
        if (!std::isnan(c.before)) kv::store::SetProjectRValue("NDTEFFSN", c.before);
        auto* h = openFromOverlay();
        ASSERT_NE(h, nullptr);
        if (c.typedEp) enter(h, "NDTEFFEP2", c.typedEp);
        press(h, "CmdClose");
        const Variant v = storedNumber("NDTEFFSN");
        if (std::isnan(c.after)) {
            EXPECT_TRUE(v.isNull()) << c.what;
        } else {
            EXPECT_NEAR(v.toDoubleOr(0), c.after, 1e-9) << c.what;
        }
        close("OvAA");
    }
}

TEST_F(SNHelpTest, UnitSwitchShowsEveryValueInTheNewUnits) {
    setScalar("NDTEFFD", "12");
    setScalar("NDTEFFEP2", "100000");
    auto* h = openFromOverlay();
    // Typed here, the SNeff shown is the calculator's own.
    enter(h, "NDTEFFD", "12");
    clickInto(h, "NDTEFFD");
    ASSERT_EQ(kv::screens::CurrentForm.data(), h);
    kv::screens::ApplyUnitsToCurrentForm("M");
    EXPECT_EQ(text(h, "NDTEFFD"), "304.80");
    EXPECT_EQ(text(h, "NDTEFFEP2"), "689.476");
    EXPECT_EQ(text(h, "NDTEFFSN"), "63.66");
    kv::screens::ApplyUnitsToCurrentForm("E");
    EXPECT_EQ(text(h, "NDTEFFSN"), "2.51");
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("NDTEFFD"), 12) << "the switch stores nothing";
}

// A result that cannot be computed is told, shown empty and not handed back: the caller keeps
// the value it holds instead of receiving one of other inputs.
TEST_F(SNHelpTest, AResultThatCannotBeComputedIsToldAndNotHandedBack) {
    setScalar("NDTEFFD", "12");
    setScalar("NDTEFFEP2", "100000");
    kv::store::SetProjectRValue("NDTEFFSN", 1.5);
    kvtest::LostProgramColumn lost("Variable", "Units", false);
    auto* h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0].rfind(
                  "The results of Determining SNeff from NDT could not be brought up to date: ", 0),
              0u)
        << dialogs_.Messages()[0];
    EXPECT_EQ(text(h, "NDTEFFSN"), "");
    press(h, "CmdClose");
    EXPECT_EQ(kv::screens::WindowRegistry::instance().find("SNHelp"), nullptr);
    EXPECT_DOUBLE_EQ(storedNumber("NDTEFFSN").toDoubleOr(0), 1.5);
}

// Without its range a modulus cannot be checked: it is told and not stored, and the box shows
// the stored modulus again.
TEST_F(SNHelpTest, AModulusWhoseRangeCannotBeReadIsToldAndNotStored) {
    setScalar("NDTEFFD", "12");
    setScalar("NDTEFFEP2", "100000");
    auto* h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    const QString before = text(h, "NDTEFFSN");
    kvtest::LostProgramColumn lost("Variable", "High");
    dialogs_.calls.clear();
    enter(h, "NDTEFFEP2", "200000");
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_EQ(dialogs_.Messages()[0],
              "The value of NDTEFFEP2 could not be stored: Item not found in this collection: "
              "field 'High'.");
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("NDTEFFEP2"), 100000);
    EXPECT_EQ(text(h, "NDTEFFEP2"), "100,000");
    EXPECT_EQ(text(h, "NDTEFFSN"), before);
}

}  // namespace
