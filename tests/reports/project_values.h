#pragma once
// Values put into the open project as a screen stores what the user typed, for variables whose
// screens may not define them yet.
#include <string>

#include "platform/db/database.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kvtest {

// Gives the variable a Variable row (format and English units) in the open program database.
inline void DefineVariable(const std::string& name, const std::string& format,
                           const std::string& units = "") {
    using kv::vb::Variant;
    kv::store::ProgramDatabase->Execute(
        "INSERT OR REPLACE INTO Variable (Name, Format, Units) VALUES (?, ?, ?)",
        {Variant(name), format.empty() ? kv::vb::Null : Variant(format),
         units.empty() ? kv::vb::Null : Variant(units)});
    kv::store::ForgetProgramLookups();
}

// Stores a value as typed in the unit system in force; adds the project row, and a Variable row
// without format or units, when the databases have none yet.
inline void PutValue(const std::string& name, const kv::vb::Variant& dim1,
                     const kv::vb::Variant& dim2, const kv::vb::Variant& value) {
    using kv::vb::Variant;
    const Variant known = kv::store::ProgramDatabase->Scalar(
        "SELECT count(*) FROM Variable WHERE Name = ?", {Variant(name)});
    if (known.toDouble() == 0) DefineVariable(name, "");
    auto& db = *kv::store::ProjectDatabase;
    const Variant n =
        db.Scalar("SELECT count(*) FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                  {Variant(name), dim1, dim2});
    if (n.toDouble() == 0) {
        db.Execute("INSERT INTO Project (Name, Dim1, Dim2) VALUES (?, ?, ?)",
                   {Variant(name), dim1, dim2});
    }
    kv::store::SetProjectValue(name, dim1, dim2, value);
}

}  // namespace kvtest
