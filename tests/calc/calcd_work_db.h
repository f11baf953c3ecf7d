#pragma once
// A work database copied from the built project template, opened as the open project, with
// helpers that add the rows a test needs and set their values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/db/database.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "support/template_work_file.h"

namespace kvtest {

class WorkDbTest : public ::testing::Test {
  protected:
    using Variant = kv::vb::Variant;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenTemplateWorkFile(dir_, Scratch()));
        kv::store::MetricFlag = 0;
    }
    void TearDown() override { kv::store::ResetGlobals(); }

    kv::db::Database& db() { return *kv::store::ProjectDatabase; }

    // Adds the row (name, dim1, dim2) unless the template holds it; its value becomes empty.
    void Row(const std::string& name, const Variant& dim1 = kv::vb::Null,
             const Variant& dim2 = kv::vb::Null) {
        db().Execute(
            "INSERT INTO Project (Name, Dim1, Dim2) SELECT ?, ?, ? WHERE NOT EXISTS "
            "(SELECT 1 FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?)",
            {Variant(name), dim1, dim2, Variant(name), dim1, dim2});
        db().Execute(
            "UPDATE Project SET RValue = Null, SValue = Null WHERE Name = ? AND Dim1 IS ? "
            "AND Dim2 IS ?",
            {Variant(name), dim1, dim2});
    }
    void Set(const std::string& name, double value) {
        Row(name);
        kv::store::SetProjectRValue(name, value);
    }
    void SetAt(const std::string& name, const Variant& dim1, const Variant& dim2, double value) {
        Row(name, dim1, dim2);
        kv::store::SetProjectRValueAt(name, dim1, dim2, value);
    }
    void SetTextAt(const std::string& name, const Variant& dim1, const Variant& dim2,
                   const Variant& text) {
        Row(name, dim1, dim2);
        db().Execute("UPDATE Project SET SValue = ? WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                     {text, Variant(name), dim1, dim2});
    }
    // RValue as stored (Null for an empty value).
    Variant Raw(const std::string& name, const Variant& dim1 = kv::vb::Null,
                const Variant& dim2 = kv::vb::Null) {
        return kv::store::GetProjectRawRValueAt(name, dim1, dim2);
    }
    Variant RawText(const std::string& name, const Variant& dim1 = kv::vb::Null,
                    const Variant& dim2 = kv::vb::Null) {
        return db().Scalar("SELECT SValue FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                           {Variant(name), dim1, dim2});
    }
    double Num(const std::string& name, const Variant& dim1 = kv::vb::Null,
               const Variant& dim2 = kv::vb::Null) {
        Variant v = Raw(name, dim1, dim2);
        EXPECT_FALSE(v.isNull()) << name << " is empty";
        return v.toDoubleOr(0);
    }

  private:
    TempDir dir_;
};

}  // namespace kvtest
