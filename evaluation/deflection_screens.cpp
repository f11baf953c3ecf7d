/*
 * Builds the rigid, composite and flexible deflection screens: single fields at the head, then a
 * grid of five test points with unit captions over its columns and average boxes under them, then
 * OK and Help. The rigid and composite screens are one class, SlabDeflectionScreen, driven by a
 * DeflectionLayout constant; the flexible screen has its own constants. Activation loads the
 * stored fields, stores any defaults, recomputes every point and average through
 * RecalcDeflectionScreen, and lays the columns out again so that a message shows whole. A written
 * cell, a deleted row or a left row input recomputes and then lays out again.
 */
#include "evaluation/deflection_screens.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <functional>

#include "calc/deflection.h"
#include "calc/dispatch.h"
#include "evaluation/deflection_messages.h"
#include "evaluation/deflection_results.h"
#include "evaluation/evaluation_texts.h"
#include "evaluation/evaluation_widgets.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/output_box.h"
#include "screens/told_failures.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::evaluation {

namespace {

// The five points of each grid, the same count the results follower recomputes with; it sets the
// grid's row count, the rows recomputed and the rows whose messages size the message column.
constexpr int kTestPoints = 5;
constexpr int kTwipsPerPixel = 15;
// The single fields: boxes wide enough for the widest value, units captions centred.
const screens::RowLook kDeflectionRows{.boxFitsNumbers = true, .unitsAlignment = Qt::AlignCenter};

// A grid column: its variable, heading, the unit label over it, and whether it shows a result.
struct GridColumnDef {
    const char* variable = "";
    const char* heading = "";
    const char* unitCaption = nullptr;  // nullptr: no unit label over the column
    // True locks the column in the grid (MakeGrid) and keeps it out of the columns that serve cell
    // help (helpClicked).
    bool output = false;
};

// An average box under a grid column.
struct AverageDef {
    const char* control = "";
    const char* variable = "";
    int column = 0;  // the grid column it stands under
};

}  // namespace

// Everything that tells the rigid screen from the composite one; SlabDeflectionScreen copies one
// of the two constants below and builds and drives itself from it.
struct DeflectionLayout {
    const char* window = "";
    const char* caption = "";
    // The size given at construction and at Load, and the area FitWindowInArea fits the window to.
    int widthTwips = 0;
    int heightTwips = 0;
    // Index 1 must be the Poisson's ratio field: formActivate stores its 0.15 default by that
    // position.
    QVector<screens::BoxRow> leftFields = {};
    QVector<screens::BoxRow> rightFields = {};
    QVector<GridColumnDef> columns = {};
    QVector<AverageDef> averages = {};
    bool composite = false;  // the composite point's variables (AREAC ...), not the rigid one's
    // Passed to FindControlIndex at Load.
    const char* firstField = "";
    bool initScreen = false;   // runs the screen check of the field protocol at Load
    bool bondDefault = false;  // an empty BOND is stored as 0 at Activate
    // Single fields whose change recomputes every row and average.
    QStringList rowInputs = {};
};

namespace {

// Averages stand under columns 6, 8 and 9 (l, static k, Ec); with no right fields the head shows a
// single column of fields.
const DeflectionLayout kRigidLayout{
    .window = kRigidDeflectionWindow,
    .caption = "Rigid Pavement Deflection Information",
    .widthTwips = 8820,
    .heightTwips = 4485,
    .leftFields = {{.variable = "EXISTDEPTH",
                    .caption = "1) Existing PCC Slab Thickness",
                    .units = "inches",
                    .kind = screens::BoxKind::Locked},
                   {.variable = "Poisson", .caption = "2) PCC Concrete Poisson's Ratio"},
                   {.variable = "Radius", .caption = "3) Radius of Load Plate", .units = "inches"}},
    .columns =
        {{.variable = "NDTLOAD", .heading = "Load ", .unitCaption = "lbs"},
         {.variable = "D0", .heading = "d0 ", .unitCaption = "mils"},
         {.variable = "D12", .heading = "d12 ", .unitCaption = "mils"},
         {.variable = "D24", .heading = "d24 ", .unitCaption = "mils"},
         {.variable = "D36", .heading = "d36 ", .unitCaption = "mils"},
         {.variable = "AREA", .heading = "AREA ", .unitCaption = "inches", .output = true},
         {.variable = "BACKL", .heading = "    l   ", .unitCaption = "inches", .output = true},
         {.variable = "DYNK", .heading = "Dynamic k  ", .unitCaption = "pci", .output = true},
         {.variable = "STATK", .heading = "Static kef  ", .unitCaption = "pci", .output = true},
         {.variable = "NDTE", .heading = "Slab Ec ", .unitCaption = "ksi", .output = true},
         {.variable = kPointMessageColumn, .heading = kPointMessageHeading, .output = true}},
    .averages = {{.control = "AvgBackl", .variable = "AVGBACKL", .column = 6},
                 {.control = "AVGSTATK", .variable = "AVGSTATK", .column = 8},
                 {.control = "AVGNDTE", .variable = "AVGNDTE", .column = 9}},
    .firstField = "Poisson",
    .rowInputs = {"Poisson", "Radius"},
};

// Every single field of this screen, the locked slab thickness included, is a row input, so that
// leaving any of them recomputes the points.
const DeflectionLayout kCompositeLayout{
    .window = kCompositeDeflectionWindow,
    .caption = "Composite Pavement Deflection Information",
    .widthTwips = 8820,
    .heightTwips = 4440,
    .leftFields = {{.variable = "EXISTDEPTH",
                    .caption = "1) PCC Slab Thickness",
                    .units = "inches",
                    .kind = screens::BoxKind::Locked},
                   {.variable = "POISSON", .caption = "2) PCC Poisson's Ratio"},
                   {.variable = "RADIUS", .caption = "3) Radius of Load Plate", .units = "inches"}},
    .rightFields = {{.variable = "ACACPCACT",
                     .caption = "1) AC Layer Thickness",
                     .units = "inches",
                     .kind = screens::BoxKind::GreyInput},
                    {.variable = "NDTEAC", .caption = "2) AC Elastic Modulus", .units = "psi"},
                    {.variable = "BOND",
                     .caption = "3) Bonding Condition",
                     .note = "(0-unbonded, 1-bonded)"}},
    .columns =
        {{.variable = "NDTLOADC", .heading = "Load ", .unitCaption = "lbs"},
         {.variable = "D0C", .heading = "d0 ", .unitCaption = "mils"},
         {.variable = "D12C", .heading = "d12 ", .unitCaption = "mils"},
         {.variable = "D24C", .heading = "d24 ", .unitCaption = "mils"},
         {.variable = "D36C", .heading = "d36 ", .unitCaption = "mils"},
         {.variable = "AREAC", .heading = "AREA ", .unitCaption = "inches", .output = true},
         {.variable = "BACKLC", .heading = "    l   ", .unitCaption = "inches", .output = true},
         {.variable = "DYNKC", .heading = "Dynamic k ", .unitCaption = "pci", .output = true},
         {.variable = "STATKC", .heading = "Static kef  ", .unitCaption = "pci", .output = true},
         {.variable = "NDTEC", .heading = "Slab Ec  ", .unitCaption = "ksi", .output = true},
         {.variable = kPointMessageColumn, .heading = kPointMessageHeading, .output = true}},
    .averages = {{.control = "AvgBacklC", .variable = "AVGBACKLC", .column = 6},
                 {.control = "AVGSTATKC", .variable = "AVGSTATKC", .column = 8},
                 {.control = "AVGNDTEC", .variable = "AVGNDTEC", .column = 9}},
    .composite = true,
    .firstField = "POISSON",
    .initScreen = true,
    .bondDefault = true,
    .rowInputs = {"POISSON", "RADIUS", "ACACPCACT", "NDTEAC", "BOND", "EXISTDEPTH"},
};

// Places one widget over each grid column that has one, at the column's position and width, and
// follows the columns as they are resized.
class ColumnStrip : public QWidget {
  public:
    // `lead` is an optional caption that stands left of the first placed item; `lane_` is the
    // child that holds the items and is clipped to the grid's viewport.
    ColumnStrip(screens::Grid* grid, QWidget* parent, QWidget* lead = nullptr)
        : QWidget(parent), grid_(grid), lead_(lead), lane_(new QWidget(this)) {
        // The lead is reparented to the strip itself, not the lane, so that it stays visible left
        // of the viewport.
        if (lead_) lead_->setParent(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { place(); });
        // A scroll or a wider row header moves the columns without resizing a section.
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
        // A row header that grows (more digits) moves every column right without resizing any
        // section.
        connect(grid->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { place(); });
    }
    // Slots grow to the column index; an empty slot is skipped by place(). The minimum height only
    // ever grows, to the tallest item or lead caption.
    void setItem(int column, QWidget* w) {
        if (items_.size() <= column) items_.resize(column + 1);
        items_[column] = w;
        w->setParent(lane_);
        int h = minimumHeight();
        h = std::max(h, w->sizeHint().height());
        if (lead_) h = std::max(h, lead_->sizeHint().height());
        setMinimumHeight(h);
    }
    void place() {
        // The viewport's left edge in the strip's coordinates, counting on the grid and the strip
        // sharing a parent: with a row header 30 px wide, a 1 px frame and both at x 9, left is
        // 31.
        const int left = grid_->verticalHeader()->width() + grid_->frameWidth() + grid_->x() - x();
        // The lane spans the grid's viewport, so that a column scrolled out of sight takes its
        // box out of sight too instead of over the lead caption.
        lane_->setGeometry(left, 0, std::max(0, grid_->viewport()->width()), height());
        // The first column that has an item; the lead caption is placed against it.
        int first = -1;
        for (int i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            if (first < 0) first = i;
            // Items are children of the lane, whose origin is the viewport's, so the column's
            // viewport position needs no offset.
            items_[i]->setGeometry(grid_->columnViewportPosition(i), 0, grid_->columnWidth(i),
                                   height());
        }
        if (lead_ && first >= 0) {
            // The lead ends 6 px before the first item: with left 31 and that column at 400, it
            // ends at 425, and a caption 50 px wide starts at 375; it is clamped at 0 when there
            // is no room.
            const int end = left + grid_->columnViewportPosition(first) - 6;
            const int w = lead_->sizeHint().width();
            lead_->setGeometry(std::max(0, end - w), 0, w, height());
        }
    }

  protected:
    // Both a resize and a first showing can change the geometry the columns are measured against.
    void resizeEvent(QResizeEvent*) override { place(); }
    void showEvent(QShowEvent*) override { place(); }

  private:
    screens::Grid* grid_;
    QWidget* lead_;
    QWidget* lane_;
    QVector<QWidget*> items_;
};

// The label is registered as a control named "u" plus the variable (uD0 for D0) and bound to that
// same name.
QLabel* UnitLabel(screens::ScreenForm& form, const char* variable, const char* caption,
                  QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setAlignment(Qt::AlignCenter);
    form.addControl(label, QString("u") + variable, QString("u") + variable);
    return label;
}

// The single fields of one column of the screen's head.
QGridLayout* FieldRows(screens::ScreenForm& form, const QVector<screens::BoxRow>& fields) {
    auto* rows = new QGridLayout;
    // The caption column takes the spare width, leaving the boxes and units at their own size.
    rows->setColumnStretch(0, 1);
    for (const screens::BoxRow& f : fields) form.addBoxRow(rows, f);
    return rows;
}

// Bound to the average's variable, so that the stored average fills the box whenever the screen's
// fields are shown.
QLineEdit* AverageBox(screens::ScreenForm& form, const AverageDef& a) {
    auto* box = screens::GreyOutputBox(&form);
    form.addControl(box, a.control, a.variable);
    return box;
}

// The grid's events: a written cell recomputes its row and the averages, a deleted row the
// averages; after either the columns are laid out again (`relayout`), so that a message shows
// whole.
void BindDeflectionGrid(screens::ScreenForm& form, screens::Grid& grid,
                        const QVector<AverageDef>& averages,
                        const screens::GridBindingOptions& options,
                        const std::function<void()>& relayout) {
    // The generic handlers are bound first; each one is copied into the new handler, which runs it
    // and then lays the columns out.
    screens::BindGridEvents(form, grid, options);
    auto write = grid.onCellWrite;
    grid.onCellWrite = [write, relayout](long row, int column, const vb::Variant& value) {
        write(row, column, value);
        vb::SkipFailure("deflection screen: lay out the columns", relayout);
    };
    auto remove = grid.onRowDelete;
    grid.onRowDelete = [&form, &grid, remove, averages, relayout](long row, bool& cancel) {
        // The busy state spans the delete, the recomputation and the refresh.
        sys::BusyScope busy;
        remove(row, cancel);
        // Averages that cannot be computed again are told and not shown: they count the
        // deleted point.
        if (!cancel) {
            // One average that throws leaves `computed` false, and then every average box is
            // blanked, not only the failing one.
            const bool computed = screens::RecalculateOrTell(form.windowTitle().toStdString(), [&] {
                for (const AverageDef& a : averages)
                    calc::CalcVariable(a.variable, vb::Variant(a.variable));
            });
            for (const AverageDef& a : averages) {
                // Each box shows the stored text of its average, read without indexes, as the
                // average is a single value.
                if (auto* box = qobject_cast<QLineEdit*>(form.controlByName(a.control)))
                    box->setText(computed ? QString::fromStdString(store::GetProjectValueText(
                                                a.variable, vb::Null, vb::Null))
                                          : QString());
            }
        }
        // Refreshed and laid out even when the delete was cancelled.
        grid.Refresh();
        vb::SkipFailure("deflection screen: lay out the columns", relayout);
    };
}

// Help: a selected input column gets the help of its cell, a single field its field help.
void DeflectionHelp(screens::ScreenForm& form, screens::Grid& grid, const QStringList& inputs) {
    // Nothing more is done when field help cannot begin.
    if (!screens::BeginFieldHelp(form)) return;
    // Cell help is served when the grid's selected column is one of `inputs`; otherwise the
    // focused single field's help is shown.
    if (ServeGridHelp(form, grid, inputs)) return;
    screens::ShowFieldHelp(form);
}

screens::Grid* MakeGrid(screens::ScreenForm& form, const QVector<GridColumnDef>& specs) {
    auto* grid = new screens::Grid(&form);
    form.addControl(grid, "Grid");
    QVector<screens::GridColumn> columns;
    for (const GridColumnDef& s : specs) {
        screens::GridColumn c;
        c.dataField = s.variable;
        c.caption = s.heading;
        // Result columns cannot be typed into.
        c.locked = s.output;
        columns.append(c);
    }
    grid->setColumns(columns);
    grid->setApproxCount(kTestPoints);
    return grid;
}

// Everything under the single fields: the bold heading, the grid with its units over it and
// the averages under it, OK and Help; the grid's events are bound.
screens::Grid* BuildDeflectionBody(screens::ScreenForm& form, QHBoxLayout* head,
                                   const char* headingText,
                                   const QVector<GridColumnDef>& gridColumns,
                                   const QVector<AverageDef>& averageDefs,
                                   const screens::GridBindingOptions& options,
                                   const std::function<void()>& relayout) {
    auto* heading = new QLabel(headingText, &form);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    // The grid is made before the strips, which follow its header and scroll bar from their
    // construction.
    screens::Grid* grid = MakeGrid(form, gridColumns);
    auto* units = new ColumnStrip(grid, &form);
    for (int i = 0; i < gridColumns.size(); ++i) {
        if (gridColumns[i].unitCaption)
            units->setItem(
                i, UnitLabel(form, gridColumns[i].variable, gridColumns[i].unitCaption, units));
    }
    // Only the averages strip has a lead caption, "Average", left of the first average box.
    auto* averages = new ColumnStrip(grid, &form, new QLabel("Average", &form));
    for (const AverageDef& a : averageDefs) averages->setItem(a.column, AverageBox(form, a));

    QPushButton* ok = screens::AddCloseCommand(form, "cmdClose");
    QPushButton* help = form.addHelpButton();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    // Top to bottom: fields, heading, units, grid (taking all spare height), averages, buttons.
    auto* layout = new QVBoxLayout(&form);
    layout->addLayout(head);
    layout->addWidget(heading);
    layout->addWidget(units);
    layout->addWidget(grid, 1);
    layout->addWidget(averages);
    layout->addLayout(buttons);

    // Bound last, once every control the handlers look up by name has been added.
    BindDeflectionGrid(form, *grid, averageDefs, options, relayout);
    return grid;
}

// Every column 820 twips wide, the message column as wide as its longest message.
QVector<int> SlabColumnWidths(const DeflectionLayout& layout, const screens::Grid& grid) {
    QVector<int> widths;
    int message = -1;
    for (const GridColumnDef& c : layout.columns) {
        // The message column's index is the count of widths before it: 10 of the 11 rigid columns.
        if (QString(c.variable) == kPointMessageColumn) message = widths.size();
        widths << 820;
    }
    if (message < 0) return widths;
    // The AREA message is the least width, so the column can hold it even while no row shows it.
    return WithMessageWidth(widths, grid, message, AreaOutOfRangeMessage(), kTestPoints);
}

// Lays out the grid's columns with room for a vertical scroll bar besides, because the columns
// widen before the window does: a grid that showed both scroll bars meanwhile would keep them.
void LayOutWithRoom(screens::Grid& grid, const QVector<int>& widthsTwips) {
    // The widths in twips are laid out for the five points; the grid's minimum width then grows by
    // one scroll bar's extent.
    LayOutGridColumns(grid, widthsTwips, kTestPoints);
    grid.setMinimumWidth(grid.minimumWidth() +
                         grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid));
}

// The focus goes back to the field the screen had when it was last active.
void FocusOwnField(screens::ScreenForm& form) {
    // A negative index means the form has no field of its own to return to; the shared current
    // field index is set before the focus moves.
    const int own = screens::FormFieldIndex(form);
    if (own >= 0) {
        screens::CurrentFieldIndex = static_cast<int16_t>(own);
        form.setFocusToIndex(own);
    }
}

// A left single field that the points depend on recomputes every point and average; false for
// any other control.
bool RecalcAfterLeaving(screens::ScreenForm& form, QWidget* control, const QStringList& inputs) {
    // Controls are matched by object name, which may differ from the variable: the flexible
    // screen's RADIUS box is the control "Radius".
    if (!control || !inputs.contains(control->objectName())) return false;
    // A failure is told, and true is still returned, so that the caller lays the columns out in
    // either case.
    screens::RecalculateOrTell(form.windowTitle().toStdString(),
                               [&] { RecalcDeflectionScreen(form, kTestPoints); });
    return true;
}

}  // namespace

// A point that cannot be computed throws out of RecalcDeflectionResults before the refresh; an
// average's failure is rethrown only after the fields are refreshed, so the screen shows every
// value that was computed.
void RecalcDeflectionScreen(screens::Form& form, int rows) {
    const std::exception_ptr failure =
        RecalcDeflectionResults(form.screenName().toStdString(), screens::FormDim2Key(form), rows);
    screens::RefreshScreenFields(form);
    if (failure) std::rethrow_exception(failure);
}

// ---------------------------------------------------------------------------------------------
// ReDfR and ReDfC

SlabDeflectionScreen::SlabDeflectionScreen(bool composite)
    : ScreenForm(composite ? kCompositeDeflectionWindow : kRigidDeflectionWindow),
      layout_(composite ? kCompositeLayout : kRigidLayout) {
    setWindowTitle(layout_.caption);
    setFormSizeTwips(layout_.widthTwips, layout_.heightTwips);
    setRowLook(kDeflectionRows);
    addDim2();

    auto* head = new QHBoxLayout;
    head->addLayout(FieldRows(*this, layout_.leftFields), 1);
    // Only the composite layout has right fields, set 24 px off the left ones.
    if (!layout_.rightFields.isEmpty()) {
        head->addSpacing(24);
        head->addLayout(FieldRows(*this, layout_.rightFields), 1);
    }
    grid_ = BuildDeflectionBody(
        *this, head, "Backcalculation of keff and Ec:", layout_.columns, layout_.averages,
        MessageGridBinding(kPointMessageColumn,
                           [composite](screens::Form& form, long row) {
                               // The rigid and composite points read different variables (AREA or
                               // AREAC ...), hence the flag.
                               return SlabPointMessage(form, row, composite);
                           }),
        [this] { layOutColumns(); });
}

SlabDeflectionScreen::~SlabDeflectionScreen() = default;

void SlabDeflectionScreen::formLoad() {
    // The engine's Load: size and centring, and the screen check where the screen asks for it.
    if (layout_.initScreen) {
        // The engine's Load sizes and centres the window itself and runs the screen check;
        // otherwise only the size is set.
        ScreenForm::formLoad();
    } else {
        setSizeTwips(layout_.widthTwips, layout_.heightTwips);
    }
    screens::FindControlIndex(layout_.firstField, *this);
    // Laid out at Load as well as at activation, so that the first showing already has room for
    // the messages.
    layOutColumns();
}

void SlabDeflectionScreen::layOutColumns() {
    LayOutWithRoom(*grid_, SlabColumnWidths(layout_, *grid_));
    screens::FitWindowInArea(
        *this, QSize(twipsToPixels(layout_.widthTwips), twipsToPixels(layout_.heightTwips)), grid_);
}

// Order: stored fields, layout, defaults, recomputation with those defaults, then a second layout
// for the messages just computed, then focus.
void SlabDeflectionScreen::formActivate() {
    vb::SkipFailure("deflection screen: show", [&] { screens::LoadScreenFields(*this); });
    layOutColumns();
    // The defaults come first, so that the points are computed with them.
    const QString poisson = layout_.leftFields[1].name();
    // An empty Poisson's ratio is stored as 0.15 and shown; a failed store is told, and the box
    // still shows 0.15.
    if (box(poisson)->text().isEmpty()) {
        screens::StoreOrTell(poisson.toStdString(),
                             [&] { store::SetProjectRValue(poisson.toStdString(), 0.15); });
        box(poisson)->setText("0.15");
    }
    // Only the composite screen has BOND; an empty one is stored as 0, unbonded.
    if (layout_.bondDefault && box("BOND")->text().isEmpty()) {
        screens::StoreOrTell("BOND", [] { store::SetProjectRValue("BOND", 0); });
        box("BOND")->setText("0");
    }
    screens::RecalculateOrTell(layout_.caption,
                               [&] { RecalcDeflectionScreen(*this, kTestPoints); });
    vb::SkipFailure("deflection screen: lay out the columns", [&] { layOutColumns(); });
    FocusOwnField(*this);
}

void SlabDeflectionScreen::showStoredValues() {
    // Made first, so that it spans both the base refresh and the recomputation.
    const screens::KeptEntries kept(*this);
    ScreenForm::showStoredValues();
    // Shown values are recomputed at once, as the inputs may have changed while the screen was
    // inactive.
    screens::RecalculateOrTell(layout_.caption,
                               [&] { RecalcDeflectionScreen(*this, kTestPoints); });
    vb::SkipFailure("deflection screen: lay out the columns", [&] { layOutColumns(); });
}

void SlabDeflectionScreen::controlLostFocus(QWidget* control) {
    ScreenForm::controlLostFocus(control);
    // The base handling of the left field runs first, so the recomputation uses the value just
    // entered.
    if (RecalcAfterLeaving(*this, control, layout_.rowInputs))
        vb::SkipFailure("deflection screen: lay out the columns", [&] { layOutColumns(); });
}

void SlabDeflectionScreen::helpClicked() {
    QStringList inputs;
    // The message column is an output, so it never serves cell help.
    for (const GridColumnDef& c : layout_.columns)
        if (!c.output) inputs << c.variable;
    DeflectionHelp(*this, *grid_, inputs);
}

// ---------------------------------------------------------------------------------------------
// ReDfF

namespace {
// The message column stands at index 3 between the inputs and the results, with an empty heading,
// and serves as their separator.
const QVector<GridColumnDef> kFlexibleColumns = {
    {.variable = "NDTLOADF", .heading = "Load ", .unitCaption = "lbs"},
    {.variable = "D0F", .heading = "d0 ", .unitCaption = "mils"},
    {.variable = "DR", .heading = "dr  ", .unitCaption = "mils"},
    {.variable = kFlexibleMessageColumn, .heading = "", .output = true},
    {.variable = "NDTRM", .heading = "Subgrade Mr", .unitCaption = "psi", .output = true},
    {.variable = "NDTEFFEP",
     .heading = "Effective Pavement Mod., EP ",
     .unitCaption = "psi",
     .output = true},
};
// One width in twips for each of the six columns, in column order.
const QVector<int> kFlexibleWidths = {990, 990, 990, 980, 2020, 2020};
// Must stay the index of kFlexibleMessageColumn in kFlexibleColumns.
constexpr int kFlexibleMessageIndex = 3;
const QVector<AverageDef> kFlexibleAverages = {
    {.control = "AVGNDTRM", .variable = "AVGNDTRM", .column = 4},
    {.control = "AVGNDTEFFEP", .variable = "AVGNDTEFFEP", .column = 5}};
// Control names, not variables; the locked thickness is not among them.
const QStringList kFlexibleRowInputs = {"Radius", "NDTRMC", "NDTR"};
constexpr int kFlexibleWidth = 8820;  // twips
constexpr int kFlexibleHeight = 4680;
}  // namespace

FlexibleDeflectionScreen::FlexibleDeflectionScreen() : ScreenForm(kFlexibleDeflectionWindow) {
    setWindowTitle("Flexible Pavement Deflection Information and Backcalculation");
    setFormSizeTwips(kFlexibleWidth, kFlexibleHeight);
    setRowLook(kDeflectionRows);
    addDim2();
    addGroup("Radius", "NDTR");

    const QVector<screens::BoxRow> fields = {
        {.variable = "NDTEFFD",
         .caption = "1) Total Pavement Thickness",
         .units = "inches",
         .kind = screens::BoxKind::Locked},
        {.variable = "RADIUS",
         .caption = "2) Radius of Load Plate",
         .units = "inches",
         .control = "Radius"},
        {.variable = "NDTRMC", .caption = "3) Subgrade Mr Correction Factor, C"},
        {.variable = "NDTR",
         .caption = "4) Distance from Center of Load Plate, r",
         .units = "inches"},
    };
    auto* head = new QHBoxLayout;
    head->addLayout(FieldRows(*this, fields));
    head->addStretch(1);
    grid_ = BuildDeflectionBody(
        *this, head, "Backcalculation of Subgrade Mr and Ep:", kFlexibleColumns, kFlexibleAverages,
        MessageGridBinding(kFlexibleMessageColumn, &EffectiveModulusMessage),
        [this] { layOutColumns(); });
    // Tab order Radius, NDTRMC, NDTR, the order of the fields on the screen.
    setTabOrder(box("Radius"), box("NDTRMC"));
    setTabOrder(box("NDTRMC"), box("NDTR"));
}

// No call of the engine's Load: only the size is set and no screen check runs.
void FlexibleDeflectionScreen::formLoad() {
    setSizeTwips(kFlexibleWidth, kFlexibleHeight);
    screens::FindControlIndex("Radius", *this);
    layOutColumns();
}

// With an empty least text, the message column keeps its own 980 twips unless a row's message
// needs more.
void FlexibleDeflectionScreen::layOutColumns() {
    // The message column is the separator column, widened for a message.
    LayOutWithRoom(
        *grid_, WithMessageWidth(kFlexibleWidths, *grid_, kFlexibleMessageIndex, "", kTestPoints));
    screens::FitWindowInArea(
        *this, QSize(twipsToPixels(kFlexibleWidth), twipsToPixels(kFlexibleHeight)), grid_);
}

void FlexibleDeflectionScreen::formActivate() {
    vb::SkipFailure("deflection screen: show", [&] { screens::LoadScreenFields(*this); });
    layOutColumns();
    // The total thickness of the existing layers is stored and shown as it is (to 0.01 in).
    screens::StoreOrTell("NDTEFFD",
                         [&] { store::SetProjectRValue("NDTEFFD", ExistingLayerThickness()); });
    // Recomputed after NDTEFFD is stored, so that each Ep uses the thickness just taken from the
    // layers.
    screens::RecalculateOrTell(windowTitle().toStdString(),
                               [&] { RecalcDeflectionScreen(*this, kTestPoints); });
    vb::SkipFailure("deflection screen: lay out the columns", [&] { layOutColumns(); });
    FocusOwnField(*this);
}

void FlexibleDeflectionScreen::showStoredValues() {
    const screens::KeptEntries kept(*this);
    // Shown, not stored: the thickness is taken from the layers at activation only, so that a D
    // typed in the SNeff calculator stands until then.
    ScreenForm::showStoredValues();
    // The recomputation uses whatever NDTEFFD is stored, including a D typed elsewhere since the
    // last activation.
    screens::RecalculateOrTell(windowTitle().toStdString(),
                               [&] { RecalcDeflectionScreen(*this, kTestPoints); });
    vb::SkipFailure("deflection screen: lay out the columns", [&] { layOutColumns(); });
}

void FlexibleDeflectionScreen::controlLostFocus(QWidget* control) {
    ScreenForm::controlLostFocus(control);
    if (RecalcAfterLeaving(*this, control, kFlexibleRowInputs))
        vb::SkipFailure("deflection screen: lay out the columns", [&] { layOutColumns(); });
}

// Only the three input columns of a point serve cell help.
void FlexibleDeflectionScreen::helpClicked() {
    DeflectionHelp(*this, *grid_, {"NDTLOADF", "D0F", "DR"});
}

}  // namespace kv::evaluation
