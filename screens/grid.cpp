#include "screens/grid.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/form.h"
#include "screens/output_box.h"
#include "screens/text_box.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

int shiftOf(const QKeyEvent* e) {
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= 1;
    if (e->modifiers() & Qt::ControlModifier) s |= 2;
    if (e->modifiers() & Qt::AltModifier) s |= 4;
    return s;
}

QString variantText(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return QString();
    if (v.isText()) return QString::fromStdString(v.text());
    return QString::fromStdString(vb::CStr(v));
}

// A grid whose rows are typed across (the cost lists, which set this property) has Tab,
// Shift+Tab and Enter pass its locked columns by; the others move through every column, as they
// always have.
bool passesLockedColumns(const QObject& grid) {
    return grid.property("kvPassesLockedColumns").toBool();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Model

GridModel::GridModel(Grid* grid) : QAbstractTableModel(grid), grid_(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_->approxCount_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_->columns_.size();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QString text = grid_->readCell(index.row(), index.column());
        if (role == Qt::DisplayRole) grid_->widenToShow(index.column(), text);
        return text;
    }
    if (grid_->highlight_ && index.row() == grid_->currentIndex().row()) {
        if (role == Qt::BackgroundRole) return grid_->highlight_->first;
        if (role == Qt::ForegroundRole) return grid_->highlight_->second;
    }
    if (role == Qt::ToolTipRole && grid_->columns_[index.column()].names)
        return grid_->readCell(index.row(), index.column());
    if (grid_->columns_[index.column()].locked) {
        if (role == Qt::BackgroundRole) return WindowGrey();
        if (role == Qt::ToolTipRole)
            return QString(kMsgComputedColumn).arg(grid_->columns_[index.column()].caption);
    }
    return {};
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    if (grid_->holding_) {
        grid_->held_ = Grid::HeldEdit{index.row(), index.column(), value.toString()};
        return true;
    }
    return grid_->commitCell(index.row(), index.column(), value.toString()) ==
           Grid::Commit::Written;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!grid_->columns_[index.column()].locked) f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section >= 0 && section < grid_->columns_.size())
            return grid_->columns_[section].caption;
        return {};
    }
    return section + 1;
}

void GridModel::reset() {
    beginResetModel();
    endResetModel();
}

void GridModel::rowChanged(int row) {
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---------------------------------------------------------------------------------------------
// Grid

Grid::Grid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Single cells are selected for editing, so the view's own row selection never acts: a
    // header click selects its row here, for Delete.
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, &Grid::selectWholeRow);
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(verticalHeader(), &QHeaderView::customContextMenuRequested, this,
            &Grid::offerRowDelete);
}

Grid::~Grid() = default;

template <typename F>
void Grid::guarded(F&& f) const {
    try {
        f();
    } catch (...) {
        // A failing handler leaves the grid as it was.
        vb::ReportSkippedFailure("grid handler", std::current_exception());
    }
}

int Grid::addColumn(const QString& dataField, const QString& caption, bool locked) {
    QVector<GridColumn> cols = columns_;
    cols.append(GridColumn{dataField, caption, {}, locked});
    setColumns(cols);
    return columns_.size() - 1;
}

void Grid::setColumns(const QVector<GridColumn>& columns) {
    columns_ = columns;
    // A column of a text variable (an item, a material, a unit) holds names of any length: it
    // widens only as far as the view has room, so that the other columns stay in the window.
    for (GridColumn& c : columns_)
        c.names = c.names || store::IsTextVariable(c.dataField.toStdString());
    cache_.clear();
    cached_.clear();
    model_->reset();
}

const GridColumn& Grid::column(int index) const {
    static const GridColumn none;
    if (index < 0 || index >= columns_.size()) return none;
    return columns_[index];
}

QString Grid::dataField(int column) const {
    return this->column(column).dataField;
}

QStringList Grid::valueItems(int column) const {
    return this->column(column).valueItems;
}

void Grid::ClearValueItems(int column) {
    if (column >= 0 && column < columns_.size()) columns_[column].valueItems.clear();
}

void Grid::AppendValueItem(int column, const std::string& value) {
    if (column >= 0 && column < columns_.size()) {
        columns_[column].valueItems.append(QString::fromStdString(value));
    }
}

void Grid::setApproxCount(int rows) {
    approxCount_ = std::max(0, rows);
    cache_.clear();
    cached_.clear();
    model_->reset();
}

int Grid::col() const {
    const QModelIndex c = currentIndex();
    return c.isValid() ? c.column() : -1;
}

void Grid::setCol(int column) {
    if (column < 0 || column >= columns_.size()) return;
    const QModelIndex c = currentIndex();
    setCurrentIndex(model_->index(c.isValid() ? c.row() : 0, column));
}

vb::Variant Grid::bookmark() const {
    const QModelIndex c = currentIndex();
    if (!c.isValid()) return vb::Null;
    return vb::Variant(static_cast<long>(c.row() + 1));
}

void Grid::setCurrentCell(long bookmark, int column) {
    if (bookmark < 1 || bookmark > approxCount_ || column < 0 || column >= columns_.size()) return;
    setCurrentIndex(model_->index(static_cast<int>(bookmark - 1), column));
}

QString Grid::readCell(int row, int column) const {
    if (row < 0 || column < 0 || column >= columns_.size()) return {};
    if (cache_.size() <= row) {
        cache_.resize(row + 1);
        cached_.resize(row + 1);
    }
    if (cache_[row].size() != columns_.size()) {
        cache_[row] = QVector<QString>(columns_.size());
        cached_[row] = QVector<bool>(columns_.size(), false);
    }
    if (!cached_[row][column]) {
        vb::Variant value;
        if (onCellRead) guarded([&] { onCellRead(row + 1, column, value); });
        cache_[row][column] = variantText(value);
        cached_[row][column] = true;
    }
    return cache_[row][column];
}

QString Grid::cellText(long bookmark, int column) const {
    if (bookmark < 1 || bookmark > approxCount_) return {};
    return readCell(static_cast<int>(bookmark - 1), column);
}

Grid::Commit Grid::commitCell(int row, int column, const QString& text) {
    if (committing_ || row < 0 || row >= approxCount_ || column < 0 || column >= columns_.size()) {
        return Commit::Unchanged;
    }
    if (columns_[column].locked) return Commit::Unchanged;
    committing_ = true;
    const QString old = readCell(row, column);
    Commit result = Commit::Unchanged;
    if (text != old || changedInEdit_) {
        if (!changedInEdit_ && onAfterUpdate) guarded([&] { onAfterUpdate(); });
        changedInEdit_ = false;
        QString newText = text;
        bool cancel = false;
        if (onBeforeColumnUpdate) {
            guarded([&] {
                onBeforeColumnUpdate(column, vb::Variant(old.toStdString()), newText, cancel);
            });
        }
        if (!cancel) {
            if (onCellWrite) {
                guarded([&] { onCellWrite(row + 1, column, vb::Variant(newText.toStdString())); });
            }
        }
        result = cancel ? Commit::Refused : Commit::Written;
        // The cell (and the row's outputs) are read again from their source.
        if (row < cached_.size()) cached_[row].fill(false);
        model_->rowChanged(row);
    }
    committing_ = false;
    return result;
}

bool Grid::editCell(long bookmark, int column, const QString& text) {
    if (bookmark < 1 || bookmark > approxCount_ || column < 0 || column >= columns_.size()) {
        return false;
    }
    if (columns_[column].locked) return false;
    bool cancel = false;
    editorOpened(column, cancel);
    if (cancel) {
        editing_ = false;
        return false;
    }
    if (text != readCell(static_cast<int>(bookmark - 1), column)) editorTextChanged();
    const bool written =
        commitCell(static_cast<int>(bookmark - 1), column, text) == Commit::Written;
    editing_ = false;
    changedInEdit_ = false;
    return written;
}

bool Grid::deleteRow(long bookmark) {
    if (bookmark < 1 || bookmark > approxCount_) return false;
    bool cancel = false;
    if (onRowDelete) guarded([&] { onRowDelete(bookmark, cancel); });
    if (cancel) return false;
    Refresh();
    return true;
}

void Grid::selectWholeRow(int row) {
    if (row < 0 || row >= approxCount_ || columns_.isEmpty()) return;
    // The click takes the focus, as a click on a cell does: an edited field is left first.
    setFocus(Qt::MouseFocusReason);
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    // Moving the current cell commits an open editor.
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
    selectionModel()->select(
        QItemSelection(model_->index(row, 0), model_->index(row, columns_.size() - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Grid::offerRowDelete(const QPoint& at) {
    const int row = verticalHeader()->logicalIndexAt(at);
    if (row < 0 || row >= approxCount_) return;
    selectWholeRow(row);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The same question and rules as the Delete key.
    menu->addAction(kDeleteRowCaption, this, [this, row] {
        selectionModel()->clearSelection();
        deleteRow(row + 1);
    });
    menu->popup(verticalHeader()->viewport()->mapToGlobal(at));
}

void Grid::Refresh() {
    cache_.clear();
    cached_.clear();
    if (model_->rowCount() > 0 && model_->columnCount() > 0) {
        emit model_->dataChanged(model_->index(0, 0),
                                 model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
    }
    viewport()->update();
}

int Grid::widthToShow(const QString& text) const {
    // The item's text margins on both sides, the grid line and room to spare.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    return fontMetrics().horizontalAdvance(text) + margins;
}

void Grid::widenToShow(int column, const QString& text) {
    if (text.isEmpty() || column < 0 || column >= columns_.size() || isColumnHidden(column)) return;
    int need = widthToShow(text);
    if (columns_[column].names) {
        int others = 0;
        for (int c = 0; c < columns_.size(); ++c)
            if (c != column && !isColumnHidden(c)) others += columnWidth(c);
        need = std::min(need, viewport()->width() - others);
    }
    if (need <= columnWidth(column)) return;
    if (wantedWidths_.size() != columns_.size()) wantedWidths_ = QVector<int>(columns_.size(), 0);
    wantedWidths_[column] = std::max(wantedWidths_[column], need);
    // Resizing a column while the view paints would move the cells still to be painted.
    if (widening_) return;
    widening_ = true;
    QMetaObject::invokeMethod(
        this, [this] { applyWidths(); }, Qt::QueuedConnection);
}

void Grid::applyWidths() {
    widening_ = false;
    const QVector<int> wanted = std::exchange(wantedWidths_, {});
    for (int column = 0; column < wanted.size() && column < columns_.size(); ++column) {
        if (wanted[column] > columnWidth(column)) setColumnWidth(column, wanted[column]);
    }
}

vb::Variant Grid::relativeBookmark(const vb::Variant& start, long offset) const {
    vb::Variant result = vb::Null;
    long position = 0;
    if (onRelativeBookmark) {
        guarded([&] { onRelativeBookmark(start, offset, result, position); });
        return result;
    }
    long target = 0;
    if (start.isNull() || start.isEmpty()) {
        target = offset >= 0 ? 1 : approxCount_;
    } else {
        target = static_cast<long>(start.toDoubleOr(0)) + offset;
    }
    if (target < 1 || target > approxCount_) return vb::Null;
    return vb::Variant(target);
}

void Grid::moveToNextCell() {
    if (columns_.isEmpty() || approxCount_ == 0) return;
    // Commit the open editor before moving; a refused text keeps its cell.
    if (!commitOpenEdit()) return;
    QModelIndex c = currentIndex();
    if (passesLockedColumns(*this)) {
        const QModelIndex next = nextEntryCell(c, true);
        if (next.isValid()) setCurrentIndex(next);
        return;
    }
    if (!c.isValid()) {
        setCurrentIndex(model_->index(0, 0));
        return;
    }
    int column = c.column() + 1;
    int row = c.row();
    if (column >= columns_.size()) {
        const vb::Variant next = relativeBookmark(vb::Variant(static_cast<long>(row + 1)), 1);
        if (next.isNull()) return;
        row = static_cast<int>(next.toDoubleOr(row + 1)) - 1;
        column = 0;
    }
    setCurrentIndex(model_->index(row, column));
}

bool Grid::commitOpenEdit() {
    if (!editor_) return true;
    QWidget* editor = editor_;
    editor_ = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !lastEditRefused_;
}

QModelIndex Grid::nextEntryCell(const QModelIndex& from, bool forward) const {
    const int columns = static_cast<int>(columns_.size());
    if (columns == 0 || approxCount_ == 0) return {};
    int row = from.isValid() ? from.row() : 0;
    int column = from.isValid() ? from.column() : -1;
    for (int step = 0; step < columns; ++step) {
        column += forward || !from.isValid() ? 1 : -1;
        if (column >= columns) {
            // The next row is the one the row navigation gives, within the grid's rows.
            const vb::Variant next = relativeBookmark(vb::Variant(static_cast<long>(row + 1)), 1);
            if (next.isNull()) return {};
            row = static_cast<int>(next.toDoubleOr(row + 2)) - 1;
            column = 0;
        } else if (column < 0) {
            if (row == 0) return {};
            --row;
            column = columns - 1;
        }
        if (!columns_[column].locked) return model_->index(row, column);
    }
    return {};
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (!passesLockedColumns(*this) || (action != MoveNext && action != MovePrevious)) {
        return QTableView::moveCursor(action, modifiers);
    }
    return nextEntryCell(currentIndex(), action == MoveNext);
}

bool Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool typing =
        trigger == AnyKeyPressed || trigger == EditKeyPressed || trigger == DoubleClicked;
    if (!typing || !index.isValid() || !column(index.column()).locked) {
        return QTableView::edit(index, trigger, event);
    }
    tellComputedColumn(index.column());
    return true;
}

void Grid::tellComputedColumn(int column) const {
    const QString text = QString(kMsgComputedColumn).arg(this->column(column).caption);
    vb::SkipFailure("grid: tell a computed column", [&] {
        sys::MsgBox(text.toStdString(), sys::Buttons::OK, sys::Icon::None, kTitleComputedColumn);
    });
}

void Grid::editorOpened(int column, bool& cancel) {
    changedInEdit_ = false;
    if (onEditStart) guarded([&] { onEditStart(column, cancel); });
    editing_ = !cancel;
}

void Grid::editorTextChanged() {
    if (changedInEdit_) return;
    changedInEdit_ = true;
    if (onAfterUpdate) guarded([&] { onAfterUpdate(); });
}

bool Grid::raiseKeyDown(int keyCode, int shift) {
    int code = keyCode;
    if (onKeyDown) guarded([&] { onKeyDown(code, shift); });
    return code == 0;
}

void Grid::commitData(QWidget* editor) {
    // A text written now could bring a message over the live editor; when the message goes, the
    // focus returns to that editor, which is then destroyed, and lands on another control or
    // window. Held, the text is written once the grid has taken the focus from its editor.
    writeHeldEdit();
    holding_ = true;
    QTableView::commitData(editor);
    holding_ = false;
    // Should the view close no editor after this, the text is still written.
    if (held_) QTimer::singleShot(0, this, [this] { writeHeldEdit(); });
}

bool Grid::writeHeldEdit() {
    if (!held_) return false;
    const HeldEdit edit = *std::exchange(held_, std::nullopt);
    return commitCell(edit.row, edit.column, edit.text) == Commit::Refused;
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor_ == editor) editor_ = nullptr;
    editing_ = false;
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    lastEditRefused_ = writeHeldEdit();
    changedInEdit_ = false;
    // A refused text keeps its cell current, for the user to type again; otherwise the view
    // moves on as the editor asked (Tab to the next cell).
    if (!lastEditRefused_) QTableView::closeEditor(nullptr, hint);
}

void Grid::keyPressEvent(QKeyEvent* event) {
    // A character typed on a computed cell would otherwise search the column and move the
    // current cell elsewhere, the figure typed lost without a word.
    const QModelIndex current = currentIndex();
    const bool modified =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (current.isValid() && column(current.column()).locked && !modified &&
        !event->text().isEmpty() && event->text().at(0).isPrint()) {
        tellComputedColumn(current.column());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        // Delete removes the row when whole rows are selected.
        const QModelIndexList rows =
            selectionModel() ? selectionModel()->selectedRows() : QModelIndexList{};
        if (!rows.isEmpty()) {
            selectionModel()->clearSelection();
            deleteRow(rows.first().row() + 1);
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the grid itself after the window's key preview, so it sees keys first: the
    // window still previews every key except Enter, which belongs to the grid.
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = keyCodeOf(ke);
        if (code == 13) {
            raiseKeyDown(code, shiftOf(ke));
            return true;
        }
        if (code != 112 && raiseKeyDown(code, shiftOf(ke))) return true;
    }
    return QTableView::eventFilter(watched, event);
}

void Grid::showEvent(QShowEvent* event) {
    // Filters installed last run first: take the keys ahead of the window's preview.
    removeEventFilter(this);
    installEventFilter(this);
    QTableView::showEvent(event);
}

void Grid::focusInEvent(QFocusEvent* event) {
    const auto reason = event->reason();
    QTableView::focusInEvent(event);
    if (editing_) return;
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (onFocus) guarded([&] { onFocus(); });
}

void Grid::setCurrentRowHighlight(const QColor& background, const QColor& text) {
    highlight_ = std::pair{background, text};
    // The current cell is also the selected one: it shows the same colours.
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, background);
    pal.setColor(QPalette::HighlightedText, text);
    setPalette(pal);
    viewport()->update();
}

void HighlightCurrentRow(Grid& grid) {
    grid.setCurrentRowHighlight(QColor(255, 0, 0), QColor(255, 255, 255));
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (highlight_ && current.row() != previous.row()) viewport()->update();
    const vb::Variant last =
        previous.isValid() ? vb::Variant(static_cast<long>(previous.row() + 1)) : vb::Null;
    const int lastColumn = previous.isValid() ? previous.column() : -1;
    if (onCellMove) guarded([&] { onCellMove(last, lastColumn); });
    if (current.isValid() && (!previous.isValid() || current.column() != previous.column())) {
        if (onColumnEnter) guarded([&] { onColumnEnter(); });
    }
}

// ---------------------------------------------------------------------------------------------
// Delegate

GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    bool cancel = false;
    grid_->editorOpened(index.column(), cancel);
    if (cancel) return nullptr;
    const QStringList items = grid_->valueItems(index.column());
    if (!items.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        HoldWholeText(combo->lineEdit());
        combo->addItems(items);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Completion only where the typed letters match the list's own case: a case-blind one
        // keeps what was typed ("t" -> "tandem"), which the letter rules and lookups then miss.
        combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
        connect(combo, &QComboBox::currentTextChanged, grid_,
                [g = grid_] { g->editorTextChanged(); });
        // A word chosen from the list is written, with the cell's checks, as it is chosen, so
        // that what the row computes from it follows at once; the cell stays current.
        connect(combo, &QComboBox::activated, grid_, [g = grid_, combo] {
            if (g->editor_ == combo) g->commitOpenEdit();
        });
        // The list as wide as its longest entry, however narrow the column.
        int widest = 0;
        for (const QString& item : items)
            widest = std::max(widest, combo->view()->fontMetrics().horizontalAdvance(item));
        const int scrollBar = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        combo->view()->setMinimumWidth(widest + scrollBar + 2 * combo->view()->frameWidth() + 16);
        grid_->editor_ = combo;
        return combo;
    }
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!edit) edit = new QLineEdit(parent);
    HoldWholeText(edit);
    connect(edit, &QLineEdit::textEdited, grid_, [g = grid_] { g->editorTextChanged(); });
    grid_->editor_ = edit;
    return edit;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker block(combo);
        combo->setCurrentText(text);
        // Selected, so that the key that opened the editor replaces the text, as in a line edit.
        if (QLineEdit* line = combo->lineEdit()) line->selectAll();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = keyCodeOf(ke);
        // The window previews the keys of an open cell editor too (F1 presses its help button).
        if (code != 13) {
            if (Form* form = formOf(grid_)) {
                vb::SkipFailure("grid: window key preview",
                                [&] { form->formKeyDown(code, grid_); });
            }
        }
        if (code == 13) {
            // Enter belongs to the grid's KeyDown (which moves on to the next cell).
            grid_->raiseKeyDown(code, shiftOf(ke));
            return true;
        }
        // Esc on a window that closes on it closes it as its close box does, which stores the
        // open cell first; the editor's own Esc would undo the cell and keep the window open.
        if (code == kKeyEscape) {
            QPointer<Form> form = formOf(grid_);
            if (form && form->closesOnEscape()) {
                form->queue([form] {
                    if (form) form->closeAsCloseBox();
                });
                return true;
            }
        }
        if (code != 112 && code != 9 && grid_->raiseKeyDown(code, shiftOf(ke))) return true;
        // An Alt chord no button took types nothing into the cell either.
        if (IsAltChordText(ke)) return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

}  // namespace kv::screens
