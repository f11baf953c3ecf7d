/*
 * Lets the user edit the entries of a named list held in the [Value] table and restore its
 * defaults from ValueDefault. The free functions run the SQL. ListModel holds the rows of the list
 * that the chooser text names and writes each cell edit straight to the database.
 * ListMaintenancePage shows an editable chooser, the grid over the model, and the Add, Delete,
 * Restore Defaults and Sort buttons. The page and the model reach the database through the same
 * source, wrapped by database() so that a closed database counts as none. Each button ends by
 * re-reading the rows through showList.
 */
#include "shell/list_maintenance.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "platform/vb/vb_error.h"
#include "screens/field_protocol.h"
#include "screens/text_box.h"
#include "store/globals.h"

namespace kv::shell {

namespace {

using vb::Variant;

// The grid's cell editor holds a list entry of any length, as the list stores it.
class WholeTextDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The default editor is kept as it is; qobject_cast yields null for any editor that is not
        // a line edit.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        screens::HoldWholeText(qobject_cast<QLineEdit*>(editor));
        return editor;
    }
};

// Lowers the text byte by byte; the cast to unsigned char keeps bytes above 127 valid for tolower.
// It gives the keys of knownNames_, so lookups there ignore case.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The where text is spliced into the SQL and must hold exactly one ?, bound to param. Rows come
// ordered by Sort, then by insertion order through rowid.
std::vector<ListRow> ReadRows(db::Database& db, const std::string& where, const Variant& param) {
    auto rs = db.OpenRecordset("SELECT rowid AS RowKey, Name, Sort, [Value] FROM [Value] WHERE " +
                                   where + " ORDER BY Sort, rowid",
                               db::RecordsetType::Snapshot, {param});
    std::vector<ListRow> rows;
    while (!rs->Eof()) {
        ListRow r;
        // The key is read through a double, which is exact for rowids below 2^53.
        r.key = static_cast<int64_t>(rs->Field("RowKey").toDouble());
        r.name = rs->Field("Name");
        r.sort = rs->Field("Sort");
        r.value = rs->Field("Value");
        rows.push_back(std::move(r));
        rs->MoveNext();
    }
    rs->Close();
    return rows;
}

QString CellText(const Variant& v) {
    // Null and Empty show as an empty cell, and so does a value whose conversion throws.
    if (v.isNull() || v.isEmpty()) return {};
    try {
        return QString::fromStdString(v.toString());
    } catch (const std::exception&) {
        return {};
    }
}

// "<what>: <reason>.", the way the store tells a write that stored nothing.
std::string FailureMessage(const char* what, const std::exception& error) {
    // A VbError gives its description and any other exception gives what(): what X with reason Y
    // gives "X: Y.".
    const auto* vbe = dynamic_cast<const vb::VbError*>(&error);
    return std::string(what) + ": " + (vbe ? vbe->description() : error.what()) + ".";
}

void Tell(const std::string& message) {
    sys::MsgBox(message, sys::Buttons::OK, sys::Icon::Exclamation);
}

// Why a Sort Order text is refused, told as the grids tell an entry they refuse; nullopt for a
// text it takes.
std::optional<std::string> SortOrderRefusal(const QString& text) {
    // A blank text is accepted, and WriteListCell stores it as Null. Otherwise the text must parse
    // as a whole number from -32768 to 32767: "12" passes, "12.5" and "40000" get the range
    // message, and "abc" gets the not-numeric one.
    if (text.trimmed().isEmpty()) return std::nullopt;
    const std::optional<double> n = vb::ParseNumber(text.toStdString());
    if (!n) return std::string(screens::kMsgNotNumeric);
    if (!std::isfinite(*n) || *n != std::floor(*n) || *n < -32768 || *n > 32767)
        return std::string(ListMaintenancePage::kSortOrderRange);
    return std::nullopt;
}

}  // namespace

// --- operations ---

std::vector<std::string> ListDescriptions(db::Database& db) {
    // Gives one entry per distinct Description, leaves out a Null one, and keeps the order in
    // which the database returns the groups.
    auto rs = db.OpenRecordset("SELECT Description FROM [Value] GROUP BY Description",
                               db::RecordsetType::Snapshot);
    std::vector<std::string> out;
    while (!rs->Eof()) {
        const Variant d = rs->Field("Description");
        if (!d.isNull()) out.push_back(d.toString());
        rs->MoveNext();
    }
    rs->Close();
    return out;
}

// Looks in [Value] first, then in ValueDefault, and returns the description as the table stores
// it; an empty text never matches.
std::optional<std::string> ExactListDescription(db::Database& db, const std::string& text) {
    if (text.empty()) return std::nullopt;
    for (const char* table : {"[Value]", "ValueDefault"}) {
        const Variant d = db.Scalar(
            std::string("SELECT Description FROM ") + table + " WHERE Description = ? LIMIT 1",
            {Variant(text)});
        if (!d.isNull() && !d.isEmpty()) return d.toString();
    }
    return std::nullopt;
}

std::vector<ListRow> ListRowsFor(db::Database& db, const std::string& text) {
    if (text.empty()) return {};
    // A text that matches either table exactly is read by equality. Any other text goes to Like,
    // so wildcard characters select the rows of every list they match. A list held only in
    // ValueDefault is read by equality from [Value] and shows no rows.
    if (ExactListDescription(db, text)) return ReadRows(db, "Description = ?", Variant(text));
    return ReadRows(db, "Description Like ?", Variant(text));
}

int64_t ListRowCount(db::Database& db, const std::string& description) {
    const Variant n =
        db.Scalar("SELECT COUNT(*) FROM [Value] WHERE Description = ?", {Variant(description)});
    // A Null or unreadable count becomes 0.
    return static_cast<int64_t>(n.toDoubleOr(0));
}

std::optional<std::string> ListName(db::Database& db, const std::string& description,
                                    const std::optional<std::string>& fallback) {
    // Each table gives the Name of its non-Null row with the highest Sort, the latest rowid
    // winning a tie. If that Name in [Value] is empty, the search moves on to ValueDefault, not to
    // the next row.
    for (const char* table : {"[Value]", "ValueDefault"}) {
        const Variant n = db.Scalar(std::string("SELECT Name FROM ") + table +
                                        " WHERE Description = ? AND Name IS NOT NULL "
                                        "ORDER BY Sort DESC, rowid DESC LIMIT 1",
                                    {Variant(description)});
        if (!n.isNull() && !n.isEmpty() && !n.toString().empty()) return n.toString();
    }
    // The fallback is used only when neither table gave a name and the fallback is not empty
    // itself.
    if (fallback && !fallback->empty()) return fallback;
    return std::nullopt;
}

AddedListItem AddListItem(db::Database& db, const std::string& description,
                          const std::optional<std::string>& fallbackName) {
    const std::optional<std::string> name = ListName(db, description, fallbackName);
    if (!name) return {.sort = std::nullopt, .refused = AddedListItem::Refusal::NoName};
    const Variant highest =
        db.Scalar("SELECT MAX(Sort) FROM [Value] WHERE Description = ?", {Variant(description)});
    // The new row takes the next Sort after the highest: a highest of 7 gives 8, and no rows (MAX
    // is Null) give 1.
    const double next = highest.toDoubleOr(0) + 1;
    // The negated test also refuses NaN; a list whose highest Sort is already 32767 gets SortFull.
    if (!(next >= -32768 && next <= 32767))
        return {.sort = std::nullopt, .refused = AddedListItem::Refusal::SortFull};
    const int sort = static_cast<int>(std::lround(next));
    // The new row has a Name and a Sort but no Value.
    db.Execute("INSERT INTO [Value] (Sort, Description, Name) VALUES (?, ?, ?)",
               {Variant(sort), Variant(description), Variant(*name)});
    return {.sort = sort, .refused = AddedListItem::Refusal::None};
}

bool DeleteListRow(db::Database& db, int64_t key) {
    db.Execute("DELETE FROM [Value] WHERE rowid = ?", {Variant(static_cast<long long>(key))});
    return db.RecordsAffected() > 0;
}

// The delete and the copy run in one transaction: any throw rolls back and passes on, so the list
// is either wholly replaced or left unchanged. A list without defaults ends up empty.
void RestoreListDefaults(db::Database& db, const std::string& description) {
    db.BeginTrans();
    try {
        db.Execute("DELETE FROM [Value] WHERE Description = ?", {Variant(description)});
        db.Execute(
            "INSERT INTO [Value] (Name, Sort, [Value], UnitSystem, ShowValue, ShowUnits, "
            "Description) SELECT Name, Sort, [Value], UnitSystem, ShowValue, ShowUnits, "
            "Description FROM ValueDefault WHERE Description = ? ORDER BY Sort, rowid",
            {Variant(description)});
        db.CommitTrans();
    } catch (...) {
        db.Rollback();
        throw;
    }
}

// Columns 0, 1 and 2 are Name, Sort and Value. It returns false with nothing written for a blank
// Name, for a Sort that is not a whole number in the 16-bit range, and for any other column.
bool WriteListCell(db::Database& db, int64_t key, int column, const QString& text) {
    const Variant rowKey(static_cast<long long>(key));
    const std::string s = text.toStdString();
    switch (column) {
        case 0:
            if (text.trimmed().isEmpty()) return false;
            db.Execute("UPDATE [Value] SET Name = ? WHERE rowid = ?", {Variant(s), rowKey});
            return true;
        case 1: {
            if (text.trimmed().isEmpty()) {
                db.Execute("UPDATE [Value] SET Sort = NULL WHERE rowid = ?", {rowKey});
                return true;
            }
            const std::optional<double> n = vb::ParseNumber(s);
            // This is the same rule as SortOrderRefusal, so setData refuses a bad Sort before this
            // point is reached.
            if (!n || !std::isfinite(*n) || *n != std::floor(*n) || *n < -32768 || *n > 32767) {
                return false;
            }
            db.Execute("UPDATE [Value] SET Sort = ? WHERE rowid = ?",
                       {Variant(static_cast<int>(*n)), rowKey});
            return true;
        }
        case 2:
            // An empty Value is stored as Null, but a Value made only of spaces is stored as it
            // is.
            db.Execute("UPDATE [Value] SET [Value] = ? WHERE rowid = ?",
                       {text.isEmpty() ? vb::Null : Variant(s), rowKey});
            return true;
        default:
            return false;
    }
}

// --- model ---

ListModel::ListModel(DatabaseSource source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {}

// Each change of text queries the database again at once.
void ListModel::setChooserText(const QString& text) {
    text_ = text;
    refresh();
}

void ListModel::refresh() {
    // The reset brackets the whole reload so that views drop their old indexes; with no source or
    // no database the model shows no rows.
    beginResetModel();
    rows_.clear();
    try {
        if (auto db = source_ ? source_() : nullptr) {
            rows_ = ListRowsFor(*db, text_.toStdString());
        }
    } catch (const std::exception&) {
        rows_.clear();  // a text the query cannot take shows no rows
    }
    endResetModel();
}

const ListRow* ListModel::rowAt(int row) const {
    // Out-of-range rows, such as -1 from an invalid current index, give nullptr.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return &rows_[static_cast<size_t>(row)];
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    const ListRow* r = rowAt(index.row());
    if (!r || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    switch (index.column()) {
        case 0:
            return CellText(r->name);
        case 1:
            return CellText(r->sort);
        case 2:
            return CellText(r->value);
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kCaptions[] = {"Name", "Sort Order", "Value"};
    // Three captions, one for each column the model reports.
    if (section < 0 || section > 2) return {};
    return QString(kCaptions[section]);
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The list's key ties the entry to its list, so no one edits it; a cell that is not enabled is
    // also passed over by Tab and Shift+Tab, which go on to the next cell a user may edit.
    if (index.column() == kKeyColumn) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The order is: check the Sort text, write to the database, and only after a write that
    // succeeds update the held row and emit dataChanged. A refused or failed write leaves the cell
    // showing its old value.
    if (role != Qt::EditRole || index.column() == kKeyColumn) return false;
    const ListRow* r = rowAt(index.row());
    if (!r) return false;
    const QString text = value.toString();
    if (index.column() == 1) {
        if (const std::optional<std::string> refusal = SortOrderRefusal(text)) {
            // Told once the editor has closed, as a refused write is; the cell keeps its value.
            QMetaObject::invokeMethod(
                this,
                [message = *refusal] {
                    sys::MsgBox(message, sys::Buttons::OK, sys::Icon::None,
                                screens::kTitleNotNumeric);
                },
                Qt::QueuedConnection);
            return false;
        }
    }
    try {
        auto db = source_ ? source_() : nullptr;
        // A false from WriteListCell, for a blank Name for example, is refused without a message.
        if (!db || !WriteListCell(*db, r->key, index.column(), text)) return false;
    } catch (const std::exception& e) {
        // Told once the editor has closed, because a box opened while it commits takes its focus
        // and makes it commit again.
        QMetaObject::invokeMethod(
            this,
            [message = FailureMessage(ListMaintenancePage::kFailedEdit, e)] { Tell(message); },
            Qt::QueuedConnection);
        return false;
    }
    // The row is indexed again because r is const; its index was already checked by rowAt.
    ListRow& row = rows_[static_cast<size_t>(index.row())];
    switch (index.column()) {
        case 0:
            row.name = Variant(text.toStdString());
            break;
        case 1:
            // This parses the text that the write already accepted, so value_or(0) is never used
            // for a non-blank text that gets this far, and the cast matches the value stored.
            row.sort =
                text.trimmed().isEmpty()
                    ? vb::Null
                    : Variant(static_cast<int>(vb::ParseNumber(text.toStdString()).value_or(0)));
            break;
        default:
            row.value = text.isEmpty() ? vb::Null : Variant(text.toStdString());
            break;
    }
    emit dataChanged(index, index);
    return true;
}

// --- page ---

ListMaintenancePage::ListMaintenancePage(QWidget* parent, ListModel::DatabaseSource source)
    : QWidget(parent), source_(std::move(source)) {
    // Without a source, the page reads store::CustomDatabase at each call.
    if (!source_) source_ = [] { return store::CustomDatabase; };

    auto* caption = new QLabel("Select an Item for Update:", this);
    combo_ = new QComboBox(this);
    combo_->setEditable(true);
    screens::HoldWholeText(combo_->lineEdit());
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setObjectName("CustCombo");
    // The caption names the box in what is told about it.
    caption->setBuddy(combo_);

    // The model goes through database(), so a closed database also looks like none to it.
    model_ = new ListModel([this] { return database(); }, this);
    model_->setObjectName("datPrimaryRS");
    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    grid_->setModel(model_);
    grid_->setItemDelegate(new WholeTextDelegate(grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are as tall as the font plus 6 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // The Name column is all but hidden (45 twips): no wider floor than that.
    grid_->horizontalHeader()->setMinimumSectionSize(0);

    add_ = new QPushButton("&Add Item", this);
    add_->setObjectName("cmdbAddMaint");
    delete_ = new QPushButton("&Delete Item", this);
    delete_->setObjectName("cmdbDeleteMaint");
    restore_ = new QPushButton("&Restore Defaults", this);
    restore_->setObjectName("cmdbRestoreDefault");
    sort_ = new QPushButton("&Sort", this);
    sort_->setObjectName("cmdbSort");
    for (QPushButton* b : {add_, delete_, restore_, sort_}) {
        b->setAutoDefault(true);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    label_ = new QLabel(kInstructions, this);
    label_->setObjectName("Label22");
    label_->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(combo_, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add_, delete_, restore_, sort_}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(label_);

    // activated fires only on a pick from the list, and textEdited only on typed text, not on
    // setEditText.
    connect(combo_, QOverload<int>::of(&QComboBox::activated), this, [this] { chooseList(); });
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { chooserTyped(); });
    connect(add_, &QPushButton::clicked, this, [this] { addItem(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteItem(); });
    connect(restore_, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    connect(sort_, &QPushButton::clicked, this, [this] { sortList(); });
    // All four buttons start disabled until a list is chosen.
    setButtons(false);
    setColumnWidths();
}

std::shared_ptr<db::Database> ListMaintenancePage::database() const {
    auto db = source_ ? source_() : nullptr;
    if (db && !db->IsOpen()) return nullptr;
    return db;
}

void ListMaintenancePage::fillChooser() {
    // With signals blocked, clearing and refilling runs neither chooser handler. knownNames_ maps
    // each lowered description to its list name, which Add uses as a fallback and chosenList uses
    // to tell chooser entries from other text. The page ends with nothing chosen, an empty grid
    // and disabled buttons.
    combo_->blockSignals(true);
    combo_->clear();
    knownNames_.clear();
    try {
        if (auto db = database()) {
            for (const std::string& d : ListDescriptions(*db)) {
                combo_->addItem(QString::fromStdString(d));
                if (auto name = ListName(*db, d)) knownNames_[Lower(d)] = *name;
            }
        }
    } catch (const std::exception&) {
        // An unreadable custom database leaves the chooser as far as it was filled.
        vb::ReportSkippedFailure("lists: fill the chooser", std::current_exception());
    }
    combo_->setCurrentIndex(-1);
    combo_->setEditText(QString());
    combo_->blockSignals(false);
    model_->setChooserText(QString());
    setButtons(false);
}

void ListMaintenancePage::setColumnWidths() {
    // 45, 1200 and 4200 twips.
    grid_->setColumnWidth(0, 3);
    grid_->setColumnWidth(1, 80);
    grid_->setColumnWidth(2, 280);
}

void ListMaintenancePage::resetPage() {
    combo_->blockSignals(true);
    combo_->setCurrentIndex(-1);
    combo_->setEditText(QString());
    combo_->blockSignals(false);
    setButtons(false);
    setColumnWidths();
    model_->setChooserText(QString());
    // Focus is given only when the chooser is showing.
    if (combo_->isVisible()) combo_->setFocus(Qt::OtherFocusReason);
}

void ListMaintenancePage::activatePage() {
    // Only Add and Delete follow the chosen list here; Restore Defaults and Sort keep the state
    // they had.
    const bool named = chosenList().has_value();
    add_->setEnabled(named);
    delete_->setEnabled(named);
    setColumnWidths();
}

std::optional<std::string> ListMaintenancePage::chosenList() const {
    // Text that matches a chooser entry, in any case, resolves to the stored spelling, else to the
    // entry's own spelling, else to the typed text. A chooser entry therefore still counts as
    // chosen when the database has lost it or cannot be read. Any other text counts only when a
    // table holds it exactly, and it gives nullopt when there is no database.
    const std::string text = combo_->currentText().toStdString();
    if (text.empty()) return std::nullopt;
    std::optional<std::string> stored;
    if (knownNames_.count(Lower(text))) {
        // A chooser entry: take the stored spelling when the list still exists.
        vb::SkipFailure("lists: read the chosen list", [&] {
            if (auto db = database()) stored = ExactListDescription(*db, text);
        });
        if (stored) return stored;
        for (int i = 0; i < combo_->count(); ++i) {
            if (combo_->itemText(i).compare(combo_->currentText(), Qt::CaseInsensitive) == 0) {
                return combo_->itemText(i).toStdString();
            }
        }
        return text;
    }
    vb::SkipFailure("lists: read the chosen list", [&] {
        if (auto db = database()) stored = ExactListDescription(*db, text);
    });
    return stored;
}

void ListMaintenancePage::setButtons(bool enabled) {
    for (QPushButton* b : {add_, delete_, restore_, sort_}) b->setEnabled(enabled);
}

void ListMaintenancePage::showList() {
    model_->setChooserText(combo_->currentText());
    setColumnWidths();
}

void ListMaintenancePage::chooseList() {
    // A pick enables all four buttons whenever it names a list, even one without rows; typed text
    // also needs rows.
    setButtons(chosenList().has_value());
    showList();
}

void ListMaintenancePage::chooserTyped() {
    // Typed text enables the buttons only for a list that has at least one row in [Value]. The
    // grid follows the text at every keystroke, with Like matching for text that is not an exact
    // list name.
    bool enabled = false;
    if (auto list = chosenList()) {
        try {
            if (auto db = database()) enabled = ListRowCount(*db, *list) > 0;
        } catch (const std::exception&) {
            enabled = false;
        }
    }
    setButtons(enabled);
    showList();
}

void ListMaintenancePage::addItem() {
    sys::BusyScope busy;
    const std::optional<std::string> list = chosenList();
    auto db = database();
    if (!list || !db) return;
    AddedListItem added{.sort = std::nullopt, .refused = AddedListItem::Refusal::None};
    try {
        std::optional<std::string> fallback;
        // The fallback name is the one remembered when the chooser was filled, for a list whose
        // tables yield no name now.
        if (auto it = knownNames_.find(Lower(*list)); it != knownNames_.end()) {
            fallback = it->second;
        }
        added = AddListItem(*db, *list, fallback);
    } catch (const std::exception& e) {
        added.sort.reset();
        Tell(FailureMessage(kFailedAdd, e));
    }
    // Nothing added is told with its reason, so that the click is never lost without a word.
    if (added.refused == AddedListItem::Refusal::SortFull)
        Tell(std::string(kFailedAdd) + ": " + kSortOrderFull);
    if (added.refused == AddedListItem::Refusal::NoName)
        Tell(std::string(kFailedAdd) + ": " + kListNameUnknown);
    showList();
    // After the re-read, the cell of the row whose Sort equals the new one is made current; when
    // several rows match, the last one stays current. The -1e9 default keeps a Null Sort from ever
    // matching, since every stored Sort lies within the 16-bit range.
    const int sort = added.sort.value_or(0);
    if (!added.sort) return;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const ListRow* row = model_->rowAt(r);
        if (row && row->sort.toDoubleOr(-1e9) == sort) {
            const QModelIndex cell = model_->index(r, 2);
            grid_->scrollTo(cell);
            grid_->setCurrentIndex(cell);
        }
    }
}

void ListMaintenancePage::deleteItem() {
    sys::BusyScope busy;
    // A cell edit in progress is saved first.
    if (grid_->currentIndex().isValid()) {
        grid_->setFocus(Qt::OtherFocusReason);
        grid_->closePersistentEditor(grid_->currentIndex());
    }
    // The row is taken before the question is asked. With no current row the question is still
    // asked, and Yes then deletes nothing.
    const ListRow* current = model_->rowAt(grid_->currentIndex().row());
    const bool hasRow = current != nullptr;
    const int64_t key = hasRow ? current->key : 0;
    const sys::Answer answer =
        sys::MsgBox(kConfirmDelete, sys::Buttons::YesNo, sys::Icon::Question, kConfirmTitle, 1);
    // The chosen list is checked again after the answer, so text that no longer names a list
    // deletes nothing.
    if (answer == sys::Answer::Yes && hasRow && chosenList()) {
        try {
            if (auto db = database()) DeleteListRow(*db, key);
        } catch (const std::exception& e) {
            Tell(FailureMessage(kFailedDelete, e));
        }
    }
    showList();
}

void ListMaintenancePage::restoreDefaults() {
    sys::BusyScope busy;
    const sys::Answer answer =
        sys::MsgBox(kConfirmRestore, sys::Buttons::YesNo, sys::Icon::Question, kConfirmTitle, 1);
    if (answer == sys::Answer::Yes) {
        // A failed restore was rolled back inside RestoreListDefaults, and only the message is
        // left to show.
        if (const std::optional<std::string> list = chosenList()) {
            try {
                if (auto db = database()) RestoreListDefaults(*db, *list);
            } catch (const std::exception& e) {
                Tell(FailureMessage(kFailedRestore, e));
            }
        }
    }
    showList();
}

void ListMaintenancePage::sortList() {
    // Sorting is a plain re-read: the query orders by Sort, then rowid, so edited Sort values take
    // effect.
    showList();
}

}  // namespace kv::shell
