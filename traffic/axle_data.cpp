#include "traffic/axle_data.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "calc/axle_types.h"
#include "calc/dispatch.h"
#include "platform/sys/environment.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/output_box.h"
#include "screens/value_lists.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "traffic/traffic_texts.h"

namespace kv::traffic {

namespace {

const QStringList kColumns = {"AxleType", "AxleWeight", "NumOfAxles", "RE18", "FE18"};
const QStringList kCaptions = {"Axle Type", "Axle Weight", "Number", "Rigid ESALs",
                               "Flexible ESALs"};
constexpr int kColumnTwips = 1340;
constexpr int kAxleTypeColumn = 0;

void ShowTotal(QLineEdit* box, const char* name) {
    if (box)
        box->setText(QString::fromStdString(store::GetProjectValueText(name, vb::Null, vb::Null)));
}

}  // namespace

AxleDataScreen::AxleDataScreen() : EsalScreen(kAxleDataName, kAxleDataCaption) {
    setFormSizeTwips(9615, 6105);

    QGroupBox* estimated = addEstimatedFrame(false);

    grid_ = new screens::Grid(this);
    addControl(grid_, "Grid");
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    auto* loadUnits = addUnitLabel("AxleWeight", new QLabel("kips", this));
    loadUnits->setAlignment(Qt::AlignCenter);

    QLineEdit* rigid = addBox({.variable = "RIGE18", .kind = screens::BoxKind::Output});
    QLineEdit* flexible = addBox({.variable = "FLEXE18", .kind = screens::BoxKind::Output});

    QPushButton* help = addFieldHelpButton();
    auto* ok = addCommand("cmdClose", "&OK", [this] { okClicked(); });

    // Never shown: the Dim2 of grid screens (empty here), the status display and the grid's
    // spare list.
    addDim2();
    addStatusLabel("SolveFor")->hide();
    auto* gridList = new QComboBox(this);
    gridList->hide();
    addControl(gridList, "GridList");

    // The units of the load column stand over it; the totals under the two ESAL columns.
    const int columnWidth = twipsToPixels(kColumnTwips);
    loadUnits->setFixedWidth(columnWidth);
    unitsIndent_ = new QSpacerItem(columnWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    auto* unitsRow = new QHBoxLayout;
    unitsRow->setSpacing(0);
    unitsRow->addSpacerItem(unitsIndent_);
    unitsRow->addWidget(loadUnits);
    unitsRow->addStretch(1);
    auto* totalsCaption = new QLabel("Totals", this);
    totalsCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalsIndent_ = new QSpacerItem(3 * columnWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    totalsCaption->setFixedWidth(totalsCaption->sizeHint().width() + 8);
    totalsCaption_ = totalsCaption;
    auto* totals = new QHBoxLayout;
    totals->setSpacing(0);
    totals->addSpacerItem(totalsIndent_);
    totals->addWidget(totalsCaption);
    totals->addWidget(rigid);
    totals->addWidget(flexible);
    totals->addStretch(1);
    // A total of billions is wider than its column: the box widens rather than cut it.
    for (QLineEdit* e : {rigid, flexible}) {
        e->setFixedWidth(columnWidth);
        screens::KeepTextWhole(e);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(estimated);
    layout->addLayout(unitsRow);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    ChainTabOrder({grid_, ok, help});
    // The units and totals follow the columns as the grid widens them.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { placeUnitsAndTotals(); });

    bindGrid();
}

void AxleDataScreen::bindGrid() {
    screens::GridBindingOptions options;
    options.exemptColumn = 0;
    options.recalcAfterWrite = false;
    screens::BindGridEvents(*this, *grid_, options);
    auto validate = grid_->onBeforeColumnUpdate;
    grid_->onBeforeColumnUpdate = [validate](int column, const vb::Variant& old, QString& text,
                                             bool& cancel) {
        text = QString::fromStdString(calc::CompleteAxleType(text.toStdString()));
        // A type that is none of the list's would count as no axle: refused, the old one kept.
        if (column == kAxleTypeColumn && screens::RefuseAxleType(text)) {
            cancel = true;
            return;
        }
        validate(column, old, text, cancel);
    };
    auto write = grid_->onCellWrite;
    grid_->onCellWrite = [this, write](long row, int column, const vb::Variant& value) {
        write(row, column, value);
        vb::SkipFailure("axle data: size the columns", [&] { layOutColumns(); });
        keepTotalsWithoutInputs([&] {
            if (!writeGridTotals()) return;
            recalculateOrTell(
                [&] { screens::RecalcOutputFields(*this, "", static_cast<int16_t>(row)); });
        });
    };
    auto remove = grid_->onRowDelete;
    grid_->onRowDelete = [this, remove](long row, bool& cancel) {
        sys::BusyScope busy;
        remove(row, cancel);
        if (!cancel) keepTotalsWithoutInputs([&] { writeGridTotals(); });
    };
    auto keyDown = grid_->onKeyDown;
    grid_->onKeyDown = [this, keyDown](int& keyCode, int shift) {
        setSolveForField(grid_->dataField(grid_->col()));
        keyDown(keyCode, shift);
    };
}

bool AxleDataScreen::writeGridTotals() {
    if (!recalculateOrTell([] {
            calc::CalcVariable("RIGE18", vb::Variant("TrRE18T"));
            calc::CalcVariable("FLEXE18", vb::Variant("TrFE18T"));
        })) {
        return false;
    }
    ShowTotal(box("RIGE18"), "RIGE18");
    ShowTotal(box("FLEXE18"), "FLEXE18");
    return true;
}

AxleDataScreen::EsalInputs AxleDataScreen::esalInputs() const {
    bool filled = false;
    // Unreadable rows count as none: the totals keep their values.
    vb::SkipFailure("axle data: look for axle groups", [&] {
        const vb::Variant n = store::ProjectDatabase->Scalar(
            "SELECT count(*) FROM Project WHERE Name IN (?, ?, ?) AND Dim2 IS NULL AND "
            "(RValue IS NOT NULL OR (SValue IS NOT NULL AND SValue <> ''))",
            {vb::Variant("AxleType"), vb::Variant("AxleWeight"), vb::Variant("NumOfAxles")});
        filled = n.toDoubleOr(0) > 0;
    });
    return {.rigid = filled, .flexible = filled};
}

void AxleDataScreen::formLoad() {
    sizeToContents();
    grid_->setApproxCount(kAxleRows);
    QVector<screens::GridColumn> columns;
    for (int i = 0; i < kColumns.size(); ++i) {
        screens::GridColumn c;
        c.dataField = kColumns[i];
        c.caption = kCaptions[i];
        c.locked = i >= 3;
        columns.append(c);
    }
    grid_->setColumns(columns);
    vb::SkipFailure("axle data: list the axle types",
                    [&] { screens::FillGridValueListProgram(*this, 0, "AxleType"); });
    vb::SkipFailure("axle data: show the period", [&] { showPeriod(); });
}

void AxleDataScreen::formActivate() {
    vb::SkipFailure("axle data: show the fields", [&] { screens::LoadScreenFields(*this); });
    layOutColumns();
    // The rows' ESAL follow a design life changed elsewhere; rows left as they were give no
    // totals to show.
    if (recalculateOrTell([&] { screens::RecalcGridScreenOutputs(*this); })) previewTotals();
    grid_->Refresh();
    screens::FindControlIndex("Grid", *this);
}

void AxleDataScreen::layOutColumns() {
    // A column takes the width of its widest cell, so that a count of billions shows whole
    // instead of wrapping over two lines cut short; the grid widens it further as cells show.
    const int columnWidth = twipsToPixels(kColumnTwips);
    for (int i = 0; i < kColumns.size(); ++i) {
        int width = columnWidth;
        for (int row = 1; row <= grid_->approxCount(); ++row)
            width = std::max(width, grid_->widthToShow(grid_->cellText(row, i)));
        grid_->setColumnWidth(i, width);
    }
    placeUnitsAndTotals();
}

void AxleDataScreen::placeUnitsAndTotals() {
    const int left = grid_->frameWidth() + grid_->verticalHeader()->sizeHint().width();
    const int firstThree = grid_->columnWidth(0) + grid_->columnWidth(1) + grid_->columnWidth(2);
    unitsIndent_->changeSize(left + grid_->columnWidth(0), 0, QSizePolicy::Fixed,
                             QSizePolicy::Minimum);
    totalsIndent_->changeSize(std::max(0, left + firstThree - totalsCaption_->width()), 0,
                              QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Each total as wide as its column, or wider when its figure needs it.
    for (const auto& [name, column] : {std::pair{"RIGE18", 3}, std::pair{"FLEXE18", 4}}) {
        if (QLineEdit* total = box(name)) {
            total->setFixedWidth(std::max(grid_->columnWidth(column),
                                          screens::BoxWidthForText(*total, total->text())));
        }
    }
    if (QLayout* l = layout()) l->invalidate();
}

void AxleDataScreen::controlChanged(QWidget* control) {
    EsalScreen::controlChanged(control);
    if (control && control->objectName() == "TrPer")
        vb::SkipFailure("axle data: show the period", [&] { showPeriod(); });
}

void AxleDataScreen::controlGotFocus(QWidget* control) {
    // The boxes of this screen only display: a click does not make one the current field.
    if (isFieldControl(control)) screens::OnFieldGotFocus(*this, control);
}

void AxleDataScreen::controlLostFocus(QWidget* control) {
    if (control && control->objectName() == "TrPer") return;  // a word, not a number
    EsalScreen::controlLostFocus(control);
}

void AxleDataScreen::helpClicked() {
    // F1 in the grid, its cell editor included, helps with the current cell, whatever box the
    // totals' refresh named last.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == grid_ || grid_->isAncestorOf(focus)) && grid_->col() >= 0)
        setSolveForField(grid_->dataField(grid_->col()));
    if (!screens::RequireSelectedField(*this)) return;
    // A box of the screen (a traffic input it shows) is a single field, not a cell of the grid.
    if (QLineEdit* shown = box(solveForField())) {
        screens::ShowFieldHelpFor(*this, shown);
        return;
    }
    const vb::Variant bookmark = grid_->bookmark();
    const int row = bookmark.isNull() ? 1 : static_cast<int>(bookmark.toDoubleOr(1));
    const int column = grid_->col() < 0 ? 0 : grid_->col();
    screens::ShowGridScreenHelp(*this, row, column);
}

}  // namespace kv::traffic
