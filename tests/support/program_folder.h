#pragma once
// A copy of the built program folder (its databases and brax.ini) in a temporary folder, made the
// program folder with its program databases open. When it goes, the project is closed, the work
// file released and the store's globals reset before the folder is removed.
#include <filesystem>

#include "platform/sys/environment.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "support/temp_dir.h"

namespace kvtest {

class ProgramFolderCopy {
  public:
    ProgramFolderCopy() {
        namespace fs = std::filesystem;
        fs::copy(builtProgramDir() + "/DataBase", dir_.path() / "DataBase",
                 fs::copy_options::recursive);
        fs::copy_file(builtProgramDir() + "/brax.ini", dir_.path() / "brax.ini");
        kv::sys::SetProgramFolder(dir_.str());
        kv::store::OpenProgramDatabases(dir_.str());
    }
    ~ProgramFolderCopy() {
        kv::store::CloseProjectDatabase();
        kv::store::ReleaseWorkFileLock();
        kv::store::ResetGlobals();
    }
    ProgramFolderCopy(const ProgramFolderCopy&) = delete;
    ProgramFolderCopy& operator=(const ProgramFolderCopy&) = delete;

    const TempDir& dir() const { return dir_; }

  private:
    TempDir dir_;
};

}  // namespace kvtest
