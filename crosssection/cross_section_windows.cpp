/*
 * Builds each cross-section window from a fixed table of specs and draws its charts. The
 * constructor looks up the window's spec by name and places its chart controls, labels and close
 * button, converting twip rectangles to pixels. formLoad then sizes and centres the frame, makes
 * the window current and calls draw, which runs the spec's plot. Registration adds a factory for
 * each spec name not yet registered and hooks a redraw on unit switch, so a changed unit system
 * redraws through the same plot.
 */
#include "crosssection/cross_section_windows.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <functional>

#include "crosssection/chart_control.h"
#include "crosssection/cross_section_plots.h"
#include "crosssection/cross_section_texts.h"
#include "platform/sys/environment.h"
#include "screens/engine_state.h"
#include "screens/unit_switch.h"
#include "screens/window_registry.h"

namespace kv::crosssection {

namespace {

constexpr Rgb kOrange{255, 153, 0};

struct Placed {
    const char* name = "";
    QRect twips;  // left, top, width, height
};

// A chart of a window: its place, the band fills of its template, bottom up, and the side of
// its legend.
struct ChartSpec {
    const char* name;
    QRect twips;
    std::vector<BandFill> fills;
    bool legendLeft = false;
};

// One window of the family: outer size in twips, charts, the labels under them, the close
// button, and the plot that draws the charts from the project values.
struct WindowSpec {
    const char* name;
    int width = 0;
    int height = 0;
    std::vector<ChartSpec> charts;
    std::vector<Placed> labels;
    const char* labelText = "";  // what a label shows until a plot writes it
    QRect close;
    // False only for the combined window, whose formLoad then leaves the pointer to the two plots,
    // each of which sets it busy for its own lifetime.
    bool busyPointer = true;
    // Every spec in the table sets this, which is why DrawCrossSection calls it without a null
    // check.
    void (*plot)(screens::Form& window) = nullptr;
};

// Returns null when the control is missing or is not a ChartControl; callers then draw nothing.
ChartModel* ModelOf(screens::Form& window, const char* chartName) {
    auto* control = qobject_cast<ChartControl*>(window.controlByName(chartName));
    return control ? &control->chart() : nullptr;
}

// A plot of the window's one chart.
template <void (*Plot)(ChartModel&)>
void PlotChart1(screens::Form& window) {
    // A window without a ChartControl named Chart1 is left undrawn.
    if (ChartModel* chart = ModelOf(window, "Chart1")) Plot(*chart);
}

// Single-window variants: a screen code other than DeS adds no filler row, so the scaleMax of 0 is
// never used.
void PlotRigid(ChartModel& chart) {
    PlotRigidCrossSection(chart, "DeR", 0);
}
void PlotFlexible(ChartModel& chart) {
    PlotFlexibleCrossSection(chart, "DeF", 0);
}

// The flexible chart on the right, the rigid on the left, both on the scale of the thicker.
void PlotCombined(screens::Form& window) {
    ChartModel* chart1 = ModelOf(window, "Chart1");
    ChartModel* chart2 = ModelOf(window, "Chart2");
    // Both charts are required; if either is missing, neither is drawn.
    if (!chart1 || !chart2) return;
    // A value that cannot be read reads 0 here; the chart it belongs to is left empty and told.
    double flexible = 0, rigid = 0;
    GetFlexibleTotalThickness(flexible);
    GetRigidTotalThickness(rigid);
    // The thicker design's chart gets scaleMax 0 and no filler, while the thinner one is topped up
    // to the thicker total. Example: flexible 12, rigid 9 gives the rigid filler row 5 a value of
    // 12 − 9 = 3. On a tie the else branch gives the flexible chart a filler of rigid − flexible =
    // 0.
    if (flexible > rigid) {
        PlotFlexibleCrossSection(*chart1, "DeS", 0);
        PlotRigidCrossSection(*chart2, "DeS", flexible);
    } else {
        PlotFlexibleCrossSection(*chart1, "DeS", rigid);
        PlotRigidCrossSection(*chart2, "DeS", 0);
    }
}

// Four fills for rigid rows 2 to 5 (subgrade, base, slab, filler), listed bottom up.
std::vector<BandFill> RigidFills() {
    return {Stripes(kBlack, kOrange), Solid(kOrange), Solid({151, 150, 150}), Solid(kWhite)};
}
// Eight fills for flexible rows 2 to 9: subgrade, the six layers, then the filler.
std::vector<BandFill> FlexibleFills() {
    return {
        Stripes(kBlack, kOrange), Solid({255, 102, 0}), Solid({128, 0, 0}), Solid({255, 204, 0}),
        Solid({153, 51, 0}),      Solid(kOrange),       Solid(kBlack),      Solid(kWhite)};
}
// Eight fills for rows 2 to 9 of the existing-layer charts: subgrade, the six existing layers,
// then the overlay row 9.
std::vector<BandFill> ExistingLayerFills() {
    return {Stripes(kBlack, kOrange), Solid({128, 0, 0}),    Solid({255, 102, 0}),
            Solid({153, 51, 0}),      Solid({255, 204, 0}),  Solid(kOrange),
            Grid(kWhite, kBlack),     Solid({192, 192, 192})};
}

// Built once on first call as a function-local static; SpecOf and CrossSectionWindowNames walk it
// in this order. All sizes and rectangles are twips, and Pixels converts them when the controls
// are placed.
const std::vector<WindowSpec>& Specs() {
    static const std::vector<WindowSpec> specs = {
        {.name = kFlexibleName,
         .width = 7035,
         .height = 6840,
         .charts = {{.name = "Chart1", .twips = {0, 15, 6900, 5940}, .fills = FlexibleFills()}},
         .labels = {{.name = kTotalLabel, .twips = {900, 6000, 3975, 315}}},
         .close = {5700, 6000, 1170, 420},
         .plot = PlotChart1<PlotFlexible>},
        {.name = kRigidName,
         .width = 7035,
         .height = 6840,
         .charts = {{.name = "Chart1", .twips = {0, 0, 6915, 5880}, .fills = RigidFills()}},
         .labels = {{.name = kTotalLabel, .twips = {360, 6000, 4875, 315}}},
         .close = {5700, 5940, 1170, 420},
         .plot = PlotChart1<PlotRigid>},
        {.name = kCombinedName,
         .width = 10455,
         .height = 6780,
         .charts = {{.name = "Chart2",
                     .twips = {0, 0, 5055, 5940},
                     .fills = RigidFills(),
                     .legendLeft = true},
                    {.name = "Chart1", .twips = {5160, 0, 5100, 5940}, .fills = FlexibleFills()}},
         .labels = {{.name = kRigidLabelCombined, .twips = {1260, 5940, 3675, 315}},
                    {.name = kFlexibleLabelCombined, .twips = {5100, 5940, 3675, 315}}},
         .labelText = "Label1",
         .close = {9060, 5940, 1170, 420},
         .busyPointer = false,
         .plot = PlotCombined},
        {.name = kACOnACName,
         .width = 7035,
         .height = 6735,
         .charts = {{.name = "Chart1",
                     .twips = {0, -45, 6900, 5880},
                     .fills = ExistingLayerFills()}},
         .labels = {{.name = kTotalLabel, .twips = {315, 5940, 4875, 315}}},
         .close = {5595, 5880, 1230, 420},
         .plot = PlotChart1<PlotACOverlayACCrossSection>},
        {.name = kACOnACPCCName,
         .width = 7035,
         .height = 6840,
         .charts = {{.name = "Chart1",
                     .twips = {60, 60, 6900, 5790},
                     .fills = {Stripes(kBlack, kOrange), Stripes(kWhite, kBlack),
                               Grid(kWhite, kBlack), Solid(kBlack), Solid(kWhite)}}},
         .labels = {{.name = kTotalLabel, .twips = {420, 6000, 4875, 315}}},
         .close = {5700, 5940, 1170, 420},
         .plot = PlotChart1<PlotACOverlayACPCCCrossSection>},
        {.name = kACOnFracturedName,
         .width = 7035,
         .height = 6840,
         .charts = {{.name = "Chart1",
                     .twips = {0, 60, 6900, 5790},
                     .fills = {Stripes(kBlack, kOrange), Solid(kOrange),
                               Stripes(kWhite, {128, 128, 128}), Solid(kBlack), Solid(kWhite)}}},
         .labels = {{.name = kTotalLabel, .twips = {300, 5940, 4875, 315}}},
         .close = {5700, 5940, 1170, 420},
         .plot = PlotChart1<PlotACOverlayFracturedPCCCrossSection>},
        {.name = kACOnPCCName,
         .width = 7035,
         .height = 6840,
         .charts = {{.name = "Chart1",
                     .twips = {0, 60, 6900, 5790},
                     .fills = {Stripes(kBlack, kOrange), Solid(kOrange),
                               Stripes(kWhite, {150, 150, 150}), Solid(kBlack)}}},
         .labels = {{.name = kTotalLabel, .twips = {300, 5940, 4875, 315}}},
         .close = {5700, 5940, 1170, 420},
         .plot = PlotChart1<PlotACOverlayPCCCrossSection>},
        {.name = kBondedName,
         .width = 7035,
         .height = 6840,
         .charts = {{.name = "Chart1",
                     .twips = {0, 60, 6900, 5790},
                     .fills = {Stripes(kBlack, kOrange), Stripes(kWhite, {128, 128, 128}),
                               Solid({192, 192, 192}), Solid(kWhite)}}},
         .labels = {{.name = kTotalLabel, .twips = {240, 5940, 4875, 315}}},
         .close = {5700, 5940, 1170, 420},
         .plot = PlotChart1<PlotBondedOverlayCrossSection>},
        {.name = kUnbondedName,
         .width = 7035,
         .height = 6840,
         .charts = {{.name = "Chart1",
                     .twips = {0, 60, 6900, 5790},
                     .fills = {Stripes(kBlack, kOrange), Stripes(kWhite, {128, 128, 128}),
                               Solid(kBlack), Solid({192, 192, 192})}}},
         .labels = {{.name = kTotalLabel, .twips = {240, 5940, 4875, 315}}},
         .close = {5640, 5940, 1170, 420},
         .plot = PlotChart1<PlotUnbondedOverlayCrossSection>},
        {.name = kWhitetoppingName,
         .width = 7035,
         .height = 6840,
         .charts = {{.name = "Chart1", .twips = {0, 0, 6900, 5880}, .fills = ExistingLayerFills()}},
         .labels = {{.name = kTotalLabel, .twips = {300, 5940, 4875, 315}}},
         .close = {5640, 5940, 1170, 420},
         .plot = PlotChart1<PlotWhitetoppingCrossSection>},
    };
    return specs;
}

// Linear search by exact name. For a window not in the table it returns null, and the constructor,
// formLoad and DrawCrossSection then do nothing further.
const WindowSpec* SpecOf(const QString& name) {
    for (const WindowSpec& s : Specs())
        if (name == s.name) return &s;
    return nullptr;
}

// Converts each of the four values on its own, with width and height taken as lengths rather than
// right and bottom edges.
QRect Pixels(const QRect& twips) {
    return {screens::Form::twipsToPixels(twips.x()), screens::Form::twipsToPixels(twips.y()),
            screens::Form::twipsToPixels(twips.width()),
            screens::Form::twipsToPixels(twips.height())};
}

}  // namespace

// The title is set even for an unknown name. Controls are added under their spec names so that
// plots and label writers find them through controlByName.
CrossSectionWindow::CrossSectionWindow(const QString& windowName) : Form(windowName) {
    setWindowTitle(kWindowCaption);
    const WindowSpec* spec = SpecOf(windowName);
    if (!spec) return;
    for (const ChartSpec& c : spec->charts) {
        auto* chart = new ChartControl(c.fills, c.legendLeft, this);
        chart->setGeometry(Pixels(c.twips));
        addControl(chart, c.name);
    }
    for (const Placed& l : spec->labels) {
        // Every label starts with the spec's labelText, which is empty except in the combined
        // window, until a plot writes the total.
        auto* label = new QLabel(QString::fromUtf8(spec->labelText), this);
        label->setGeometry(Pixels(l.twips));
        addControl(label, l.name);
    }
    auto* close = new QPushButton(kCloseCaption, this);
    close->setGeometry(Pixels(spec->close));
    addControl(close, QStringLiteral("cmdbClose"));
    connect(close, &QPushButton::clicked, this, [this] { unloadForm(); });
    setClosesOnEscape(true);
}

ChartControl* CrossSectionWindow::chartControl(const QString& name) const {
    return qobject_cast<ChartControl*>(controlByName(name));
}

QLabel* CrossSectionWindow::label(const QString& name) const {
    return qobject_cast<QLabel*>(controlByName(name));
}

void CrossSectionWindow::formLoad() {
    const WindowSpec* spec = SpecOf(windowName());
    if (!spec) return;
    if (spec->busyPointer) sys::busyPointer().SetBusy(true);
    // Outer size in twips, centred on the main window's client area (a negative offset stays).
    QWidget* frame = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
    const int w = twipsToPixels(spec->width);
    const int h = twipsToPixels(spec->height);
    frame->resize(w, h);
    // The viewport's pixel size times 15 gives twips, and CentreOffsetTwips halves the difference.
    // Example: a 12000-twip viewport and the 7035-twip window give (12000 − 7035) / 2 = 2482. A
    // viewport smaller than the window gives a negative offset, which is kept.
    if (auto* sw = subWindow(); sw && sw->mdiArea()) {
        const QWidget* host = sw->mdiArea()->viewport();
        frame->move(twipsToPixels(CentreOffsetTwips(host->width() * 15, spec->width)),
                    twipsToPixels(CentreOffsetTwips(host->height() * 15, spec->height)));
    }
    // Set as the current form before draw runs the plot.
    screens::CurrentForm = this;
    draw();
    if (spec->busyPointer) sys::busyPointer().SetBusy(false);
}

void CrossSectionWindow::draw() {
    DrawCrossSection(*this);
}

// A free function so that the unit redisplay hook can redraw any registered form; a form whose
// name is not in the table is left alone.
void DrawCrossSection(screens::Form& window) {
    if (const WindowSpec* spec = SpecOf(window.windowName())) spec->plot(window);
}

QStringList CrossSectionWindowNames() {
    QStringList names;
    for (const WindowSpec& s : Specs()) names << s.name;
    return names;
}

// A name that is already registered keeps its existing factory, but the unit redisplay hook is
// registered again for every name on each call.
void RegisterCrossSectionWindows() {
    auto& registry = screens::WindowRegistry::instance();
    for (const QString& name : CrossSectionWindowNames()) {
        if (!registry.isRegistered(name))
            registry.registerWindow(name, [name] { return new CrossSectionWindow(name); });
        screens::RegisterUnitRedisplay(name, [](screens::Form& form) { DrawCrossSection(form); });
    }
}

}  // namespace kv::crosssection
