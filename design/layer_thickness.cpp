/*
 * A layer determination screen: a grid of pavement layers, with the required SN and the sum of the
 * layers' SN beneath it and a coloured verdict comparing the two. The constructor wraps the grid's
 * default bound handlers. Each cell write, edit start or row delete therefore also clears other
 * rows' additional thickness, refreshes the fields and rechecks the structure. formActivate
 * remembers a DeF or DeS screen that activated it as the caller. formUnload can then hand the
 * summed SN to the field named in the hidden SNCarry box. Help on the coefficient column opens the
 * layer coefficient chart; other columns use the engine's grid help.
 */
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "calc/dispatch.h"
#include "calc/layer_check.h"
#include "calc/layers.h"
#include "design/calculator_texts.h"
#include "design/help_calculators.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/output_box.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/project_store.h"

namespace kv::design {

using calc::CheckStructure;
using calc::kStructureShort;
using calc::StructureCheck;

namespace {

// kCaptions and kColumns are parallel lists: entry i of one captions the data field at entry i of
// the other. formLoad and layOutColumns walk both by the same index, so they must keep equal
// lengths.
const QStringList kCaptions = {"Layer Material",          "Layer Coefficient, a",
                               "Drainage Coefficient, m", "Layer Thickness",
                               "Layer Struct No, SNi",    "Additional Thickness Needed"};
const QStringList kColumns = {"LDLayerMat",   "LDLayerCoef",     "LDDrainCoef",
                              "LDLayerThick", "LDLayerStructNo", "LDAdditThick"};

// Told when the structural number is to be handed back but no field asked for it.
constexpr const char* kStructuralNumberWords = "the structural number";
constexpr const char* kNoCarryField = "no design field is named to receive it";

// The calc and recalc functions take a 16-bit row, so the grid's long row is narrowed as it is.
int16_t Row16(long row) {
    return static_cast<int16_t>(row);
}

}  // namespace

LayerThicknessScreen::LayerThicknessScreen() : ScreenForm(kLayerThicknessWindow) {
    setWindowTitle(kLayDetCaption);
    setFormSizeTwips(9630, 4665);

    auto* frame = new QGroupBox(this);
    addControl(frame, "Frame1");
    grid_ = new screens::Grid(frame);
    addControl(grid_, "Grid");
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter |
                                                   Qt::Alignment(Qt::TextWordWrap));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(grid_);
    auto* thickUnits = new QLabel("inches", this);
    addControl(thickUnits, "Grid1", "uLDLayerThick");
    auto* additUnits = new QLabel("inches", this);
    addControl(additUnits, "uLDAdditThick", "uLDAdditThick");

    auto* sn = addInput("SN", screens::GreyOutputBox(this));
    auto* ssn = addInput("SSN", screens::GreyOutputBox(this));
    auto* uSN = addUnitLabel("SN", new QLabel("ESN", this));
    auto* uSSN = addUnitLabel("SSN", new QLabel("ESN", this));
    res_ = screens::GreyOutputBox(this, Qt::AlignCenter);
    // The verdict box is sized to the short verdict text plus 16 pixels, so that text shows whole.
    res_->setMinimumWidth(res_->fontMetrics().horizontalAdvance(kStructureShort) + 16);
    addControl(res_, "Res");
    QPushButton* ok = screens::AddCloseCommand(*this, "Command2");
    setClosesOnEscape(true);
    QPushButton* help = addHelpButton();
    QLineEdit* carry = addHiddenText("SNCarry");
    setTag(carry, "SNCarry");
    addDim2();

    auto* sums = new QGridLayout;
    sums->addWidget(new QLabel("SN Required", this), 0, 0);
    sums->addWidget(sn, 0, 1);
    sums->addWidget(uSN, 0, 2);
    auto* sigma = new QLabel(QString::fromUtf8("\u03A3"), this);
    addControl(sigma, "Label3");
    auto* snLabel = new QLabel("SN", this);
    addControl(snLabel, "Label1");
    auto* sumCaption = new QHBoxLayout;
    sumCaption->addWidget(sigma);
    sumCaption->addWidget(snLabel);
    sumCaption->addStretch(1);
    sums->addLayout(sumCaption, 1, 0);
    sums->addWidget(ssn, 1, 1);
    sums->addWidget(uSSN, 1, 2);
    auto* units = new QHBoxLayout;
    units->addWidget(new QLabel("Thickness:", this));
    units->addWidget(thickUnits);
    units->addWidget(new QLabel("Additional thickness:", this));
    units->addWidget(additUnits);
    units->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(sums);
    bottom->addWidget(res_, 1);
    bottom->addWidget(ok);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(units);
    layout->addLayout(bottom);

    screens::GridBindingOptions options;
    options.exemptColumn = 0;
    screens::BindGridEvents(*this, *grid_, options);
    // Each handler below keeps the binding's default and calls it first, then adds this screen's
    // steps. The engine's storing thus happens before the refresh and the structure check that
    // read the stored values.
    auto write = grid_->onCellWrite;
    grid_->onCellWrite = [this, write](long row, int column, const vb::Variant& value) {
        write(row, column, value);
        layersEdited_ = true;
        // Column 0 is the material; a new material may preset that row's coefficient.
        if (column == 0) presetCoefficient(row, QString::fromStdString(value.toString()));
        // A change in one row clears the additional thickness held for the other rows. This
        // happens before the fields refresh and before checkStructure reads SN and SSN.
        calc::ClearOtherLayerAdditThick(Row16(row));
        screens::RefreshScreenFields(*this);
        checkStructure();
    };
    auto before = grid_->onBeforeColumnUpdate;
    grid_->onBeforeColumnUpdate = [this, before](int column, const vb::Variant& old, QString& text,
                                                 bool& cancel) {
        // The column's data field becomes the solve-for field before the default check runs, so
        // the check and its messages concern that variable. A cancelled update puts the cursor
        // back in the grid.
        setSolveForField(grid_->dataField(column));
        before(column, old, text, cancel);
        if (cancel) queueFocus(grid_);
    };
    grid_->onEditStart = [this](int, bool&) {
        screens::ClearFieldChanged(*this);
        const vb::Variant row = grid_->bookmark();
        // With no current row (null bookmark), the clearing is skipped, but the fields are still
        // refreshed and checked.
        if (!row.isNull())
            calc::ClearOtherLayerAdditThick(Row16(static_cast<long>(row.toDoubleOr(0))));
        screens::RefreshScreenFields(*this);
        checkStructure();
    };
    auto remove = grid_->onRowDelete;
    grid_->onRowDelete = [this, remove](long row, bool& cancel) {
        remove(row, cancel);
        // If the default handler cancels the delete, nothing is recomputed. Otherwise SSN is
        // recalculated and shown at once, since the deleted row no longer adds to it.
        if (cancel) return;
        layersEdited_ = true;
        calc::CalcVariable("SSN", vb::Variant("SSN"));
        if (QLineEdit* s = box("SSN"))
            s->setText(
                QString::fromStdString(store::GetProjectValueText("SSN", vb::Null, vb::Null)));
        // The additional thickness shown answers the shortfall of the layers that remain.
        screens::RecalculateOrTell(kLayerThicknessWindow,
                                   [] { calc::RecalcHeldLayerAdditThick(); });
        grid_->Refresh();
        checkStructure();
        queueFocus(grid_);
    };
    auto enter = grid_->onColumnEnter;
    grid_->onColumnEnter = [this, enter] {
        enter();
        if (grid_->dataField(grid_->col()) == "LDLayerMat") queueFocus(grid_);
    };
}

void LayerThicknessScreen::formLoad() {
    ScreenForm::formLoad();
    grid_->setApproxCount(6);
    if (QLineEdit* d = hiddenText("Dim2")) d->clear();
    QVector<screens::GridColumn> columns;
    for (int i = 0; i < kColumns.size(); ++i) {
        screens::GridColumn c;
        c.dataField = kColumns[i];
        c.caption = kCaptions[i];
        // Columns 4 and 5 (layer SN and additional thickness) are locked; only column 0 carries
        // the material names.
        c.locked = i >= 4;
        c.names = i == 0;
        columns.append(c);
    }
    grid_->setColumns(columns);
    // A failure to fill the material list is skipped, so the screen still loads.
    vb::SkipFailure("fill the material list",
                    [&] { screens::FillGridValueListCustom(*this, 0, "LDLayerMat"); });
    grid_->Refresh();
    layOutColumns();
    screens::FitWindowToContents(*this);
}

// Each column is as wide as its twips base (2800 for the material, 1000 for the others) or as its
// widest caption word plus padding, whichever is more, so captions wrap only between words. For
// example, if 1000 twips come to 67 px and the word Coefficient measures 90 px, the column gets
// 104 px. The header grows to the tallest wrapped caption.
void LayerThicknessScreen::layOutColumns() {
    const QFontMetrics fm = grid_->horizontalHeader()->fontMetrics();
    constexpr int kPadding = 14;
    int width = grid_->verticalHeader()->sizeHint().width() + 2 * grid_->frameWidth();
    int headerHeight = fm.height() + kPadding;
    for (int i = 0; i < kColumns.size(); ++i) {
        int w = twipsToPixels(i == 0 ? 2800 : 1000);
        for (const QString& word : kCaptions[i].split(' '))
            w = std::max(w, fm.horizontalAdvance(word) + kPadding);
        grid_->setColumnWidth(i, w);
        width += w;
        const QRect text = fm.boundingRect(QRect(0, 0, w - kPadding, 1000),
                                           Qt::AlignCenter | Qt::TextWordWrap, kCaptions[i]);
        headerHeight = std::max(headerHeight, text.height() + kPadding / 2);
    }
    grid_->horizontalHeader()->setMinimumHeight(headerHeight);
    // The minimum height leaves room for six rows under the header, matching setApproxCount(6) in
    // formLoad.
    const int rows = 6 * grid_->verticalHeader()->defaultSectionSize();
    grid_->setMinimumSize(width, headerHeight + rows + 2 * grid_->frameWidth());
}

void LayerThicknessScreen::formActivate() {
    // A design screen that activates this window hands it the structural number.
    screens::Form* previous = PreviousActiveForm();
    // Only a DeF or DeS screen becomes the caller. Activation that comes back from another window,
    // such as the coefficient chart closing, keeps the caller already held.
    if (previous && previous != this &&
        (previous->screenName() == "DeF" || previous->screenName() == "DeS")) {
        caller_ = previous;
        callerName_ = previous->screenName();
    }
    vb::SkipFailure("show the layer fields", [&] { screens::LoadScreenFields(*this); });
    // The hidden box is no field of the protocol: it is loaded here (empty without its row,
    // which the hand-back tells).
    hiddenText("SNCarry")->setText(
        QString::fromStdString(store::GetProjectValueText("SNCarry", vb::Null, vb::Null)));
    layOutColumns();
    screens::FitWindowToContents(*this);
    // The grid's output columns are recalculated on each activation; a failure is told rather than
    // stopping the activation.
    screens::RecalculateOrTell(kLayerThicknessWindow,
                               [&] { screens::RecalcGridScreenOutputs(*this); });
    grid_->Refresh();
    checkStructure();
    setFocusTo(grid_);
}

void LayerThicknessScreen::controlChanged(QWidget* control) {
    const QString name = control ? control->objectName() : QString();
    if (name == "SN" || name == "SSN") checkStructure();
}

// A click on the form itself makes the grid's current column the solve-for field and rechecks, so
// Help then acts on that column.
void LayerThicknessScreen::mousePressEvent(QMouseEvent* event) {
    setSolveForField(grid_->dataField(grid_->col()));
    checkStructure();
    ScreenForm::mousePressEvent(event);
}

void LayerThicknessScreen::checkStructure() {
    // The verdict comes from the two texts as shown: blue when the check passes, red otherwise.
    // repaint draws the new colour at once.
    const StructureCheck c =
        CheckStructure(box("SN")->text().toStdString(), box("SSN")->text().toStdString());
    res_->setText(QString::fromStdString(c.text));
    QPalette p = res_->palette();
    p.setColor(QPalette::Text, c.ok ? Qt::blue : Qt::red);
    res_->setPalette(p);
    res_->repaint();
}

void LayerThicknessScreen::presetCoefficient(long row, const QString& material) {
    // A base material from the list brings its coefficient into a row that has none yet.
    const double a = screens::LayerCoefficientOfMaterial(material.toStdString());
    // A value of zero or less means the material has no coefficient. A coefficient already stored
    // in the row, typed or preset, is never replaced.
    if (a <= 0) return;
    if (!store::GetProjectRawRValueAt("LDLayerCoef", vb::Variant(row), vb::Null).isNull()) return;
    store::SetProjectRValueAt("LDLayerCoef", vb::Variant(row), vb::Null, a);
    screens::RecalcOutputFields(*this, "", Row16(row));
}

void LayerThicknessScreen::helpClicked() {
    if (!screens::RequireSelectedField(*this)) return;
    const QString field = solveForField();
    const vb::Variant bookmark = grid_->bookmark();
    // With no current row, help uses row 1; a negative column becomes column 0.
    const long row = bookmark.isNull() ? 1 : static_cast<long>(bookmark.toDoubleOr(1));
    const int column = grid_->col() < 0 ? 0 : grid_->col();
    if (field == "LDLayerCoef") {
        auto* chart = qobject_cast<LayerCoefChart*>(
            screens::WindowRegistry::instance().show(kLayerCoefWindow));
        if (chart) ShowLayerCoefHelp(*this, *chart, row, column);
        return;
    }
    // Any other column: the grid-cell help of the screen engine.
    screens::ShowGridScreenHelp(*this, static_cast<int>(row), column);
}

void LayerThicknessScreen::formUnload(bool& cancel) {
    (void)cancel;
    const QString ssn = box("SSN")->text();
    // Untouched, nothing goes back and nothing is asked; nor when no design screen opened the
    // window (it was loaded unseen to take a layer coefficient), as there is no field to use the
    // number on.
    if (ssn.isEmpty() || !layersEdited_ || callerName_.isEmpty()) return;
    const auto answer = sys::MsgBox(kMsgUseStructuralNumber, sys::Buttons::YesNo, sys::Icon::None,
                                    kTitleStructuralNumber);
    // Any answer other than Yes closes the window with nothing handed back.
    if (answer == sys::Answer::Yes) {
        const std::string target = hiddenText("SNCarry")->text().toStdString();
        // Without the field that asked for it the number goes nowhere: the user is told.
        if (target.empty()) {
            screens::TellNotStored(kStructuralNumberWords, kNoCarryField);
            return;
        }
        // The number goes into the field as typed there, whose own entry checks, stores,
        // recalculates and shows the caller's status; the field keeps the sum of the layers
        // with every digit, whatever units it is shown in.
        std::optional<double> exact;
        // SSN is recalculated before it is read, so the exact value matches the layers as they
        // stand now, not the text shown.
        vb::SkipFailure("layer thickness: the sum computed", [&] {
            calc::CalcVariable("SSN", vb::Variant("SSN"));
            exact = store::GetProjectRValue("SSN");
        });
        // The caller's window name is used while the caller is held; otherwise the screen name
        // remembered at activation is used.
        screens::EnterIntoField(caller_ ? caller_->windowName() : callerName_,
                                QString::fromStdString(target), ssn, exact);
        screens::RecalculateOrTell(callerName_.toStdString(), [&] {
            ApplyHandBackRule(kLayerThicknessWindow, callerName_.toStdString(), target, false);
        });
    }
}

}  // namespace kv::design
