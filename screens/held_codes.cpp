#include "screens/held_codes.h"

#include "calc/codes.h"
#include "calc/esal.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "screens/value_lists.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

// Every column, so that a program database whose Field rows have lost their calculation keys
// still tells the inputs the screen shows (its windows then tell that they compute nothing).
constexpr const char* kCodedFieldsSql = "SELECT * FROM Field WHERE Screen = ? ORDER BY FieldOrder";

// The words of the list `choices` in code order, a word for each code that has one (the
// empty axle type has none); none without a list.
std::vector<std::string> ChoiceWords(const std::string& choices) {
    if (choices.empty() || !store::ProgramDatabase) return {};
    return ValueListItems(*store::ProgramDatabase, choices);
}

// The variable's description, which names its box as the screens show it; the name without one.
std::string CaptionOf(const std::string& name) {
    if (!store::ProgramDatabase) return name;
    const vb::Variant desc = store::ProgramDatabase->Scalar(
        "SELECT \"Desc\" FROM Variable WHERE Name = ?", {vb::Variant(name)});
    return desc.isNull() || vb::CStr(desc).empty() ? name : vb::CStr(desc);
}

// The input of codes `name` (compared without case); nullptr for none.
const calc::CodedInput* CodedInputOf(const std::string& name) {
    for (const calc::CodedInput& input : calc::CodedInputs())
        if (vb::EqualsNoCase(input.name, name)) return &input;
    return nullptr;
}

// The tail of a message naming one held value (several: "are none"), with the words a box of
// a list takes.
std::string ChoiceText(const std::vector<std::string>& words, bool several = false) {
    return std::string(several ? ", which are" : ", which is") + " none of its choices. Choose " +
           calc::ChoiceListText(words);
}

// One message for every axle-data row whose type is none of the types, so that a table of them
// is told once: "Warning: Axle Type of row 3 holds Quad, row 7 holds Penta, which are ...".
std::string HeldAxleTypesMessage() {
    const std::vector<calc::HeldAxleTypeText> held = calc::HeldNonAxleTypes();
    if (held.empty()) return {};
    std::string text = "Warning: " + CaptionOf("AxleType") + " of";
    for (std::size_t i = 0; i < held.size(); ++i) {
        text +=
            (i == 0 ? " row " : ", row ") + std::to_string(held[i].row) + " holds " + held[i].text;
    }
    return text + ChoiceText(ChoiceWords("AxleType"), held.size() > 1);
}

}  // namespace

std::string HeldNonCodeMessage(const std::string& name, const vb::Variant& value) {
    const calc::CodedInput* input = CodedInputOf(name);
    if (!input || value.isNull()) return {};
    const auto number = vb::ParseNumber(vb::CStr(value));
    if (!number || calc::IsCodeOf(name, *number)) return {};
    const std::string held = "Warning: " + CaptionOf(name) + " holds " + vb::CStr(value);
    // A box that shows its codes as words (a list or option buttons) is told in those words.
    if (const std::vector<std::string> words = ChoiceWords(input->choices); !words.empty())
        return held + ChoiceText(words);
    return held + ", which is none of its values. Enter one of the values " +
           calc::CodeListText(input->codes);
}

std::vector<std::string> HeldNonCodeMessages(const std::string& screen) {
    std::vector<std::string> messages;
    if (!store::ProgramDatabase || !store::ProjectDatabase) return messages;
    auto rows = store::ProgramDatabase->OpenRecordset(kCodedFieldsSql, db::RecordsetType::Snapshot,
                                                      {vb::Variant(screen)});
    // The inputs of codes the screen shows, and those its calculations read, each once.
    std::vector<std::string> names;
    bool readsAxleTypes = false;
    const auto add = [&](const std::string& name) {
        for (const std::string& n : names)
            if (vb::EqualsNoCase(n, name)) return;
        names.push_back(name);
    };
    for (; !rows->Eof(); rows->MoveNext()) {
        const std::string name = vb::CStr(rows->Field("Name"));
        if (calc::CodesOf(name)) add(name);
        const vb::Variant key = rows->HasField("Equation") ? rows->Field("Equation") : vb::Null;
        if (!key.isText()) continue;
        for (const std::string& read : calc::CodesReadBy(key.text())) add(read);
        readsAxleTypes = readsAxleTypes || calc::ReadsAxleTypes(key.text());
    }
    for (const std::string& name : names) {
        std::string told =
            HeldNonCodeMessage(name, store::GetProjectRawRValueAt(name, vb::Null, vb::Null));
        if (!told.empty()) messages.push_back(std::move(told));
    }
    if (std::string told = readsAxleTypes ? HeldAxleTypesMessage() : ""; !told.empty())
        messages.push_back(std::move(told));
    return messages;
}

}  // namespace kv::screens
