// What Felbrook checks a new program database for is all that the program reads of it: with the
// shipped program database cut down to those tables, columns and indexes, every window opens and
// closes as it does with the whole one.
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>
#include <set>

#include "common/program_database.h"
#include "common/window_rows.h"
#include "gestures_fixture.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"

namespace kvtest {
namespace {

bool Needed(const std::vector<const char*>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* n) { return kv::vb::EqualsNoCase(n, name); });
}

// Drops from the program database every table, index and column that the needs do not name.
void CutToNeeds(const std::string& path) {
    auto db = kv::db::Database::Open(path);
    const auto& needs = kv::common::ProgramDatabaseNeeds();
    for (const std::string& table : db->TableNames()) {
        const auto need = std::find_if(needs.begin(), needs.end(), [&](const auto& n) {
            return kv::vb::EqualsNoCase(n.table, table);
        });
        if (need == needs.end()) {
            db->DropTable(table);
            continue;
        }
        std::vector<const char*> indexes;
        for (const auto& index : need->indexes) indexes.push_back(index.name);
        const kv::db::TableDef def = db->GetTableDef(table);
        for (const auto& index : def.indexes) {
            if (!Needed(indexes, index.name))
                db->Execute("DROP INDEX " + kv::db::Database::PhysicalIndexName(table, index.name));
        }
        for (const auto& field : def.fields) {
            if (!Needed(need->columns, field.name))
                db->Execute("ALTER TABLE [" + table + "] DROP COLUMN [" + field.name + "]");
        }
    }
    db->Close();
}

class ProgramDatabaseNeeds : public GesturesTest {
  protected:
    // What opening and closing each registered window told, window by window; screens receives
    // the windows' screen names.
    std::vector<std::string> openEveryWindow(std::set<std::string>* screens = nullptr) {
        auto& registry = kv::screens::WindowRegistry::instance();
        std::vector<std::string> told;
        for (const QString& name : registry.registeredNames()) {
            for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
            dialogs_.calls.clear();
            // Held as QPointer: a window may close itself while events run (the histogram
            // does when no analysis period is entered).
            QPointer<kv::screens::Form> form = open(name);
            EXPECT_NE(form, nullptr) << name.toStdString();
            if (form && screens) {
                // The project window shows a screen of its own on some of its tabs, each
                // taken up as its tab becomes the current one (twice round: so also the first).
                QPointer<QTabWidget> tabs = form->findChild<QTabWidget*>();
                const int rounds = tabs ? 2 * tabs->count() : 1;
                for (int tab = 0; tab < rounds && form; ++tab) {
                    if (tabs) tabs->setCurrentIndex(tab % tabs->count());
                    QApplication::processEvents();
                    if (form && !form->screenName().isEmpty())
                        screens->insert(form->screenName().toStdString());
                }
            }
            if (form && registry.find(name)) {
                if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
                    frame->close();
                QApplication::processEvents();
            }
            registry.closeAll();
            QApplication::processEvents();
            for (const std::string& message : dialogs_.Messages())
                told.push_back(name.toStdString() + ": " + message);
            dialogs_.answers.clear();
        }
        return told;
    }
};

TEST_F(ProgramDatabaseNeeds, EveryWindowServedByWhatFelbrookChecks) {
    const std::vector<std::string> whole = openEveryWindow();

    const std::string folder = kv::sys::ProgramFolder();
    kv::store::ResetGlobals();
    const std::string path = folder + "/DataBase/brax.tpl";
    CutToNeeds(path);
    {
        auto cut = kv::db::Database::Open(path);
        ASSERT_TRUE(kv::common::MissingProgramDatabaseParts(*cut).empty());
        EXPECT_FALSE(cut->GetTableDef("Screen").fields.size() > 1) << "nothing was cut";
    }
    kv::store::OpenProgramDatabases(folder);
    ASSERT_TRUE(kv::store::NewProject());

    EXPECT_EQ(openEveryWindow(), whole);
}

// The catalog of the rows the windows show is what they show: every screen of a window has its
// entry, listing the fields the shipped program database has for it in their order, and every
// entry is the screen of a window.
TEST_F(ProgramDatabaseNeeds, TheWindowRowsCatalogListsEveryWindowsFields) {
    std::set<std::string> screens;
    openEveryWindow(&screens);
    const auto& catalog = kv::common::ProgramWindowRows();
    for (const std::string& screen : screens) {
        SCOPED_TRACE(screen);
        const auto entry = std::find_if(catalog.begin(), catalog.end(), [&](const auto& w) {
            return kv::vb::EqualsNoCase(w.screen, screen);
        });
        const bool shipped =
            !kv::store::ProgramDatabase
                 ->Scalar("SELECT Name FROM Screen WHERE Name = ?", {kv::vb::Variant(screen)})
                 .isNull();
        ASSERT_EQ(entry != catalog.end(), shipped);
        if (!shipped) continue;
        std::vector<std::string> fields;
        auto rs = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT Field.Name FROM Field INNER JOIN Variable ON Field.Name = Variable.Name "
            "WHERE Screen = ? ORDER BY FieldOrder, Field.Name",
            kv::db::RecordsetType::Snapshot, {kv::vb::Variant(screen)});
        for (; !rs->Eof(); rs->MoveNext()) fields.push_back(rs->Field(0).toString());
        EXPECT_EQ(std::vector<std::string>(entry->fields.begin(), entry->fields.end()), fields);
    }
    for (const auto& window : catalog) {
        EXPECT_TRUE(std::any_of(
            screens.begin(), screens.end(),
            [&](const std::string& s) { return kv::vb::EqualsNoCase(s, window.screen); }))
            << window.screen << " is the screen of no window";
    }
    EXPECT_TRUE(kv::common::MissingWindowRows(*kv::store::ProgramDatabase).empty());
}

}  // namespace
}  // namespace kvtest
