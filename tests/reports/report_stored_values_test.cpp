// Reports of a project file edited by hand: stored numbers that are no numbers (+Inf, NaN, a
// text in the number column) and counts beyond what the grid accepts, printed through the
// Reports tab as the user makes them.
#include <filesystem>

#include "platform/vb/convert.h"
#include "report_run_fixture.h"
#include "support/temp_dir.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
namespace rp = kv::reports;

class ReportStoredValues : public kvtest::ReportRunTest {
  protected:
    // Saves the open project, runs each statement on the saved file as a hand edit would, and
    // opens the file again; the note naming its unreadable values is answered.
    void openEdited(const std::vector<std::string>& statements) {
        const std::string path = files_.file("edited.kvl");
        ASSERT_TRUE(kv::store::SaveProject(path));
        {
            auto file = kv::db::Database::Open(path);
            for (const std::string& sql : statements) file->Execute(sql);
            file->Close();
        }
        kv::store::ProjectChanged = false;
        ASSERT_TRUE(kv::store::OpenProject(path));
        dialogs_.calls.clear();
    }
    // The text of the one report the Reports tab made for control.
    QString reportText(const char* control) {
        tick({control});
        press(kv::shell::kReportButtonControl);
        if (kv::reports::ReportWindowCount != 1) return {};
        return windows()[0]->report()->document()->toPlainText();
    }
    // The rows of table TrAx after the run, each field as text ("" for Null).
    std::vector<std::vector<std::string>> axleRows() const {
        auto report = kv::db::Database::Open(folder() + "/DataBase/Karvel.mdb");
        std::vector<std::vector<std::string>> out;
        auto rs = report->OpenRecordset("SELECT AxleType, AxleWeight, NumOfAxles FROM TrAx",
                                        kv::db::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::vector<std::string> row;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const Variant v = rs->Field(i);
                row.push_back(v.isNull() ? std::string() : kv::vb::CStr(v));
            }
            out.push_back(row);
        }
        return out;
    }
    void putAxle(int row, const char* type, const char* weight, const char* count) {
        kvtest::PutValue("AxleType", Variant(row), Null, type);
        kvtest::PutValue("AxleWeight", Variant(row), Null, weight);
        kvtest::PutValue("NumOfAxles", Variant(row), Null, count);
    }

    kvtest::TempDir files_;
};

// A count of +Inf, a load that is a text and a design life of NaN print empty: the axle row
// with the text load is listed like the screen lists it, and nothing prints as a valid 0.
TEST_F(ReportStoredValues, ValuesThatAreNoNumbersPrintEmptyAndTheirRowsAreListed) {
    putAxle(1, "Single", "18", "1000");
    putAxle(2, "Tandem", "30", "2000");
    putAxle(3, "Tridem", "50", "3000");
    kvtest::PutValue("LIFE", Null, Null, "20");
    openEdited({"UPDATE Project SET RValue = 9e999 WHERE Name = 'NumOfAxles' AND Dim1 = 2",
                "UPDATE Project SET RValue = 'abc', SValue = 'abc' WHERE Name = 'AxleWeight' "
                "AND Dim1 = 3",
                "UPDATE Project SET RValue = 'NaN' WHERE Name = 'LIFE' AND Dim1 IS NULL"});

    const QString shown = reportText("rbTRopTrAx");
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
    ASSERT_FALSE(shown.isEmpty());
    // An empty value prints without its unit.
    EXPECT_TRUE(shown.contains("Design life\n\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Tandem\n30.0 kips\n\n")) << "the count of +Inf is not empty";
    EXPECT_TRUE(shown.contains("Tridem\n\n3,000.0\n")) << "the row of the text load";
    const auto listed = axleRows();
    ASSERT_EQ(listed.size(), 3u) << "the Tridem row is missing";
    EXPECT_TRUE(shown.contains("Tridem"));
    EXPECT_EQ(listed[1][2], "") << "the count of +Inf";
    EXPECT_EQ(listed[2][1], "") << "the load that is a text";
    EXPECT_EQ(listed[2][2], "3000");
}

// A count beyond the 32-bit range, possible only in a file edited by hand, prints whole.
TEST_F(ReportStoredValues, ACountBeyondTheGridLimitPrintsWhole) {
    putAxle(1, "Single", "18", "1000");
    openEdited(
        {"UPDATE Project SET RValue = 3000000000, SValue = '3000000000' WHERE "
         "Name = 'NumOfAxles' AND Dim1 = 1"});
    const QString shown = reportText("rbTRopTrAx");
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
    EXPECT_TRUE(shown.contains("3,000,000,000.0")) << shown.toStdString();
}

// A ticked report whose tables cannot be written is told by its writer; the run does not go on
// to say that no report was selected.
TEST_F(ReportStoredValues, AReportThatCannotBeWrittenIsNotCalledUnselected) {
    {
        auto report = kv::db::Database::Open(folder() + "/DataBase/Karvel.mdb");
        report->DropTable("TrAx");
        report->Close();
    }
    putAxle(1, "Single", "18", "1000");
    tick({"rbTRopTrAx"});
    press(kv::shell::kReportButtonControl);
    const std::vector<std::string> told = dialogs_.Messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Error updating : ", 0), 0u) << told[0];
    EXPECT_EQ(rp::ReportWindowCount, 0);
}

}  // namespace
