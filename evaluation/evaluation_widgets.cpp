#include "evaluation/evaluation_widgets.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/grid.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/output_box.h"
#include "screens/screen_form.h"
#include "screens/window_registry.h"
#include "store/globals.h"

namespace kv::evaluation {

void LayOutGridColumns(screens::Grid& grid, const QVector<int>& widthsTwips, int rows) {
    QHeaderView* header = grid.horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    const QFontMetrics fm = header->fontMetrics();
    constexpr int kPadding = 14;
    int width = grid.verticalHeader()->sizeHint().width() + 2 * grid.frameWidth();
    int headerHeight = fm.height() + kPadding;
    // Room for the widest number the formats show.
    const int numberWidth = grid.fontMetrics().horizontalAdvance(QStringLiteral("00,000.00")) + 8;
    for (int i = 0; i < widthsTwips.size() && i < grid.columnCount(); ++i) {
        const QString caption = grid.column(i).caption.trimmed();
        int w = std::max(screens::Form::twipsToPixels(widthsTwips[i]), numberWidth);
        for (const QString& word : caption.split(' ', Qt::SkipEmptyParts))
            w = std::max(w, fm.horizontalAdvance(word) + kPadding);
        grid.setColumnWidth(i, w);
        width += w;
        const QRect text = fm.boundingRect(QRect(0, 0, w - kPadding, 1000),
                                           Qt::AlignCenter | Qt::TextWordWrap, caption);
        headerHeight = std::max(headerHeight, text.height() + kPadding / 2);
    }
    // The heading may wrap onto one line more than measured here.
    headerHeight += fm.height();
    header->setMinimumHeight(headerHeight);
    headerHeight = std::max(headerHeight, header->sizeHint().height());
    QHeaderView* side = grid.verticalHeader();
    const int rowHeight =
        std::max(side->defaultSectionSize(), side->count() > 0 ? side->sectionSize(0) : 0);
    grid.setMinimumSize(width, headerHeight + rows * rowHeight + 2 * grid.frameWidth() + 4);
}

GridCell SelectedCell(const screens::Grid& grid) {
    const vb::Variant bookmark = grid.bookmark();
    return {.row = bookmark.isNull() ? 1 : static_cast<int>(bookmark.toDoubleOr(1)),
            .column = grid.col() < 0 ? 0 : grid.col()};
}

namespace {

// Whether name is one of the screen's computed grid columns: an output grid row of its Field
// rows in the program database.
bool ComputedGridColumn(const screens::ScreenForm& form, const QString& name) {
    if (name.isEmpty()) return false;
    const vb::Variant count = store::ProgramDatabase->Scalar(
        "SELECT count(*) FROM Field WHERE Screen = ? AND Name = ? AND Class = 'C' AND Type = 'O'",
        {vb::Variant(form.screenName().toStdString()), vb::Variant(name.toStdString())});
    return count.toDoubleOr(0) > 0;
}

}  // namespace

bool ServeGridHelp(screens::ScreenForm& form, screens::Grid& grid, const QStringList& inputs) {
    // The grid is in use when it is the screen's current field (the name in SolveForField may
    // be an older one: a click on the cell already current changes nothing) or when
    // SolveForField names one of its columns.
    int index = screens::FormFieldIndex(form);
    if (index < 0) index = screens::CurrentFieldIndex;
    const QString field = form.solveForField();
    bool onGrid = form.control(index) == &grid || field == grid.objectName();
    for (int c = 0; c < grid.columnCount() && !onGrid; ++c) onGrid = grid.dataField(c) == field;
    if (!onGrid) return false;
    const int column = grid.col();
    const QString served = column >= 0 ? grid.dataField(column) : QString();
    // A separating or message column has no cell to serve: no internal name is shown. A
    // computed column's cell shows its value read-only, as every grid's does.
    if (!inputs.contains(served) && !ComputedGridColumn(form, served)) {
        sys::MsgBox(screens::kMsgSelectFieldFirst, sys::Buttons::OK, sys::Icon::None,
                    screens::kTitleHelp);
        return true;
    }
    // The cell the cursor is in, also after the window came back with the grid in use.
    form.setSolveForField(served);
    const GridCell cell = SelectedCell(grid);
    screens::ShowGridScreenHelp(form, cell.row, cell.column);
    return true;
}

std::string CallerCaption(const QString& callerName, const screens::Form& self) {
    const screens::Form* caller =
        callerName.isEmpty() ? nullptr : screens::WindowRegistry::instance().find(callerName);
    return (caller ? caller : &self)->windowTitle().toStdString();
}

}  // namespace kv::evaluation
