#include "evaluation/existing_pavement.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <span>
#include <utility>

#include "calc/dispatch.h"
#include "calc/entry_rules.h"
#include "common/values.h"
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
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::evaluation {

namespace {

constexpr int kLayerRows = 6;
constexpr const char* kLayerList = "LayerMat";

void StoreScalar(const char* name, const QString& value) {
    store::SetProjectValue(name, vb::Null, vb::Null, vb::Variant(value.toStdString()));
}

// The layer grid of ExF and SNCHELP, registered as the control "Grid".
screens::Grid* MakeLayerGrid(screens::ScreenForm& form, QWidget* parent) {
    auto* grid = new screens::Grid(parent);
    screens::HighlightCurrentRow(*grid);
    form.addControl(grid, "Grid");
    return grid;
}

// Six rows: the columns, the value list of the material column, the structural number column
// locked and grey.
void SetUpLayerGrid(screens::ScreenForm& form, screens::Grid& grid, const QStringList& fields,
                    const QStringList& captions) {
    grid.setApproxCount(kLayerRows);
    if (QLineEdit* dim2 = form.hiddenText("Dim2")) dim2->clear();
    QVector<screens::GridColumn> columns;
    for (int i = 0; i < fields.size(); ++i) {
        screens::GridColumn c;
        c.dataField = fields[i];
        c.caption = captions[i];
        c.locked = i == fields.size() - 1;
        columns.append(c);
    }
    grid.setColumns(columns);
    vb::SkipFailure("layer grid: material list",
                    [&] { screens::FillGridValueListCustom(form, 0, kLayerList); });
    grid.Refresh();
}

// The stored text of a scalar project value that has no Variable row (the hand-over values).
std::string ProjectText(const char* name) {
    const vb::Variant v = store::ProjectDatabase->Scalar(
        "SELECT SValue FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
        {vb::Variant(name)});
    return v.isNull() || v.isEmpty() ? std::string() : v.toString();
}

// Shows a scalar's stored value in its box.
void ShowStored(screens::Form& form, const char* name) {
    if (auto* box = qobject_cast<QLineEdit*>(form.controlByName(name)))
        box->setText(QString::fromStdString(store::GetProjectValueText(name, vb::Null, vb::Null)));
}

// The units over the layer grid, each after the name of what it is of; the thickness unit label
// is tagged with thicknessTag. A structural number shows no unit in English units, and its name
// goes with it.
QHBoxLayout* LayerUnitsRow(screens::ScreenForm& form, QWidget* frame, const char* thicknessTag) {
    auto* units = new QHBoxLayout;
    units->addWidget(new QLabel("Thickness:", frame));
    units->addWidget(form.addUnitLabel(thicknessTag, new QLabel("inches", frame)));
    units->addSpacing(20);
    auto* snName = new QLabel("Structural Number:", frame);
    snName->hide();
    units->addWidget(snName);
    QLabel* snUnits = form.addUnitLabel("EXISTEFSN", new QLabel("ESN", frame));
    snUnits->setProperty(screens::kUnitsNameProperty,
                         QVariant::fromValue(static_cast<QObject*>(snName)));
    units->addWidget(snUnits);
    units->addStretch(1);
    return units;
}

// Computes the layers' total again and shows it; a total that cannot be computed is told and
// not shown, since it would count layers as they were.
void ShowLayerTotal(screens::ScreenForm& form, const char* total) {
    if (screens::RecalculateOrTell(form.windowTitle().toStdString(),
                                   [&] { calc::CalcVariable(total, vb::Variant(total)); })) {
        ShowStored(form, total);
    } else if (auto* box = qobject_cast<QLineEdit*>(form.controlByName(total))) {
        box->clear();
    }
}

// A deleted layer row recomputes the total and shows it; a cancelled delete leaves it.
void RecalcTotalAfterRowDelete(screens::ScreenForm& form, screens::Grid& grid, const char* total) {
    auto remove = grid.onRowDelete;
    grid.onRowDelete = [&form, &grid, remove, total](long row, bool& cancel) {
        sys::BusyScope busy;
        remove(row, cancel);
        grid.Refresh();
        if (!cancel) ShowLayerTotal(form, total);
        form.queueFocus(&grid);
    };
}

// Stores the layer coefficient that goes with the row's material and reloads the form.
void SetLayerCoefByMaterial(screens::Form& form, long row, const std::string& material) {
    store::SetProjectRValueAt("ACSURFLC", vb::Variant(row), vb::Null,
                              screens::LayerCoefficientOfMaterial(material));
    screens::RefreshScreenFields(form);
}

}  // namespace

std::optional<double> ProposedElasticModulus(const QString& modulusOfRuptureText) {
    if (modulusOfRuptureText.trimmed().isEmpty()) return std::nullopt;
    const auto mr = screens::DisplayedNumber(modulusOfRuptureText.toStdString());
    if (!mr || !(*mr > 0)) return std::nullopt;
    return calc::kEcPerModulusOfRupture * *mr;
}

// ---------------------------------------------------------------------------------------------
// ExR and ExC

ExistingSlabScreen::ExistingSlabScreen(bool composite)
    : ScreenForm(composite ? kExistingCompositeWindow : kExistingRigidWindow),
      composite_(composite) {
    setWindowTitle(composite ? kExCCaption : kExRCaption);
    setRowLook(kEvaluationRows);
    setFormSizeTwips(composite ? 6600 : 6315, composite ? 4605 : 4005);
    const QString first = composite ? "ACACPCACT" : "EXISTDEPTH";
    setFirstField(first);
    addGroup(first, "EXISTC");

    auto* frame = new QGroupBox(this);
    auto* rows = new QGridLayout(frame);
    rows->setColumnStretch(0, 1);
    QList<QWidget*> order;
    const screens::BoxRow slabRows[] = {
        {.variable = "ACACPCACT", .caption = "Existing AC Layer Thickness", .units = "in"},
        {.variable = "EXISTDEPTH", .caption = "Existing PCC Slab Thickness", .units = "in"},
        {.variable = "EXISTMR", .caption = "Existing PCC Modulus of Rupture", .units = "psi"},
        {.variable = "EXISTEC", .caption = "Existing PCC Modulus of Elasticity", .units = "psi"},
        {.variable = "EXISTJ", .caption = "Existing Load Transfer, J"},
        {.variable = "EXISTK", .caption = "Effective Mod. Subgrade Reaction, k", .units = "psi/in"},
        {.variable = "EXISTC", .caption = "Drainage Coefficient, Cd"},
    };
    // The rigid pavement has no AC layer.
    for (const screens::BoxRow& r : std::span(slabRows).subspan(composite ? 0 : 1))
        order << addBoxRow(rows, r);
    QPushButton* ok = screens::AddCloseCommand(*this, "cmdClose");
    QPushButton* help = addFieldHelpButton(kHelpButtonCaption);
    order << ok << help;
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void ExistingSlabScreen::formLoad() {
    ScreenForm::formLoad();
    screens::FitWindowToContents(*this);
}

void ExistingSlabScreen::formUnload(bool& cancel) {
    (void)cancel;
    vb::SkipFailure("existing pavement: overlay options", [] { screens::UpdateOverlayOptions(); });
}

void ExistingSlabScreen::openKValueHelp() {
    screens::Form* hk = showWindow(QStringLiteral("H_K"));
    if (!hk) return;
    const QString self = windowName();
    auto setHidden = [hk](const char* name, const QString& text) {
        if (QLineEdit* box = hk->hiddenText(name)) box->setText(text);
    };
    QApplication::processEvents();
    setHidden("FieldName", "EXISTK");
    if (composite_) {
        QApplication::processEvents();
        setHidden("FormName", self);
        screens::StoreOrTell("FieldName", [&] { StoreScalar("FieldName", "EXISTK"); });
        screens::StoreOrTell("FormName", [&] { StoreScalar("FormName", self); });
    } else {
        screens::StoreOrTell("FieldName", [&] { StoreScalar("FieldName", "EXISTK"); });
        setHidden("Dim2", QString());
        QApplication::processEvents();
        setHidden("FormName", self);
        screens::StoreOrTell("FormName", [&] { StoreScalar("FormName", self); });
    }
}

void ExistingSlabScreen::helpClicked() {
    if (!screens::BeginFieldHelp(*this)) return;
    const QString field = solveForField();
    if (field == "EXISTK" && screens::WindowRegistry::instance().isRegistered("H_K")) {
        openKValueHelp();
        return;
    }
    // An empty elastic modulus is proposed from the modulus of rupture, when that has a value.
    if (field == "EXISTEC" && box("EXISTEC")->text().isEmpty()) {
        if (const auto ec = ProposedElasticModulus(box("EXISTMR")->text())) {
            screens::StoreOrTell("EXISTEC", [&] {
                store::SetProjectValue("EXISTEC", vb::Null, vb::Null, vb::Variant(*ec));
            });
        }
    }
    vb::SkipFailure("existing pavement: field help", [&] { screens::ShowFieldHelp(*this); });
}

// ---------------------------------------------------------------------------------------------
// ExF

namespace {
const QStringList kExFFields = {"EXISTMAT", "ExistLT", "ExistDC", "ACsurfLC", "EXISTEFSN"};
const QStringList kExFCaptions = {"Layer Material", "Layer Thickness", "Drainage Coefficient",
                                  "Layer Coefficient", "Effective Structural Number"};
// Whether the first layer row holds nothing: no material, thickness or coefficient.
bool FirstLayerEmpty() {
    for (const QString& name : kExFFields.mid(0, 4)) {
        if (!store::GetProjectValueText(name.toStdString(), vb::Variant(1), vb::Null).empty())
            return false;
    }
    return true;
}
}  // namespace

ExistingFlexibleScreen::ExistingFlexibleScreen() : ScreenForm(kExistingFlexibleWindow) {
    setWindowTitle(kExFCaption);
    setRowLook(kEvaluationRows);
    setFormSizeTwips(8070, 4920);
    setFirstField("Grid");
    addGroup("EXISTRM", "EXISTEP");

    auto* frame = new QGroupBox(this);
    grid_ = MakeLayerGrid(*this, frame);
    QHBoxLayout* units = LayerUnitsRow(*this, frame, "EXISTLT");
    auto* rows = new QGridLayout;
    rows->setColumnStretch(0, 1);
    addBoxRow(rows, {.variable = "EXISTEFSNSUM",
                     .caption = "\u03A3SN",
                     .units = screens::kUnitsCaption,
                     .kind = screens::BoxKind::Locked});
    QLineEdit* rm = addBoxRow(
        rows,
        {.variable = "EXISTRM", .caption = "Existing Soil Resilient Modulus", .units = "psi"});
    QLineEdit* ep = addBoxRow(rows, {.variable = "EXISTEP",
                                     .caption = "Effective Modulus of the Pavement, Ep",
                                     .units = "psi"});
    auto* list = new QLineEdit(this);
    list->hide();
    addControl(list, "GridList");
    list->setProperty("kvHiddenState", true);
    addDim2();
    connect(hiddenText("Dim2"), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) hiddenText("Dim2")->clear();
    });
    QPushButton* ok = screens::AddCloseCommand(*this, "cmdClose");
    QPushButton* help = addFieldHelpButton(kHelpButtonCaption);
    setTabOrder(grid_, rm);
    setTabOrder(rm, ep);
    setTabOrder(ep, ok);
    setTabOrder(ok, help);

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(units);
    frameLayout->addWidget(grid_);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(rows, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(help);
    buttons->addStretch(1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);

    screens::GridBindingOptions options;
    options.exemptColumn = 0;
    options.recalcAfterWrite = false;
    screens::BindGridEvents(*this, *grid_, options);
    auto write = grid_->onCellWrite;
    grid_->onCellWrite = [this, write](long row, int column, const vb::Variant& value) {
        write(row, column, value);
        // A layer gets m = 1 unless the engineer enters another value.
        screens::StoreOrTell("ExistDC", [&] {
            if (store::GetProjectValueText("ExistDC", vb::Variant(row), vb::Null).empty())
                store::SetProjectValue("ExistDC", vb::Variant(row), vb::Null, vb::Variant(1));
        });
        screens::RecalcOutputFields(*this, "", static_cast<int16_t>(row));
    };
    RecalcTotalAfterRowDelete(*this, *grid_, "EXISTEFSNSUM");
    auto key = grid_->onKeyDown;
    grid_->onKeyDown = [this, key](int& keyCode, int shift) {
        key(keyCode, shift);
        setSolveForField(grid_->dataField(grid_->col()));
    };
    auto enter = grid_->onColumnEnter;
    grid_->onColumnEnter = [this, enter] {
        enter();
        if (grid_->column(SelectedCell(*grid_).column).caption == "Layer Material")
            queueFocus(grid_);
    };
}

void ExistingFlexibleScreen::formLoad() {
    ScreenForm::formLoad();
    // A new pavement starts with its surface layer. A first layer with anything entered (a row
    // moved up by a delete has its own values) is the user's and keeps what it holds.
    screens::StoreOrTell("ExistMat", [] {
        if (FirstLayerEmpty()) {
            store::SetProjectValue("ExistMat", vb::Variant(1), vb::Null,
                                   vb::Variant("Flexible Surface"));
            store::SetProjectValue("ExistDC", vb::Variant(1), vb::Null, vb::Variant(1));
        }
    });
    SetUpLayerGrid(*this, *grid_, kExFFields, kExFCaptions);
    LayOutGridColumns(*grid_, {2000, 840, 840, 840, 1800}, kLayerRows);
    screens::FitWindowToContents(*this);
}

void ExistingFlexibleScreen::formActivate() {
    hiddenText("Dim2")->clear();
    ScreenForm::formActivate();
    LayOutGridColumns(*grid_, {2000, 840, 840, 840, 1800}, kLayerRows);
    screens::FitWindowToContents(*this);
    // The layers may have changed elsewhere (the condition survey help shares them): their
    // total follows the rows shown.
    if (screens::RecalculateOrTell(kExFCaption, [&] { screens::RecalcGridScreenOutputs(*this); })) {
        ShowLayerTotal(*this, "EXISTEFSNSUM");
    } else {
        box("EXISTEFSNSUM")->clear();
    }
}

void ExistingFlexibleScreen::formUnload(bool& cancel) {
    (void)cancel;
    vb::SkipFailure("existing pavement: overlay options", [] { screens::UpdateOverlayOptions(); });
}

void ExistingFlexibleScreen::helpClicked() {
    if (!screens::BeginFieldHelp(*this)) return;
    const QString field = solveForField();
    if (field == "EXISTRM") {
        screens::StoreOrTell("FieldName", [&] { StoreScalar("FieldName", "EXISTRM"); });
        screens::StoreOrTell("V", [&] {
            const auto v = screens::DisplayedNumber(box("EXISTRM")->text().toStdString());
            StoreScalar("V", QString::fromStdString(vb::CStr(v.value_or(0))));
        });
        if (screens::Form* srm = showWindow(QStringLiteral("H_SRM"))) {
            if (QLineEdit* target = srm->hiddenText("FieldName")) target->setText("EXISTRM");
            screens::HelpTargetVariable = vb::Variant("EXISTRM");
            QApplication::processEvents();
        }
        return;
    }
    bool served = false;
    vb::SkipFailure("existing pavement: cell help",
                    [&] { served = ServeGridHelp(*this, *grid_, kExFFields.mid(0, 4)); });
    if (served) return;
    vb::SkipFailure("existing pavement: field help", [&] { screens::ShowFieldHelp(*this); });
}

// ---------------------------------------------------------------------------------------------
// SNCHELP

namespace {
const QStringList kSncFields = {"EXISTMAT", "EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN"};
const QStringList kSncCaptions = {"Layer Material", "Layer Thickness", "Drainage Coefficient,  m",
                                  "Layer Coefficient,  a", "Layer Structural Number, SNi"};

// Whether any layer has a structural number.
bool AnyLayer() {
    for (int row = 1; row <= kLayerRows; ++row) {
        if (!store::GetProjectRawRValueAt("EXISTEFSN", vb::Variant(row), vb::Null).isNull())
            return true;
    }
    return false;
}
}  // namespace

ConditionSurveyHelp::ConditionSurveyHelp() : ScreenForm(kConditionSurveyWindow) {
    setWindowTitle(kSncCaption);
    setRowLook(kEvaluationRows);

    auto* intro = new QLabel(kSncIntro, this);
    intro->setWordWrap(true);
    addControl(intro, "Label1");
    auto* frame = new QGroupBox(this);
    grid_ = MakeLayerGrid(*this, frame);
    QHBoxLayout* units = LayerUnitsRow(*this, frame, "ExistLT");
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(units);
    frameLayout->addWidget(grid_);
    auto* rows = new QGridLayout;
    rows->setColumnStretch(0, 1);
    addBoxRow(rows, {.variable = "SNEFFTOT",
                     .caption = kSncTotalCaption,
                     .units = "ESN",
                     .kind = screens::BoxKind::Locked});
    QLineEdit* fieldName = addHiddenText("FieldName");
    setTag(fieldName, "FieldName");
    addHiddenText("FormName");
    addDim2();
    auto* list = new QLineEdit(this);
    list->hide();
    list->setProperty("kvHiddenState", true);
    addControl(list, "GridList");
    QPushButton* ok = addCommand(kConditionSurveyOkControl, "&OK", [this] {
        handsBack_ = true;
        vb::SkipFailure("condition survey: close", [&] { screens::UnloadForm(*this); });
        // Still open (a closing refused): the next closing decides again.
        handsBack_ = false;
    });
    QPushButton* help = addFieldHelpButton(kHelpButtonCaption);
    // Esc closes as the close box does: without the OK button's own write; Enter as OK does.
    setClosesOnEscape(true);
    screens::SetEnterPresses(*this, ok);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(rows, 1);
    bottom->addWidget(ok);
    bottom->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);

    screens::GridBindingOptions options;
    options.exemptColumn = 0;
    options.recalcAfterWrite = false;
    options.useHelpIndex = true;
    screens::BindGridEvents(*this, *grid_, options);
    auto write = grid_->onCellWrite;
    grid_->onCellWrite = [this, write](long row, int column, const vb::Variant& value) {
        write(row, column, value);
        if (grid_->dataField(column) == "EXISTMAT") {
            screens::StoreOrTell("ACSURFLC", [&] {
                SetLayerCoefByMaterial(*this, row, value.isNull() ? "" : value.toString());
            });
        }
        // The row's structural number and the total, both shown again.
        screens::RecalcOutputFields(*this, "", static_cast<int16_t>(row));
        stale_ = false;
        layersEdited_ = true;
    };
    RecalcTotalAfterRowDelete(*this, *grid_, "SNEFFTOT");
    auto remove = grid_->onRowDelete;
    grid_->onRowDelete = [this, remove](long row, bool& cancel) {
        remove(row, cancel);
        if (!cancel) layersEdited_ = true;
    };
    auto move = grid_->onCellMove;
    grid_->onCellMove = [this, move](const vb::Variant& last, int lastColumn) {
        if (move) move(last, lastColumn);
        if (!std::exchange(autoCursor_, false)) cellChosen_ = true;
    };
    auto key = grid_->onKeyDown;
    grid_->onKeyDown = [this, key](int& keyCode, int shift) {
        // The material comes from the list: typing does not start an edit of its cell.
        if (grid_->col() == 0 && !grid_->isEditing() && keyCode >= 32 && keyCode < 112 &&
            keyCode != 46) {
            keyCode = 0;
            return;
        }
        key(keyCode, shift);
    };
    auto enter = grid_->onColumnEnter;
    grid_->onColumnEnter = [this, enter] {
        enter();
        queueFocus(grid_);
    };
}

void ConditionSurveyHelp::formLoad() {
    setSizeTwips(8475, 4710);
    // The opener names the variable that receives the total as it opens the window; the name is
    // kept from then on, so that another help opened meanwhile, which notes its own field in the
    // same project value, never takes the total.
    vb::SkipFailure("condition survey: read the receiving variable", [&] {
        hiddenText("FieldName")->setText(QString::fromStdString(ProjectText("FieldName")));
    });
    SetUpLayerGrid(*this, *grid_, kSncFields, kSncCaptions);
    LayOutGridColumns(*grid_, {2000, 1000, 1000, 1000, 1500}, kLayerRows);
    screens::FitWindowToContents(*this);
}

void ConditionSurveyHelp::formActivate() {
    vb::SkipFailure("condition survey: show", [&] { screens::LoadScreenFields(*this); });
    screens::FitWindowToContents(*this);
    // Whenever the window is shown, the total is the one its rows give now (they may have been
    // changed on the existing pavement screen meanwhile), so that what is seen is what goes
    // back. Without a layer, or with a total that cannot be computed, the field's own value is
    // shown, and nothing goes back.
    stale_ = false;
    if (AnyLayer()) {
        stale_ = !screens::RecalculateOrTell(kSncCaption, [&] {
            screens::RecalcGridScreenOutputs(*this);
            calc::CalcVariable("SNEFFTOT", vb::Variant("SNEFFTOT"));
            ShowStored(*this, "SNEFFTOT");
        });
        if (!stale_) return;
    }
    showServedValue();
}

void ConditionSurveyHelp::showServedValue() {
    box("SNEFFTOT")->setText(servedValue());
}

QString ConditionSurveyHelp::servedValue() const {
    const std::string target = hiddenText("FieldName")->text().toStdString();
    QString shown;
    vb::SkipFailure("condition survey: read the field's value", [&] {
        if (!target.empty())
            shown = QString::fromStdString(store::GetProjectValueText(target, vb::Null, vb::Null));
    });
    return shown;
}

void ConditionSurveyHelp::formUnload(bool& cancel) {
    (void)cancel;
    const QString target = hiddenText("FieldName")->text();
    // The total of the rows goes into the field as typed there, as shown, when it differs from
    // the field's value: a help whose rows give the field's value changes nothing, its caller's
    // status included. An empty grid hands nothing back, nor does a total that could not be
    // computed. Closed by its close box or Esc with no layer changed here, the help hands
    // nothing back, so that a value typed on the caller stays; OK always hands the total back.
    if (!target.isEmpty() && !stale_ && AnyLayer() && (handsBack_ || layersEdited_)) {
        const bool computed = screens::RecalculateOrTell(kSncCaption, [&] {
            calc::CalcVariable("SNEFFTOT", vb::Variant("SNEFFTOT"));
            ShowStored(*this, "SNEFFTOT");
        });
        const QString total = box("SNEFFTOT")->text();
        const auto number = [](const QString& text) {
            return screens::DisplayedNumber(text.toStdString());
        };
        const QString before = servedValue();
        const bool same = !before.isEmpty() && number(total) == number(before);
        // The field shows the total as shown here and keeps it with every digit computed.
        std::optional<double> exact;
        vb::SkipFailure("condition survey: the total computed",
                        [&] { exact = store::GetProjectRValue("SNEFFTOT"); });
        if (computed && !total.isEmpty() && !same)
            screens::EnterIntoField(hiddenText("FormName")->text(), target, total, exact);
    }
    screens::RecalculateOrTell(kSncCaption,
                               [&] { screens::HandBackChange(false, screens::WarningSide::Both); });
}

bool ConditionSurveyHelp::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!cellChosen_ && widget && (widget == grid_ || grid_->isAncestorOf(widget))) {
        switch (event->type()) {
            case QEvent::FocusIn:
                // Taking the focus without a cursor, the grid puts one on its first cell.
                autoCursor_ = widget == grid_ && !grid_->currentIndex().isValid() &&
                              static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason;
                break;
            case QEvent::FocusOut:
                autoCursor_ = false;
                break;
            case QEvent::MouseButtonPress:
                cellChosen_ = true;
                break;
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                cellChosen_ = !(key->modifiers() & Qt::AltModifier) && key->key() != Qt::Key_F1 &&
                              key->key() != Qt::Key_Escape;
                break;
            }
            default:
                break;
        }
    }
    return ScreenForm::eventFilter(watched, event);
}

void ConditionSurveyHelp::helpClicked() {
    // The grid puts its cursor on the first cell as it takes the focus: until the user chooses
    // a cell, no field is selected and the help asks for one.
    if (!cellChosen_) setSolveForField(QString());
    const QString field = solveForField();
    if (kSncFields.contains(field)) {
        vb::SkipFailure("condition survey: cell help", [&] {
            const GridCell cell = SelectedCell(*grid_);
            screens::ShowGridScreenHelp(*this, cell.row, cell.column);
        });
        return;
    }
    screens::DefaultHelpButton(*this);
}

}  // namespace kv::evaluation
