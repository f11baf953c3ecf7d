#include "screens/held_codes.h"

#include "calc/codes.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

constexpr const char* kCodedFieldsSql =
    "SELECT Name FROM Field WHERE Screen = ? ORDER BY FieldOrder";

}  // namespace

std::string HeldNonCodeMessage(const std::string& name, const vb::Variant& value) {
    const std::vector<double>* codes = calc::CodesOf(name);
    if (!codes || value.isNull()) return {};
    const auto number = vb::ParseNumber(vb::CStr(value));
    if (!number || calc::IsCodeOf(name, *number)) return {};
    std::string caption = name;
    if (store::ProgramDatabase) {
        const vb::Variant desc = store::ProgramDatabase->Scalar(
            "SELECT \"Desc\" FROM Variable WHERE Name = ?", {vb::Variant(name)});
        if (!desc.isNull() && !vb::CStr(desc).empty()) caption = vb::CStr(desc);
    }
    return "Warning: " + caption + " holds " + vb::CStr(value) +
           ", which is none of its values. Enter one of the values " + calc::CodeListText(*codes);
}

std::vector<std::string> HeldNonCodeMessages(const std::string& screen) {
    std::vector<std::string> messages;
    if (!store::ProgramDatabase || !store::ProjectDatabase) return messages;
    auto rows = store::ProgramDatabase->OpenRecordset(kCodedFieldsSql, db::RecordsetType::Snapshot,
                                                      {vb::Variant(screen)});
    for (; !rows->Eof(); rows->MoveNext()) {
        const std::string name = vb::CStr(rows->Field("Name"));
        if (!calc::CodesOf(name)) continue;
        std::string told =
            HeldNonCodeMessage(name, store::GetProjectRawRValueAt(name, vb::Null, vb::Null));
        if (!told.empty()) messages.push_back(std::move(told));
    }
    return messages;
}

}  // namespace kv::screens
