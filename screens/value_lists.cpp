/*
 * Reads variable bounds and unit names from VariableTable in the unit system MetricFlag selects,
 * fills the value lists of grid columns from table Value, rewrites stored unit names in table
 * Project by the pairs of table Convert, and drives axle-type combo boxes. MetricFlag is read
 * afresh on each call, so every result follows the latest switch. For the combo boxes,
 * CompleteComboWord installs a DeletingKeys watcher once per box; the watcher marks each key press
 * on the box, and the next completion reads that mark to decide whether to complete.
 */
#include "screens/value_lists.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "calc/axle_types.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/screen_grid.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

using vb::Variant;

// Nonzero means metric.
bool Metric() {
    return store::MetricFlag != 0;
}

// Positions VariableTable on the variable's row; false when there is none.
bool SeekVariable(const std::string& name) {
    // A table that is not open raises VB error 91, as a null object reference would in VB.
    if (!store::VariableTable)
        throw vb::VbError(91, "Object variable or With block variable not set");
    store::VariableTable->Seek("=", {Variant(name)});
    return !store::VariableTable->NoMatch();
}

ScreenGrid& GridOf(Form& form) {
    ScreenGrid* grid = asScreenGrid(form.controlByName("Grid"));
    if (!grid) throw vb::VbError(91, "Object variable or With block variable not set");
    return *grid;
}

// Set on an axle-type combo box while the key being handled takes letters away, and once its
// key watcher is installed.
constexpr const char* kDeletingProperty = "kvDeletingKey";
// Marks a box whose watcher is already installed, so each box gets only one watcher however often
// completion runs.
constexpr const char* kWatchedDeletesProperty = "kvWatchesDeletingKeys";

// Marks on the combo box whether each key pressed in it takes letters away.
class DeletingKeys : public QObject {
  public:
    explicit DeletingKeys(QComboBox* combo) : QObject(combo), combo_(combo) {}
    // Always returns false, so the key still reaches the box; the mark is set before the box
    // handles the key, so a completion run on the text change that key causes sees it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        combo_->setProperty(kDeletingProperty, key->key() == Qt::Key_Backspace ||
                                                   key->key() == Qt::Key_Delete ||
                                                   key->matches(QKeySequence::Cut));
        return false;
    }

  private:
    QComboBox* combo_;
};

// Null and Empty both become "", so callers cannot tell a missing value from an empty text.
std::string TextOrEmpty(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::string();
    return v.toString();
}

// On a box that cannot be edited, a text not in its list gives findText's -1, so the selection is
// cleared just as for the empty text.
void SetComboText(QComboBox* combo, const QString& text) {
    if (combo->isEditable()) {
        combo->setEditText(text);
    } else if (text.isEmpty()) {
        combo->setCurrentIndex(-1);
    } else {
        combo->setCurrentIndex(combo->findText(text));
    }
}

}  // namespace

void GetVariableRange(const std::string& name, Variant& high, Variant& low) {
    if (!SeekVariable(name)) {
        high = vb::Null;
        low = vb::Null;
        return;
    }
    // A bound that is Null in the chosen column stays Null; there is no fallback to the other
    // system's column.
    high = store::VariableTable->Field(Metric() ? "HighMetric" : "High");
    low = store::VariableTable->Field(Metric() ? "LowMetric" : "Low");
}

std::string ShownUnitName(const std::string& units) {
    // A structural number is a number of inches summed over the layers: the store keys its
    // conversion by names of its own, which say nothing to an engineer.
    if (units == "ESN") return std::string();
    // "ESN" and "MSN" are the store's names for a structural number; any other name is returned
    // unchanged.
    if (units == "MSN") return "mm";
    return units;
}

std::string GetVariableUnits(const std::string& name) {
    if (!SeekVariable(name)) return std::string();
    const Variant units = store::VariableTable->Field("Units");
    // The stored unit is an English name. In metric mode it is looked up in ConvertByEnglish; when
    // no row matches, the English name is shown.
    if (!Metric() || units.isNull() || units.isEmpty()) return ShownUnitName(TextOrEmpty(units));
    store::ConvertByEnglish->Seek("=", {units});
    if (store::ConvertByEnglish->NoMatch()) return ShownUnitName(TextOrEmpty(units));
    return ShownUnitName(TextOrEmpty(store::ConvertByEnglish->Field("Metric")));
}

std::vector<std::string> ValueListItems(db::Database& database, const std::string& list) {
    std::vector<std::string> items;
    auto rs = database.OpenRecordset("SELECT * FROM [Value] WHERE Name = ? ORDER BY Sort",
                                     db::RecordsetType::Snapshot, {Variant(list)});
    // A row with a Null Value still yields an item, as "".
    for (; !rs->Eof(); rs->MoveNext()) items.push_back(TextOrEmpty(rs->Field("Value")));
    rs->Close();
    return items;
}

std::vector<std::string> ValueListItemsByUnits(const std::string& list) {
    std::vector<std::string> items;
    auto rs = store::ProgramDatabase->OpenRecordset(
        "SELECT * FROM [Value] WHERE Name = ? AND UnitSystem = ? ORDER BY Sort",
        db::RecordsetType::Snapshot, {Variant(list), Variant(Metric() ? "M" : "E")});
    for (; !rs->Eof(); rs->MoveNext()) items.push_back(TextOrEmpty(rs->Field("Value")));
    rs->Close();
    return items;
}

// Appends without clearing, so calling this twice lists each item twice; FillGridValueListByUnits
// clears the column first.
void FillGridValueListProgram(Form& form, int column, const std::string& list) {
    ScreenGrid& grid = GridOf(form);
    for (const std::string& item : ValueListItems(*store::ProgramDatabase, list)) {
        grid.AppendValueItem(column, item);
    }
}

void FillGridValueListCustom(Form& form, int column, const std::string& list) {
    ScreenGrid& grid = GridOf(form);
    for (const std::string& item : ValueListItems(*store::CustomDatabase, list)) {
        grid.AppendValueItem(column, item);
    }
}

void FillGridValueListByUnits(Form& form, int column, const std::string& list) {
    ScreenGrid& grid = GridOf(form);
    grid.ClearValueItems(column);
    for (const std::string& item : ValueListItemsByUnits(list)) grid.AppendValueItem(column, item);
}

void ConvertGridUnits(const std::string& name, Form& form) {
    struct Pair {
        std::string english, metric;
    };
    std::vector<Pair> pairs;
    {
        // Both tables are read in full before any UPDATE runs, so no update touches a recordset
        // that is still being walked.
        auto rs = store::ProgramDatabase->OpenRecordset("SELECT English, Metric FROM Convert",
                                                        db::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            pairs.push_back({TextOrEmpty(rs->Field("English")), TextOrEmpty(rs->Field("Metric"))});
        }
    }
    const Variant dim2 = FormDim2Key(form);
    struct Row {
        Variant dim1;
        std::string unit;
    };
    std::vector<Row> rows;
    {
        // "Dim2 IS ?" also matches rows whose Dim2 is Null when the form's key is Null; "=" would
        // match none of them.
        auto rs = store::ProjectDatabase->OpenRecordset(
            "SELECT Dim1, SValue FROM Project WHERE Name = ? AND Dim2 IS ? ORDER BY Dim1",
            db::RecordsetType::Snapshot, {Variant(name), dim2});
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant s = rs->Field("SValue");
            // Rows with no stored unit are left alone.
            if (!s.isNull()) rows.push_back({rs->Field("Dim1"), s.toString()});
        }
    }
    const bool metric = Metric();
    for (const Row& row : rows) {
        for (const Pair& p : pairs) {
            // In metric mode English names map to metric ones, otherwise the reverse. The
            // comparison ignores case and the first matching pair wins. With a pair (A, B) and
            // metric on, a row holding "a" becomes B. A name found on no "from" side of any pair
            // is left unchanged.
            const std::string& from = metric ? p.english : p.metric;
            const std::string& to = metric ? p.metric : p.english;
            if (!vb::EqualsNoCase(from, row.unit)) continue;
            store::ProjectDatabase->Execute(
                "UPDATE Project SET SValue = ? WHERE Name = ? AND Dim1 IS ? AND Dim2 IS ?",
                {Variant(to), Variant(name), row.dim1, dim2});
            break;
        }
    }
}

void FillAxleTypeCombo(QComboBox* combo) {
    if (!combo) return;
    for (const std::string& word : calc::AxleTypeWords())
        combo->addItem(QString::fromStdString(word));
}

void CompleteAxleType(QComboBox* combo) {
    CompleteComboWord(combo, [](const std::string& text) { return calc::CompleteAxleType(text); });
}

void CompleteComboWord(QComboBox* combo,
                       const std::function<std::string(const std::string&)>& complete) {
    if (!combo) return;
    QLineEdit* edit = combo->lineEdit();
    // The watcher is parented to the box, so it is destroyed along with it.
    if (edit && !combo->property(kWatchedDeletesProperty).toBool()) {
        combo->setProperty(kWatchedDeletesProperty, true);
        auto* watcher = new DeletingKeys(combo);
        // The combo box hands its keys to its edit line past the line's own filters.
        combo->installEventFilter(watcher);
        edit->installEventFilter(watcher);
    }
    // A key taking letters away leaves what remains: otherwise Backspace over the completed part
    // would complete it again at once.
    if (combo->property(kDeletingProperty).toBool()) return;
    const QString text = combo->currentText();
    const QString full = QString::fromStdString(complete(text.toStdString()));
    // Equal texts mean nothing to add, or the text is already a full word.
    if (full == text) return;
    SetComboText(combo, full);
    // The completed part stays selected after the cursor, so that the letters typed on replace it
    // instead of following it ("Singleingle").
    if (edit && full.size() > text.size())
        edit->setSelection(static_cast<int>(full.size()),
                           static_cast<int>(text.size() - full.size()));
}

bool RefuseAxleType(const QString& text) {
    // The empty text is accepted; a nonzero code means a known axle type.
    if (text.isEmpty() || calc::AxleTypeCode(text.toStdString()) != 0) return false;
    sys::MsgBox(kMsgSelectFromList, sys::Buttons::OK, sys::Icon::None, kTitleList);
    return true;
}

void ValidateAxleType(QComboBox* combo, bool& cancel) {
    cancel = false;
    if (!combo) return;
    // A beginning left after Backspace is completed as it would have been typed.
    const QString text = combo->currentText();
    const QString full = QString::fromStdString(calc::CompleteAxleType(text.toStdString()));
    if (full != text) SetComboText(combo, full);
    if (!RefuseAxleType(combo->currentText())) return;
    // The refused text is removed before focus returns. Going through the form's queue lets the
    // focus move wait until the event that triggered validation has finished.
    SetComboText(combo, QString());
    if (Form* form = formOf(combo)) {
        form->queueFocus(combo);
    } else {
        combo->setFocus(Qt::OtherFocusReason);
    }
    cancel = true;
}

double LayerCoefficientOfMaterial(const std::string& material) {
    // Exact, case-sensitive names; any other text gives 0.
    if (material == "Cement Fly Ash") return 0.20;
    if (material == "Graded Stone Base") return 0.14;
    if (material == "Crushed Stone Base") return 0.12;
    if (material == "Granular Subbase") return 0.10;
    return 0.0;
}

}  // namespace kv::screens
