/*
 * Builds the maintenance and rehabilitation page of the cost wizard, a grid of cost rows for one
 * alternative with a locked description and locked totals. The alternative follows the open
 * pavement or initial cost page, or else the project window. Row 1 is reserved for annual
 * maintenance. markAnnualMaintenance fills its item and year when they are empty, and the grid
 * refuses to edit, write or delete them. Each activation recomputes the default item quantities
 * and converts the cost list to the unit system in force.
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
#include "lcca/item_quantities.h"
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

// The pavement page is checked before the initial cost page, so this page shows the pavement the
// wizard is on. Only when neither is open does the project window decide.
int WizardAlternative() {
    auto& registry = screens::WindowRegistry::instance();
    for (const char* page : {kPavementPageName, kInitialPageName}) {
        if (auto* open = qobject_cast<CostPage*>(registry.find(page))) return open->alternative();
    }
    return CostPage::ProjectWindowAlternative();
}

// Row 1 is the annual maintenance: its item and year are fixed.
bool FixedCell(long row, int column) {
    // For example, row 1 column 2 (quantity) stays editable, and row 2 column 0 (item) is
    // editable.
    return row == 1 && (column == 0 || column == 1);
}

}  // namespace

RehabCostsPage::RehabCostsPage() : CostPage(kRehabPageName, kRehabCaption) {
    setFormSizeTwips(9585, 4470);
    // The description typed on the pavement page, shown here.
    QLineEdit* desc = addBox({.variable = "PavDesc", .kind = screens::BoxKind::Locked});
    desc->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* frame = new QGroupBox(this);
    addControl(frame, "Frame1");
    grid_ = new screens::Grid(frame);
    addControl(grid_, "Grid");
    QLineEdit* total = addBox({.variable = "ItemTotal4", .kind = screens::BoxKind::Locked});
    QLineEdit* worth = addBox({.variable = "PrWorthTotal4", .kind = screens::BoxKind::Locked});
    QPushButton* previous = addCommand("PrevPage", kPreviousButton, [this] {
        // A failure to show the initial page is skipped, so this page still unloads.
        vb::SkipFailure("maintenance page: previous page", [] { showWindow(kInitialPageName); });
        screens::UnloadForm(*this);
    });
    // OK closes all three wizard pages. The first two closes are guarded, so a failure in one does
    // not stop the pavement page from closing.
    QPushButton* ok = addCommand("cmdClose", kOkButton, [this] {
        vb::SkipFailure("maintenance page: close", [&] { screens::UnloadForm(*this); });
        auto& registry = screens::WindowRegistry::instance();
        vb::SkipFailure("maintenance page: close", [&] { registry.close(kInitialPageName); });
        registry.close(kPavementPageName);
    });
    addUnitLabel("InitialQuantity", new QLabel("units", this))->hide();
    addUnitLabel("InitialUnit", new QLabel("units", this))->hide();

    const std::pair<const char*, const char*> cols[] = {
        {"RehabItem", "Rehab Item"}, {"RehabYear", "Analysis Year"}, {"RehabQuantity", "Quantity"},
        {"RehabUnit", "Units"},      {"RehabUnitCost", "Unit Cost"}, {"RehabItemCost", "Item Cost"},
        {"PWCostR", "Present Worth"}};
    QVector<screens::GridColumn> columns;
    for (const auto& [field, caption] : cols) {
        screens::GridColumn c;
        c.dataField = field;
        c.caption = caption;
        // Only item cost and present worth are locked against typing; the other five columns take
        // entries.
        c.locked = QString(field) == "RehabItemCost" || QString(field) == "PWCostR";
        columns.append(c);
    }
    grid_->setColumns(columns);
    grid_->setMinimumHeight(7 * grid_->verticalHeader()->defaultSectionSize());

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Pavement Description", this));
    top->addWidget(desc, 1);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(grid_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(previous);
    bottom->addWidget(ok);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel("Total:", this));
    bottom->addWidget(total);
    bottom->addWidget(worth);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);

    screens::GridBindingOptions options;
    options.rangeOnly = true;
    // Each write is followed by the cell writer's own field refresh below.
    options.recalcAfterWrite = false;
    options.reader = &screens::ReadRehabQuantityCell;
    screens::BindGridEvents(*this, *grid_, options);
    auto check = grid_->onBeforeColumnUpdate;
    grid_->onBeforeColumnUpdate = [this, check](int column, const Variant& old, QString& text,
                                                bool& cancel) {
        // A bookmark that is no number gives row 0.
        const long row = static_cast<long>(grid_->bookmark().toDoubleOr(0));
        // A refusal cancels without running the check bound by BindGridEvents; otherwise that
        // check still runs.
        if (RefuseCostCell(*this, kRehabList, row, grid_->dataField(column), text)) {
            cancel = true;
            return;
        }
        check(column, old, text, cancel);
    };
    auto start = grid_->onEditStart;
    grid_->onEditStart = [this, start](int column, bool& cancel) {
        const Variant row = grid_->bookmark();
        // A null bookmark, a row not yet written, never counts as fixed.
        if (!row.isNull() && FixedCell(static_cast<long>(row.toDoubleOr(0)), column)) {
            cancel = true;
            return;
        }
        start(column, cancel);
    };
    // Replaces the bound writer. A write to a fixed cell is dropped, a second guard behind
    // onEditStart. Other cells go through writeCostCell for list 2, then the fields are refreshed
    // so the totals follow.
    grid_->onCellWrite = [this](long row, int column, const Variant& value) {
        if (FixedCell(row, column)) return;
        writeCostCell(kRehabList, row, column, 2, LoadRehabCostGrid, value);
        vb::SkipFailure("maintenance page: show", [&] { screens::RefreshScreenFields(*this); });
    };
    grid_->onRowDelete = [this](long row, bool& cancel) {
        // The annual maintenance row is never deleted; deleting a later row moves only the rows
        // below it.
        if (row <= 1) {
            cancel = true;
            return;
        }
        const int alt = alternative();
        // A failed deletion is told and cancels it; only a completed deletion recalculates the
        // totals.
        if (!screens::RunOrTell(kDeleteRowWords, [&] {
                screens::DeleteGridRow(*this, row, Variant(alt), cancel, true);
            })) {
            cancel = true;
        }
        if (cancel) return;
        screens::RecalculateOrTell(ListCaption(kRehabList, alt),
                                   [&] { RecalcCostTotals(kRehabList, alt); });
        vb::SkipFailure("maintenance page: show", [&] { screens::RefreshScreenFields(*this); });
        queueFocus(grid_);
    };
}

void RehabCostsPage::formLoad() {
    // The alternative is set first, so row 1 of that alternative is marked before
    // CostPage::formLoad.
    setAlternative(WizardAlternative());
    grid_->setApproxCount(kCostRows);
    vb::SkipFailure("maintenance page: item list",
                    [&] { screens::FillGridValueListCustom(*this, 0, "RehabItem"); });
    refillUnitLists(2, "RehabQuantity", "RehabUnit");
    setColumnWidthsTwips({2300, 650, 1200, 850, 950, 1370, 1370});
    markAnnualMaintenance();
    CostPage::formLoad();
}

void RehabCostsPage::formActivate() {
    // Read again on each activation, since the wizard pages may have switched alternative.
    setAlternative(WizardAlternative());
    vb::SkipFailure("maintenance page: show", [&] { screens::LoadScreenFields(*this); });
    // Picking a default quantity computes them again.
    vb::SkipFailure("maintenance page: default quantities",
                    [] { CalcItemQuantity(ItemQuantities, ItemUnits); });
    showAlternative();
}

void RehabCostsPage::markAnnualMaintenance() {
    const Variant first(1), alt(alternative());
    screens::StoreOrTell("RehabItem", [&] {
        // A row 1 item already present, typed or marked earlier, is kept. Item and year are
        // written together under one told failure.
        if (!store::GetProjectValueText("RehabItem", first, alt).empty()) return;
        store::SetProjectValue("RehabItem", first, alt, Variant(kAnnualMaintenance));
        store::SetProjectValue("RehabYear", first, alt, Variant(kNotApplicable));
    });
}

void RehabCostsPage::showAlternative() {
    markAnnualMaintenance();
    const int alt = alternative();
    // The list is converted before the fields are refreshed and the unit lists refilled, so both
    // show the converted rows.
    screens::RecalculateOrTell(ListCaption(kRehabList, alt),
                               [&] { ConvertCostList(kRehabList, alt); });
    vb::SkipFailure("maintenance page: show", [&] { screens::RefreshScreenFields(*this); });
    refillUnitLists(2, "RehabQuantity", "RehabUnit");
}

}  // namespace kv::lcca
