// What Felbrook checks a new program database for is all that the program reads of it: with the
// shipped program database cut down to those tables, columns and indexes, every window opens and
// closes as it does with the whole one.
#include <QMdiSubWindow>
#include <algorithm>
#include <set>

#include "common/program_database.h"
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
    // What opening and closing each registered window told, window by window.
    std::vector<std::string> openEveryWindow() {
        auto& registry = kv::screens::WindowRegistry::instance();
        std::vector<std::string> told;
        for (const QString& name : registry.registeredNames()) {
            for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
            dialogs_.calls.clear();
            kv::screens::Form* form = open(name);
            EXPECT_NE(form, nullptr) << name.toStdString();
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

}  // namespace
}  // namespace kvtest
