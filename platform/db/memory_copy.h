#pragma once
// A database copied into memory as it stands: what a report is made from stays as its writers
// left it whatever is written to the file afterwards.
#include <memory>

#include "platform/db/database.h"

namespace kv::db {

// A copy of the database held in memory: later changes to either do not reach the other. It is
// a connection of its own to the same file, so it shares the file's lock (opening the file
// exclusively elsewhere waits for it to close), and its Path() is the file's. Throws VbError when
// the file cannot be opened again or the copy cannot be made.
std::shared_ptr<Database> CopyInMemory(const Database& db);

}  // namespace kv::db
