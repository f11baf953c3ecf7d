#include "platform/db/memory_copy.h"

#include "platform/db/db_internal.h"

namespace kv::db {

std::shared_ptr<Database> CopyInMemory(const Database& db) {
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(db.Handle(), "main", &size, 0);
    if (!image) throw detail::Error(vb::err::GenericDb, "The database could not be copied.");
    std::shared_ptr<Database> copy;
    try {
        copy = Database::Open(db.Path());
    } catch (...) {
        sqlite3_free(image);
        throw;
    }
    // The copy's pages replace what the new connection reads: from now on it never reads or
    // writes the file.
    const int rc =
        sqlite3_deserialize(copy->Handle(), "main", image, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK)
        throw detail::SqliteError(copy->Handle(), rc, "The database could not be copied.");
    return copy;
}

}  // namespace kv::db
