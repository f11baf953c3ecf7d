#pragma once
// The data grid of the grid screens: an unbound table whose cells the screen supplies one by
// one. The grid keeps no values of its own beyond a cache of the rows it has read (dropped by
// Refresh); it asks for each cell through its events and hands every edit back the same way.
//
// Rows are numbered from 1 and the row number is the row's bookmark. Columns count from 0; each
// has a data field (the variable it shows), a caption and an optional drop-down value list.
//
// A column widens whenever a cell shows a text wider than it, so that no figure is ever cut (a
// column of names only as far as the view has room); it never narrows by itself.
//
// Order of the events of an edit: EditStart when a cell is taken up for editing; AfterUpdate
// once, as soon as the user has changed the cell's text; on commit, once the cell's editor has
// closed, BeforeColumnUpdate (may cancel: the cell then shows its old value again and stays
// current), then CellWrite. Moving the current cell raises CellMove, and ColumnEnter when the
// column changed. Every handler runs guarded: an exception never leaves the grid.
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>
#include <functional>
#include <optional>
#include <utility>

#include "platform/vb/variant.h"
#include "screens/screen_grid.h"

namespace kv::screens {

// The row header's context menu entry.
inline constexpr const char* kDeleteRowCaption = "Delete row";
// What typing into a computed (locked) column is told, %1 being the column's heading; also the
// tooltip of its cells.
inline constexpr const char* kMsgComputedColumn =
    "%1 is computed by the program and cannot be typed in.";
inline constexpr const char* kTitleComputedColumn = "Value";

struct GridColumn {
    QString dataField;       // the variable shown in the column
    QString caption;         // the heading
    QStringList valueItems;  // drop-down list; empty = a plain text cell
    bool locked = false;     // an output column: shown, never edited
    // A column of names (a layer material): it widens only into the room the grid's view has
    // beside the other columns, so that their headings stay in sight; a longer name shows cut,
    // whole in its tooltip.
    bool names = false;
};

class Grid;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridModel(Grid* grid);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void reset();
    void rowChanged(int row);

  private:
    Grid* grid_;
};

class Grid : public QTableView, public ScreenGrid {
    Q_OBJECT
  public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // --- columns ---
    int addColumn(const QString& dataField, const QString& caption, bool locked = false);
    void setColumns(const QVector<GridColumn>& columns);
    int columnCount() const { return columns_.size(); }
    const GridColumn& column(int index) const;
    // The data field of a column ("" for an index outside the grid).
    QString dataField(int column) const;
    QStringList valueItems(int column) const;
    void ClearValueItems(int column) override;
    void AppendValueItem(int column, const std::string& value) override;

    // --- rows and the current cell ---
    int approxCount() const { return approxCount_; }
    void setApproxCount(int rows);
    // Current column (-1 when none) and the bookmark of the current row (Null when none).
    int col() const;
    void setCol(int column);
    vb::Variant bookmark() const;
    // Makes (bookmark, column) the current cell.
    void setCurrentCell(long bookmark, int column);

    // Draws the current row, the current cell included, in the two colours; none by default.
    void setCurrentRowHighlight(const QColor& background, const QColor& text);

    // --- cells ---
    // The text the grid shows (read through CellRead when not cached).
    QString cellText(long bookmark, int column) const;
    // An edit of one cell as the user makes it (change, check, write); true when written.
    bool editCell(long bookmark, int column, const QString& text);
    // Asks to delete a row (RowDelete); true when the handler did not cancel.
    bool deleteRow(long bookmark);
    // Selects a whole row (0-based), as a click on its header does; the Delete key then asks to
    // delete it. A row outside the grid selects nothing.
    void selectWholeRow(int row);
    // A right click on a row's header offers kDeleteRowCaption for that row.
    void offerRowDelete(const QPoint& at);
    // Drops the cached rows and repaints; every visible cell is asked again.
    void Refresh() override;
    // The width a column needs to show `text` whole, on one line, with the cell's margins.
    int widthToShow(const QString& text) const;
    // Moves to the next cell that takes an entry (the next column, then the first column of the
    // next row; locked columns are passed by), committing an open edit first. Runs at once.
    void moveToNextCell();
    // Writes an open editor's text through the cell's checks and closes it (ScreenGrid).
    bool commitOpenEdit() override;
    // Opens the cell's editor, as the view does.
    using QTableView::edit;
    // The cell after (forward) or before `from` in reading order that takes an entry: locked
    // columns are passed by. Invalid past the first or last row; the first such cell of the grid
    // for an invalid `from`.
    QModelIndex nextEntryCell(const QModelIndex& from, bool forward) const;
    // The bookmark `offset` rows from `start` (Null start: from the beginning, or from the end
    // for a negative offset), as the RelativeBookmark handler answers; Null when there is none.
    vb::Variant relativeBookmark(const vb::Variant& start, long offset) const;

    // --- events (the screen binds them) ---
    std::function<void()> onFocus;
    std::function<void(long bookmark, int column, vb::Variant& value)> onCellRead;
    std::function<void(long bookmark, int column, const vb::Variant& value)> onCellWrite;
    std::function<void(long bookmark, bool& cancel)> onRowDelete;
    std::function<void(const vb::Variant& start, long offset, vb::Variant& newBookmark,
                       long& approxPosition)>
        onRelativeBookmark;
    std::function<void(int column, const vb::Variant& oldValue, QString& text, bool& cancel)>
        onBeforeColumnUpdate;
    std::function<void()> onAfterUpdate;
    std::function<void(int column, bool& cancel)> onEditStart;
    std::function<void(const vb::Variant& lastBookmark, int lastColumn)> onCellMove;
    std::function<void()> onColumnEnter;
    // Key code as the screens receive it (13 Enter, 115 F4 ...); setting it to 0 swallows the key.
    std::function<void(int& keyCode, int shift)> onKeyDown;

    // Called by the editor while an edit is open.
    void editorOpened(int column, bool& cancel);
    void editorTextChanged();
    bool isEditing() const { return editing_; }
    // Raises KeyDown; true when the key was swallowed (the key code came back 0).
    bool raiseKeyDown(int keyCode, int shift);

  protected:
    // Tab and Shift+Tab move as nextEntryCell does, so that a value typed after Tab never lands in
    // a locked column, where it would be lost, nor shifts into the next row's cells.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // A key typed, F2 or a double click on a computed cell opens no editor and searches nothing:
    // the user is told that the column is computed, and the cell stays current.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // An open editor's text is held here and written once the editor is closed.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    friend class GridModel;
    friend class GridDelegate;
    // The text of a closing editor, written by writeHeldEdit.
    struct HeldEdit {
        int row = 0;
        int column = 0;
        QString text;
    };
    enum class Commit { Unchanged, Written, Refused };
    QString readCell(int row, int column) const;
    Commit commitCell(int row, int column, const QString& text);
    // Writes the held text, if any; true when BeforeColumnUpdate refused it.
    bool writeHeldEdit();
    // Tells the user that the column is computed and takes no typing.
    void tellComputedColumn(int column) const;
    // A text being shown in a column that is too narrow for it widens the column once the
    // current paint is over.
    void widenToShow(int column, const QString& text);
    void applyWidths();
    template <typename F>
    void guarded(F&& f) const;

    QVector<GridColumn> columns_;
    int approxCount_ = 0;
    GridModel* model_;
    mutable QVector<QVector<QString>> cache_;  // [row][column]
    mutable QVector<QVector<bool>> cached_;
    bool editing_ = false;
    bool changedInEdit_ = false;
    bool committing_ = false;
    bool holding_ = false;  // an editor's text is being taken: setData holds it
    std::optional<HeldEdit> held_;
    bool lastEditRefused_ = false;                        // the last editor's text was refused
    QPointer<QWidget> editor_;                            // the open editor, if any
    std::optional<std::pair<QColor, QColor>> highlight_;  // background, text
    QVector<int> wantedWidths_;                           // per column; 0 = as it is
    bool widening_ = false;                               // applyWidths is queued
};

// The red-and-white highlight of the current cell and row that the layer and cost grids show.
void HighlightCurrentRow(Grid& grid);

// The delegate that edits grid cells: a text box, or a drop-down list for a column with a value
// list.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit GridDelegate(Grid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

  private:
    Grid* grid_;
};

}  // namespace kv::screens
