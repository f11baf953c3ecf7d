// Texts a user types are kept whatever they read as: every box and grid column of a text
// variable of the program database takes "1E400" and its like as typed, shows it again after
// another window, and the saved project holds it and shows it when opened again.
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/sys/environment.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/window_registry.h"
#include "shell/tab_form.h"
#include "shell/window_catalog.h"
#include "shell_fixture.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

namespace fs = std::filesystem;
using kv::vb::Variant;

// A box or grid column where a user types a text variable: the window and the screen whose
// Field row names it.
struct TextEntry {
    std::string what;
    std::string screen;
    std::string name;
    bool column = false;
};

// Every text variable (Format "@") on every screen that shows it, from the program database.
std::vector<TextEntry> TextEntries() {
    std::vector<TextEntry> entries;
    auto rs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT Field.Screen, Field.Name, Field.Class FROM Field INNER JOIN Variable ON "
        "Field.Name = Variable.Name WHERE Variable.Format = '@' ORDER BY Field.Screen, Field.Seq",
        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        TextEntry e;
        e.screen = rs->Field(0).toString();
        e.name = rs->Field(1).toString();
        e.column = rs->Field(2).isText() && rs->Field(2).text() == "C";
        e.what = e.name + " on " + e.screen;
        entries.push_back(e);
    }
    return entries;
}

class TypedTextsTest : public shelltest::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        kv::shell::RegisterProgramWindows();
        kv::screens::WindowRegistry::instance().registerWindow(
            "TabForm", [] { return new kv::shell::TabForm(); });
        ASSERT_NE(start(), nullptr);
        mdi->resize(1200, 800);
        QApplication::setActiveWindow(mdi.get());
        QApplication::processEvents();
    }

    static kv::screens::Form* open(const std::string& name) {
        kv::screens::Form* form =
            kv::screens::WindowRegistry::instance().show(QString::fromStdString(name));
        QApplication::processEvents();
        return form;
    }
    static kv::screens::Grid* gridOf(kv::screens::Form* form) {
        return form ? form->findChild<kv::screens::Grid*>() : nullptr;
    }
    static int columnOf(kv::screens::Grid* grid, const std::string& name) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->dataField(c).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }

    // The window a screen's fields are on: the project window's Project ID page for its
    // identification, else the window of the screen's name.
    kv::screens::Form* show(const TextEntry& e) {
        if (e.screen == "InfForm") {
            auto* tab = dynamic_cast<kv::shell::TabForm*>(open("TabForm"));
            QTabBar* bar = tab->tabs()->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->tabRect(kv::shell::TabForm::ProjectId).center());
            QApplication::processEvents();
            return tab;
        }
        return open(e.screen);
    }

    // The box of the entry, nullptr for a column or a box nobody sees (State is only kept).
    static QLineEdit* boxOf(kv::screens::Form* form, const TextEntry& e) {
        QLineEdit* box = textBoxOf(form, e.name.c_str());
        return box && box->isVisibleTo(form) ? box : nullptr;
    }

    // The grid row typed into: one every grid lets the user edit (the first row of the
    // maintenance list is its fixed annual maintenance).
    static constexpr int kRow = 2;

    // Types the text into the entry's box or into row kRow of its column, and leaves it with
    // Tab.
    void type(const TextEntry& e, const QString& text) {
        kv::screens::Form* form = show(e);
        ASSERT_NE(form, nullptr) << e.screen;
        dim2s_[e.what] = kv::screens::FormDim2Key(*form);
        if (!e.column) {
            QLineEdit* box = boxOf(form, e);
            if (!box) return;
            ASSERT_NO_FATAL_FAILURE(enter(box, text));
            return;
        }
        kv::screens::Grid* grid = gridOf(form);
        ASSERT_NE(grid, nullptr) << e.screen;
        const int column = columnOf(grid, e.name);
        ASSERT_GE(column, 0) << e.name;
        ASSERT_NO_FATAL_FAILURE(enterCell(grid, kRow, column, text));
    }

    // The second index of each entry's screen as it was typed into, by the entry's what.
    std::map<std::string, Variant> dim2s_;

    // What the entry's box or row kRow of its column shows once its window is in front again.
    std::string shown(const TextEntry& e) {
        kv::screens::Form* form = show(e);
        if (!form) return "(no window)";
        if (!e.column) {
            QLineEdit* box = boxOf(form, e);
            return box ? box->text().toStdString() : "(no box)";
        }
        kv::screens::Grid* grid = gridOf(form);
        return grid->cellText(kRow, columnOf(grid, e.name)).toStdString();
    }
};

TEST_F(TypedTextsTest, ATextThatReadsAsANumberTooLargeForADoubleIsKeptAsTyped) {
    const std::vector<TextEntry> entries = TextEntries();
    ASSERT_FALSE(entries.empty());
    int n = 0;
    for (const char* typed : {"1E400", "-1E400", "1.8E308"}) {
        std::vector<TextEntry> typedInto;
        for (const TextEntry& e : entries) {
            SCOPED_TRACE(e.what + " typed " + typed);
            dialogs.calls.clear();
            EXPECT_NO_FATAL_FAILURE(type(e, typed));
            EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
            if (shown(e) != "(no box)") typedInto.push_back(e);
            dialogs.calls.clear();
        }
        // Shown as typed after the other windows came to the front.
        for (const TextEntry& e : typedInto) {
            SCOPED_TRACE(e.what + " typed " + typed);
            EXPECT_EQ(shown(e), typed);
        }
        const std::string file = kv::sys::ProgramFolder() + "/texts" + std::to_string(++n) + ".kvl";
        dialogs.inputs.push_back(file);
        mdi->action("MenuFileSaveAs")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return kv::store::ProjectFileName == file; },
                                    kvtest::kEventTimeoutMs));
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
        // The saved file holds each as typed.
        {
            kv::db::Database::Options options;
            options.readOnly = true;
            auto saved = kv::db::Database::Open(file, options);
            for (const TextEntry& e : typedInto) {
                SCOPED_TRACE(e.what + " typed " + typed);
                // The row of the screen's second index (a cost page's alternative): a box's
                // row 1, a column's row kRow; without one, a box's scalar row.
                const Variant dim2 = dim2s_.at(e.what);
                Variant dim1 = e.column ? Variant(kRow) : Variant(1);
                if (!e.column && dim2.isNull()) dim1 = kv::vb::Null;
                const Variant s = saved->Scalar(
                    "SELECT SValue FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                    {Variant(e.name), dim1, dim2});
                EXPECT_EQ(s.isText() ? s.text() : std::string("(none)"), typed);
            }
            saved->Close();
        }
        // Opened again from a copy, so that the program reads it anew.
        const std::string copy = file + ".copy.kvl";
        fs::copy_file(file, copy);
        dialogs.inputs.push_back(copy);
        mdi->action("MenuFileOpen")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return kv::store::ProjectFileName == copy; },
                                    kvtest::kEventTimeoutMs));
        for (const TextEntry& e : typedInto) {
            SCOPED_TRACE(e.what + " typed " + typed + ", opened again");
            EXPECT_EQ(shown(e), typed);
        }
    }
}

}  // namespace
