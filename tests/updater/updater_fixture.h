#pragma once
// Helpers for Felbrook's tests: files with given contents, a recording progress window and a
// host that stands in for the windows.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "support/temp_dir.h"
#include "updater/process.h"

namespace kvtest {

inline void WriteText(const std::string& path, const std::string& text, int mode = 0644) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int ModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// File names in a folder, hidden ones included.
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The contents of a program file: a script, which the update takes for a program.
inline std::string ProgramText(const std::string& label) {
    return "#!/bin/sh\n# " + label + "\n";
}

// Writes a copy of the program database the build makes, labelled: label is the description
// of a screen of its own.
inline void WriteProgramDatabase(const std::string& path, const std::string& label) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::remove(path);
    std::filesystem::copy_file(builtProgramDir() + "/DataBase/brax.tpl", path);
    auto db = kv::db::Database::Open(path);
    db->Execute("INSERT INTO Screen (Name, Description) VALUES ('Label', ?)",
                {kv::vb::Variant(label)});
    db->Close();
}

// The label WriteProgramDatabase gave a database.
inline std::string DatabaseLabel(const std::string& path) {
    kv::db::Database::Options options;
    options.readOnly = true;
    auto db = kv::db::Database::Open(path, options);
    const std::string label =
        db->Scalar("SELECT Description FROM Screen WHERE Name = 'Label'").toString();
    db->Close();
    return label;
}

class RecordingProgress : public kv::updater::Progress {
  public:
    void SetMessage(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class FakeHost : public kv::updater::Host {
  public:
    kv::updater::Progress& ShowProgress() override {
        ++shown;
        open = true;
        return progress;
    }
    void CloseProgress() override { open = false; }
    void EndProgram() override { ended = true; }
    void DoEvents() override {}

    RecordingProgress progress;
    int shown = 0;
    bool open = false;
    bool ended = false;
};

}  // namespace kvtest
