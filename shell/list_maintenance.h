#pragma once
// The Lists page of the project window: the drop-down lists of the custom database (table
// Value, one list per Description, factory copy in ValueDefault), a chooser, a grid whose edits
// are written at once, and Add Item, Delete Item, Restore Defaults and Sort.
//
// Every text from the chooser or a grid cell reaches SQL as a bound parameter. A chooser text
// that names an existing list (compared without case) shows exactly that list and enables the
// buttons; any other text is a Like pattern whose matching rows are shown with the buttons off.
// Delete Item removes exactly the selected row. A change the custom database refuses is told to
// the user, and the grid shows what is stored.
#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace kv::db {
class Database;
}

namespace kv::shell {

// --- operations on a custom database (no window) ---

struct ListRow {
    int64_t key = 0;  // the row's identity in table Value
    vb::Variant name, sort, value;
};

// Distinct non-Null descriptions of table Value, in the database's grouping order.
std::vector<std::string> ListDescriptions(db::Database& db);
// The stored description equal to text (case ignored) in Value or ValueDefault; nullopt when
// no list has it.
std::optional<std::string> ExactListDescription(db::Database& db, const std::string& text);
// Rows shown for a chooser text, ordered by Sort: the exact list when text names one, else the
// rows whose Description is Like text. An empty text shows nothing.
std::vector<ListRow> ListRowsFor(db::Database& db, const std::string& text);
// Number of rows of the exact list.
int64_t ListRowCount(db::Database& db, const std::string& description);
// The Name of a list: from its rows, else from its factory rows, else fallback.
std::optional<std::string> ListName(db::Database& db, const std::string& description,
                                    const std::optional<std::string>& fallback = std::nullopt);
// What Add Item did: the new row's Sort, or why no row was added.
struct AddedListItem {
    enum class Refusal { None, NoName, SortFull };
    std::optional<int> sort;
    Refusal refused = Refusal::None;
};
// Appends a row with Sort = highest Sort + 1, the list's Name and Description and an empty
// Value. Adds nothing when no name of the list is known (NoName) or when the highest Sort is
// already 32767, the largest a Sort Order holds (SortFull).
AddedListItem AddListItem(db::Database& db, const std::string& description,
                          const std::optional<std::string>& fallback = std::nullopt);
// Deletes the one row; false when there was no such row.
bool DeleteListRow(db::Database& db, int64_t key);
// Replaces every row of the list by its factory rows.
void RestoreListDefaults(db::Database& db, const std::string& description);
// Writes one cell (0 Name, 1 Sort, 2 Value). Sort takes a whole number or nothing; Name may not
// be empty. False when the value was refused.
bool WriteListCell(db::Database& db, int64_t key, int column, const QString& text);

// --- the grid's model: each edit goes to the custom database at once ---

class ListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Column 0, the list's Name: shown, never edited.
    static constexpr int kKeyColumn = 0;
    using DatabaseSource = std::function<std::shared_ptr<db::Database>()>;
    explicit ListModel(DatabaseSource source, QObject* parent = nullptr);

    // Re-reads the rows for a chooser text ("" = no rows).
    void setChooserText(const QString& text);
    QString chooserText() const { return text_; }
    void refresh();
    const ListRow* rowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    DatabaseSource source_;
    QString text_;
    std::vector<ListRow> rows_;
};

// --- the page ---

class ListMaintenancePage : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kInstructions =
        "This form is used to maintain drop down lists used in this program.  You can change, "
        "add or delete particular item.           To delete entire row, place cursor in that row "
        "and click 'Delete Item' button.  To add new row - click 'Add Item' button.  To restore "
        "default values for particular item click 'restore Defaults'";
    static constexpr const char* kConfirmDelete = "Are you sure you want to delete this item?";
    static constexpr const char* kConfirmRestore =
        "Are you sure you want to restore defaults for this item?";
    static constexpr const char* kConfirmTitle = "Confirmation";
    // A change the custom database refused; the reason follows.
    static constexpr const char* kFailedEdit = "The change could not be saved in the list";
    static constexpr const char* kFailedAdd = "The item could not be added to the list";
    static constexpr const char* kFailedDelete = "The item could not be deleted from the list";
    static constexpr const char* kFailedRestore = "The defaults of the list could not be restored";
    // A number the Sort Order cannot hold.
    static constexpr const char* kSortOrderRange =
        "The Sort Order is a whole number from -32768 to 32767.";
    // Why Add Item added nothing, after kFailedAdd.
    static constexpr const char* kSortOrderFull =
        "an item of the list already has the highest Sort Order, 32767, and a new item takes the "
        "next one. Give that item a lower Sort Order, and add again.";
    static constexpr const char* kListNameUnknown =
        "no item of the list, nor of its defaults, gives the name of the list.";

    // source: the custom database in force (default: the one start-up opened).
    explicit ListMaintenancePage(QWidget* parent = nullptr, ListModel::DatabaseSource source = {});

    QComboBox* chooser() const { return combo_; }
    QTableView* grid() const { return grid_; }
    ListModel* model() const { return model_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* sortButton() const { return sort_; }
    QLabel* instructions() const { return label_; }

    // Window Load: fills the chooser with the lists of the custom database.
    void fillChooser();
    // Entering the page: empty chooser text, no rows, column widths.
    void resetPage();
    // Window Activate: Add and Delete follow the chooser text; column widths.
    void activatePage();
    void setColumnWidths();

    // The operations (also the buttons' clicks).
    void chooseList();    // an entry was chosen
    void chooserTyped();  // the text was typed
    void addItem();
    void deleteItem();
    void restoreDefaults();
    void sortList();

  private:
    std::shared_ptr<db::Database> database() const;
    // The chosen list when the chooser text names one.
    std::optional<std::string> chosenList() const;
    void setButtons(bool enabled);
    void showList();

    ListModel::DatabaseSource source_;
    QComboBox* combo_ = nullptr;
    QTableView* grid_ = nullptr;
    ListModel* model_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* sort_ = nullptr;
    QLabel* label_ = nullptr;
    std::map<std::string, std::string> knownNames_;  // chooser entry (lower case) -> list Name
};

}  // namespace kv::shell
