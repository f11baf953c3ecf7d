#pragma once
// The journal of an update of Karvel's files: written beside the files it replaces before the
// first of them is touched, rewritten as each backup is taken and removed once the files are all
// replaced or put back, so that a run after a killed one knows what was done.
#include <optional>
#include <string>
#include <vector>

namespace kv::updater {

// Planned: the file is to be replaced and its backup may still hold an older file; BackedUp:
// its backup holds the file this update replaces, which putting it back restores.
enum class JournalStep { Planned, BackedUp };

struct JournalEntry {
    std::string file;  // path in the installation folder ("Karvel", "DataBase/brax.tpl")
    JournalStep step = JournalStep::Planned;
};

struct Journal {
    std::vector<JournalEntry> entries;
    // The entry of file, nullptr when the update does not replace it.
    const JournalEntry* Find(const std::string& file) const;
    // Marks file at step, adding it when it is not there yet.
    void Set(const std::string& file, JournalStep step);
};

// The journal's path in an installation folder.
std::string JournalPath(const std::string& folder);

// The journal an update left in folder; nullopt when there is none. Lines it cannot read are
// left out (an empty journal still tells of an update).
std::optional<Journal> ReadJournal(const std::string& folder);

// Writes the journal whole through a flushed temporary file renamed into place. Throws
// vb::VbError as SafeCopyFile does.
void WriteJournal(const std::string& folder, const Journal& journal);

// Removes the journal; a journal already gone is no failure. Throws vb::VbError.
void RemoveJournal(const std::string& folder);

}  // namespace kv::updater
