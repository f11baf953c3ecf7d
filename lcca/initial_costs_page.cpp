/*
 * Builds the initial-costs page of the wizard: the pavement description, a five-column grid of
 * cost items and the locked total, with buttons to the previous page, the next page and close. A
 * typed cell is checked first by RefuseCostCell and then by the grid binding's own check. A
 * written cell goes through writeCostCell, with the quantity in column 1, and the page is
 * refreshed afterwards. Deleting a row also deletes the same row of the pavement page's layers and
 * recomputes the totals. Going back copies each item name into the pavement page's LayerType.
 */
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lcca/cost_lists.h"
#include "lcca/cost_pages.h"
#include "lcca/lcca_texts.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/project_store.h"

namespace kv::lcca {

using vb::Variant;

namespace {

// The alternative the wizard works on: that of the pavement page when it is open.
int WizardAlternative() {
    // Falls back to the project window's choice when the pavement page is not open or is not a
    // CostPage.
    if (auto* first =
            qobject_cast<CostPage*>(screens::WindowRegistry::instance().find(kPavementPageName)))
        return first->alternative();
    return CostPage::ProjectWindowAlternative();
}

}  // namespace

InitialCostsPage::InitialCostsPage() : CostPage(kInitialPageName, kInitialCaption) {
    setFormSizeTwips(9330, 4500);
    // The description typed on the pavement page, shown here.
    QLineEdit* desc = addBox({.variable = "PavDesc", .kind = screens::BoxKind::Locked});
    desc->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* frame = new QGroupBox(this);
    addControl(frame, "Frame1");
    grid_ = new screens::Grid(frame);
    addControl(grid_, "Grid");
    QLineEdit* total = addBox({.variable = "ItemTotal2", .kind = screens::BoxKind::Locked});
    QPushButton* previous = addCommand("PrevPage", kPreviousButton, [this] { previousPage(); });
    QPushButton* next = addCommand("NextPage", kNextButton, [] { showWindow(kRehabPageName); });
    QPushButton* ok = addCommand("cmdClose", kOkButton, [this] {
        // Closes this page first, then the pavement page of the same wizard.
        vb::SkipFailure("initial cost page: close", [&] { screens::UnloadForm(*this); });
        screens::WindowRegistry::instance().close(kPavementPageName);
    });
    // Unit captions kept by the engine's refresh; not shown.
    addUnitLabel("InitialQuantity", new QLabel("units", this))->hide();
    addUnitLabel("InitialUnit", new QLabel("units", this))->hide();

    const std::pair<const char*, const char*> cols[] = {{"InitialItem", "Initial Cost Item"},
                                                        {"InitialQuantity", "Quantity"},
                                                        {"InitialUnit", "Units"},
                                                        {"InitialUnitCost", "Unit Cost"},
                                                        {"InitialItemCost", "Item Cost"}};
    QVector<screens::GridColumn> columns;
    for (const auto& [field, caption] : cols) {
        screens::GridColumn c;
        c.dataField = field;
        c.caption = caption;
        // Only the item cost is locked, because writeCostCell computes it from quantity and unit
        // cost.
        c.locked = QString(field) == "InitialItemCost";
        columns.append(c);
    }
    grid_->setColumns(columns);
    // Keeps about seven rows visible however small the frame is laid out.
    grid_->setMinimumHeight(7 * grid_->verticalHeader()->defaultSectionSize());

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Pavement Description", this));
    top->addWidget(desc, 1);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(grid_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(previous);
    bottom->addWidget(next);
    bottom->addWidget(ok);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel("Total:", this));
    bottom->addWidget(total);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);

    screens::GridBindingOptions options;
    options.rangeOnly = true;
    // The binding does no recalculation of its own because writeCostCell recomputes the row cost
    // and the list totals after each store.
    options.recalcAfterWrite = false;
    options.reader = &screens::ReadInitialQuantityCell;
    screens::BindGridEvents(*this, *grid_, options);
    // The binding's handler is kept and run after the page's own check, so a refused cell never
    // reaches the range check. A bookmark that is no number is read as row 0.
    auto check = grid_->onBeforeColumnUpdate;
    grid_->onBeforeColumnUpdate = [this, check](int column, const Variant& old, QString& text,
                                                bool& cancel) {
        const long row = static_cast<long>(grid_->bookmark().toDoubleOr(0));
        if (RefuseCostCell(*this, kInitialList, row, grid_->dataField(column), text)) {
            cancel = true;
            return;
        }
        check(column, old, text, cancel);
    };
    grid_->onCellWrite = [this](long row, int column, const Variant& value) {
        // Column 1 is InitialQuantity in the column order above, so only that column goes through
        // LoadInitialCostGrid.
        writeCostCell(kInitialList, row, column, 1, LoadInitialCostGrid, value);
        // Refreshes the fields so the locked total shows the recomputed sum.
        vb::SkipFailure("initial cost page: show", [&] { screens::RefreshScreenFields(*this); });
    };
    grid_->onRowDelete = [this](long row, bool& cancel) {
        const int alt = alternative();
        // A deletion that fails is told and turned into a cancel, so nothing below runs for it.
        if (!screens::RunOrTell(kDeleteRowWords, [&] {
                screens::DeleteGridRow(*this, row, Variant(alt), cancel, true);
            })) {
            cancel = true;
        }
        if (cancel) return;
        // The layers of the pavement page stay row for row with the cost items.
        screens::RunOrTell(kDeleteLayerRowWords,
                           [&] { DeleteCostRow(kPavementPageName, row, alt); });
        // Refreshes the pavement page only when it is open, so its layer grid shows the rows that
        // moved up.
        if (screens::Form* first = screens::WindowRegistry::instance().find(kPavementPageName))
            vb::SkipFailure("pavement page: show", [&] { screens::RefreshScreenFields(*first); });
        screens::RecalculateOrTell(ListCaption(kInitialList, alt),
                                   [&] { RecalcCostTotals(kInitialList, alt); });
        vb::SkipFailure("initial cost page: show", [&] { screens::RefreshScreenFields(*this); });
        queueFocus(grid_);
    };
}

void InitialCostsPage::formLoad() {
    // Set before the lists and widths so the caption and the lists match the alternative being
    // shown.
    setAlternative(WizardAlternative());
    grid_->setApproxCount(kCostRows);
    vb::SkipFailure("initial cost page: item list",
                    [&] { screens::FillGridValueListCustom(*this, 0, "LayerType"); });
    // Columns 1 and 2 hold the quantity and unit lists; a later refill for the same unit system
    // does nothing.
    refillUnitLists(1, "InitialQuantity", "InitialUnit");
    setColumnWidthsTwips({3000, 1300, 1300, 1400, 1400});
    // The base load runs last, after the grid is set up.
    CostPage::formLoad();
}

void InitialCostsPage::formActivate() {
    // The alternative is read again on every activation, so a switch made on the pavement page
    // shows here.
    setAlternative(WizardAlternative());
    vb::SkipFailure("initial cost page: show", [&] { screens::LoadScreenFields(*this); });
    showAlternative();
}

void InitialCostsPage::showAlternative() {
    const int alt = alternative();
    // Converts the stored list for this alternative before showing it; a failure is told under the
    // list's caption.
    screens::RecalculateOrTell(ListCaption(kInitialList, alt),
                               [&] { ConvertCostList(kInitialList, alt); });
    vb::SkipFailure("initial cost page: show", [&] { screens::RefreshScreenFields(*this); });
    refillUnitLists(1, "InitialQuantity", "InitialUnit");
}

void InitialCostsPage::previousPage() {
    const int alt = alternative();
    // Copies each item name back row by row. The first row that fails to store stops the loop and
    // keeps the page open, with the rows before it already written.
    for (int r = 1; r <= kCostRows; ++r) {
        // A cost item that is not carried back keeps the page open.
        if (!screens::StoreOrTell("LayerType", [&] {
                store::SetProjectValue(
                    "LayerType", Variant(r), Variant(alt),
                    Variant(store::GetProjectValueText("InitialItem", Variant(r), Variant(alt))));
            })) {
            return;
        }
    }
    // Shows the pavement page first and then unloads this one.
    vb::SkipFailure("initial cost page: previous page", [] { showWindow(kPavementPageName); });
    vb::SkipFailure("initial cost page: close", [&] { screens::UnloadForm(*this); });
}

}  // namespace kv::lcca
