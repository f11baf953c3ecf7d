#pragma once
// The built project template copied into a temporary folder as the work file and opened as the
// open project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/db/database.h"
#include "store/globals.h"
#include "support/temp_dir.h"

namespace kvtest {

// The work file is a scratch copy, opened as the program opens it.
inline kv::db::Database::Options Scratch() {
    kv::db::Database::Options options;
    options.scratch = true;
    return options;
}

// Copies the template to kvlwork.tmp in `dir` and opens it as ProjectDatabase, with
// ProjectLookup on its Lookup index. Call through ASSERT_NO_FATAL_FAILURE.
inline void OpenTemplateWorkFile(const TempDir& dir, const kv::db::Database::Options& options) {
    const std::string tpl = builtProgramDir() + "/DataBase/kvlwork.tpl";
    ASSERT_TRUE(std::filesystem::exists(tpl)) << tpl;
    const std::string work = dir.file("kvlwork.tmp");
    std::filesystem::copy_file(tpl, work);
    kv::store::ProjectDatabase = kv::db::Database::Open(work, options);
    kv::store::ProjectLookup = kv::store::ProjectDatabase->OpenTable("Project");
    kv::store::ProjectLookup->SetIndex("Lookup");
}

}  // namespace kvtest
