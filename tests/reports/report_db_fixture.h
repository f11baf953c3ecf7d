#pragma once
// A new project over the built template, in a copy of the built program folder, with a fresh
// copy of the shipped report database open for each test and every dialog scripted. Values are
// put into the project as a screen stores what the user typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "project_values.h"
#include "screens/engine_state.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_store.h"
#include "support/program_folder.h"
#include "support/temp_dir.h"

namespace kvtest {

using kv::vb::Null;
using kv::vb::Variant;

class ReportDbTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { folder_ = new ProgramFolderCopy(); }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(kv::store::NewProject());
        kv::store::MetricFlag = 0;
        kv::screens::ResetEngineState();
        report_.reset();
        const std::string shipped = folder_->dir().file("DataBase/Karvel.mdb");
        std::filesystem::copy_file(shipped, own_.file("Karvel.mdb"),
                                   std::filesystem::copy_options::overwrite_existing);
        report_ = kv::db::Database::Open(own_.file("Karvel.mdb"));
    }

    void TearDown() override {
        report_.reset();
        kv::store::MetricFlag = 0;
    }

    static const TempDir& programDir() { return folder_->dir(); }

    static void define(const std::string& name, const std::string& format,
                       const std::string& units = "") {
        DefineVariable(name, format, units);
    }
    static void put(const std::string& name, const Variant& dim1, const Variant& dim2,
                    const Variant& value) {
        PutValue(name, dim1, dim2, value);
    }
    static void put(const std::string& name, const Variant& value) {
        PutValue(name, Null, Null, value);
    }
    static void putRow(const std::string& name, int row, const Variant& value) {
        PutValue(name, Variant(row), Null, value);
    }

    // The rows of a report table in stored order, each field as text ("" for Null).
    std::vector<std::vector<std::string>> rows(const std::string& table) const {
        std::vector<std::vector<std::string>> out;
        auto rs = report_->OpenRecordset(table, kv::db::RecordsetType::Snapshot);
        while (!rs->Eof()) {
            std::vector<std::string> row;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const Variant v = rs->Field(i);
                row.push_back(v.isNull() || v.isEmpty() ? std::string() : kv::vb::CStr(v));
            }
            out.push_back(row);
            rs->MoveNext();
        }
        return out;
    }
    // One field of the first row (or of row `index`, 0-based).
    Variant field(const std::string& table, const std::string& name, int index = 0) const {
        auto rs = report_->OpenRecordset(table, kv::db::RecordsetType::Snapshot);
        for (int i = 0; i < index; ++i) rs->MoveNext();
        return rs->Field(name);
    }
    std::string text(const std::string& table, const std::string& name, int index = 0) const {
        const Variant v = field(table, name, index);
        return v.isNull() || v.isEmpty() ? std::string() : kv::vb::CStr(v);
    }
    double number(const std::string& table, const std::string& name, int index = 0) const {
        return field(table, name, index).toDoubleOr(-999999);
    }

    kv::sys::ScriptedDialogs dialogs_;
    kv::sys::ScopedDialogs dialogGuard_{&dialogs_};
    std::shared_ptr<kv::db::Database> report_;

  private:
    TempDir own_;
    static inline ProgramFolderCopy* folder_ = nullptr;
};

}  // namespace kvtest
