/*
 * Stores the update journal as text: a heading line, then one "step<TAB>file" line per entry, with
 * step being "planned" or "backed up". Journal keeps one entry per file, and Set updates an entry
 * where it stands, so the order of first appearance is kept. ReadJournal treats the file's
 * presence as the sign of an unfinished update, even when no line can be read. WriteJournal always
 * rewrites the whole file, and both writers turn file errors into FileError codes.
 */
#include "updater/update_journal.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "common/installation_update.h"
#include "platform/sys/replace_file.h"
#include "updater/karvel_files.h"
#include "updater/updater_core.h"

namespace kv::updater {

namespace {

constexpr char kHeading[] = "Felbrook update journal";
constexpr char kPlanned[] = "planned";
constexpr char kBackedUp[] = "backed up";

}  // namespace

const JournalEntry* Journal::Find(const std::string& file) const {
    for (const JournalEntry& entry : entries) {
        if (entry.file == file) return &entry;
    }
    return nullptr;
}

void Journal::Set(const std::string& file, JournalStep step) {
    // Setting a file again only changes its step, so when the same file appears in several lines
    // the last step wins.
    for (JournalEntry& entry : entries) {
        if (entry.file != file) continue;
        entry.step = step;
        return;
    }
    entries.push_back({file, step});
}

std::string JournalPath(const std::string& folder) {
    return JoinPath(folder, common::kUpdateJournal);
}

std::optional<Journal> ReadJournal(const std::string& folder) {
    const std::string path = JournalPath(folder);
    // Presence is tested on its own: a journal that exists but cannot be opened yields an empty
    // journal, not nullopt.
    if (::access(path.c_str(), F_OK) != 0) return std::nullopt;
    Journal journal;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        // The heading has no tab, so it is skipped here, as is a line with nothing after its tab;
        // the file is everything after the first tab.
        if (tab == std::string::npos || tab + 1 == line.size()) continue;
        const std::string step = line.substr(0, tab);
        const std::string file = line.substr(tab + 1);
        // Steps must match exactly; "backed up\tKarvel" marks Karvel as BackedUp, and unknown
        // words are dropped.
        if (step == kPlanned) journal.Set(file, JournalStep::Planned);
        if (step == kBackedUp) journal.Set(file, JournalStep::BackedUp);
    }
    return journal;
}

void WriteJournal(const std::string& folder, const Journal& journal) {
    std::ostringstream text;
    text << kHeading << '\n';
    for (const JournalEntry& entry : journal.entries)
        text << (entry.step == JournalStep::BackedUp ? kBackedUp : kPlanned) << '\t' << entry.file
             << '\n';
    const std::string path = JournalPath(folder);
    try {
        // Durable replacement with mode 0644, so a killed run leaves either the old journal or the
        // new one whole.
        sys::ReplaceFileSafely(path, text.str(), sys::Durability::Durable, 0644);
    } catch (const sys::FileReplaceError& e) {
        throw FileError(e.code(), e.path());
    }
}

void RemoveJournal(const std::string& folder) {
    const std::string path = JournalPath(folder);
    // ENOENT means the journal is already gone, which counts as success; any other unlink error is
    // thrown with its path.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileError(errno, path);
}

}  // namespace kv::updater
