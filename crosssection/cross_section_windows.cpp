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
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/unit_switch.h"
#include "screens/window_registry.h"

namespace kv::crosssection {

namespace {

constexpr Rgb kOrange{255, 153, 0};

struct Placed {
    const char* name;
    QRect twips;  // left, top, width, height
};

// One window of the family: size, chart and label places, the chart templates and its plot.
struct WindowSpec {
    const char* name;
    int width, height;  // outer size in twips
    std::vector<Placed> charts;
    std::vector<Placed> labels;
    QRect close;
    bool busyPointer;
};

std::vector<BandFill> RigidFills() {
    return {Stripes(kBlack, kOrange), Solid(kOrange), Solid({151, 150, 150}), Solid(kWhite)};
}
std::vector<BandFill> FlexibleFills() {
    return {
        Stripes(kBlack, kOrange), Solid({255, 102, 0}), Solid({128, 0, 0}), Solid({255, 204, 0}),
        Solid({153, 51, 0}),      Solid(kOrange),       Solid(kBlack),      Solid(kWhite)};
}
std::vector<BandFill> ExistingLayerFills() {
    return {Stripes(kBlack, kOrange), Solid({128, 0, 0}),    Solid({255, 102, 0}),
            Solid({153, 51, 0}),      Solid({255, 204, 0}),  Solid(kOrange),
            Grid(kWhite, kBlack),     Solid({192, 192, 192})};
}

std::vector<BandFill> FillsOf(const QString& window, const QString& chart) {
    if (window == kRigidName || (window == kCombinedName && chart == "Chart2")) return RigidFills();
    if (window == kFlexibleName || window == kCombinedName) return FlexibleFills();
    if (window == kACOnACName || window == kWhitetoppingName) return ExistingLayerFills();
    if (window == kACOnACPCCName)
        return {Stripes(kBlack, kOrange), Stripes(kWhite, kBlack), Grid(kWhite, kBlack),
                Solid(kBlack), Solid(kWhite)};
    if (window == kACOnFracturedName)
        return {Stripes(kBlack, kOrange), Solid(kOrange), Stripes(kWhite, {128, 128, 128}),
                Solid(kBlack), Solid(kWhite)};
    if (window == kACOnPCCName)
        return {Stripes(kBlack, kOrange), Solid(kOrange), Stripes(kWhite, {150, 150, 150}),
                Solid(kBlack)};
    if (window == kBondedName)
        return {Stripes(kBlack, kOrange), Stripes(kWhite, {128, 128, 128}), Solid({192, 192, 192}),
                Solid(kWhite)};
    if (window == kUnbondedName)
        return {Stripes(kBlack, kOrange), Stripes(kWhite, {128, 128, 128}), Solid(kBlack),
                Solid({192, 192, 192})};
    return {};
}

const std::vector<WindowSpec>& Specs() {
    static const std::vector<WindowSpec> specs = {
        {kFlexibleName,
         7035,
         6840,
         {{"Chart1", {0, 15, 6900, 5940}}},
         {{kTotalLabel, {900, 6000, 3975, 315}}},
         {5700, 6000, 1170, 420},
         true},
        {kRigidName,
         7035,
         6840,
         {{"Chart1", {0, 0, 6915, 5880}}},
         {{kTotalLabel, {360, 6000, 4875, 315}}},
         {5700, 5940, 1170, 420},
         true},
        {kCombinedName,
         10455,
         6780,
         {{"Chart2", {0, 0, 5055, 5940}}, {"Chart1", {5160, 0, 5100, 5940}}},
         {{kRigidLabelCombined, {1260, 5940, 3675, 315}},
          {kFlexibleLabelCombined, {5100, 5940, 3675, 315}}},
         {9060, 5940, 1170, 420},
         false},
        {kACOnACName,
         7035,
         6735,
         {{"Chart1", {0, -45, 6900, 5880}}},
         {{kTotalLabel, {315, 5940, 4875, 315}}},
         {5595, 5880, 1230, 420},
         true},
        {kACOnACPCCName,
         7035,
         6840,
         {{"Chart1", {60, 60, 6900, 5790}}},
         {{kTotalLabel, {420, 6000, 4875, 315}}},
         {5700, 5940, 1170, 420},
         true},
        {kACOnFracturedName,
         7035,
         6840,
         {{"Chart1", {0, 60, 6900, 5790}}},
         {{kTotalLabel, {300, 5940, 4875, 315}}},
         {5700, 5940, 1170, 420},
         true},
        {kACOnPCCName,
         7035,
         6840,
         {{"Chart1", {0, 60, 6900, 5790}}},
         {{kTotalLabel, {300, 5940, 4875, 315}}},
         {5700, 5940, 1170, 420},
         true},
        {kBondedName,
         7035,
         6840,
         {{"Chart1", {0, 60, 6900, 5790}}},
         {{kTotalLabel, {240, 5940, 4875, 315}}},
         {5700, 5940, 1170, 420},
         true},
        {kUnbondedName,
         7035,
         6840,
         {{"Chart1", {0, 60, 6900, 5790}}},
         {{kTotalLabel, {240, 5940, 4875, 315}}},
         {5640, 5940, 1170, 420},
         true},
        {kWhitetoppingName,
         7035,
         6840,
         {{"Chart1", {0, 0, 6900, 5880}}},
         {{kTotalLabel, {300, 5940, 4875, 315}}},
         {5640, 5940, 1170, 420},
         true},
    };
    return specs;
}

const WindowSpec* SpecOf(const QString& name) {
    for (const WindowSpec& s : Specs())
        if (name == s.name) return &s;
    return nullptr;
}

QRect Pixels(const QRect& twips) {
    return {screens::Form::twipsToPixels(twips.x()), screens::Form::twipsToPixels(twips.y()),
            screens::Form::twipsToPixels(twips.width()),
            screens::Form::twipsToPixels(twips.height())};
}

ChartModel* ModelOf(screens::Form& window, const char* chartName) {
    auto* control = qobject_cast<ChartControl*>(window.controlByName(chartName));
    return control ? &control->chart() : nullptr;
}

}  // namespace

CrossSectionWindow::CrossSectionWindow(const QString& windowName) : Form(windowName) {
    setWindowTitle(kWindowCaption);
    const WindowSpec* spec = SpecOf(windowName);
    if (!spec) return;
    for (const Placed& c : spec->charts) {
        const bool legendLeft = windowName == kCombinedName && QLatin1String(c.name) == "Chart2";
        auto* chart = new ChartControl(FillsOf(windowName, c.name), legendLeft, this);
        chart->setGeometry(Pixels(c.twips));
        addControl(chart, c.name);
    }
    for (const Placed& l : spec->labels) {
        auto* label =
            new QLabel(windowName == kCombinedName ? QStringLiteral("Label1") : QString(), this);
        label->setGeometry(Pixels(l.twips));
        addControl(label, l.name);
    }
    auto* close = new QPushButton(kCloseCaption, this);
    close->setGeometry(Pixels(spec->close));
    addControl(close, QStringLiteral("cmdbClose"));
    connect(close, &QPushButton::clicked, this, [this] { unloadForm(); });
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
    if (auto* sw = subWindow(); sw && sw->mdiArea()) {
        const QWidget* host = sw->mdiArea()->viewport();
        frame->move(twipsToPixels(CentreOffsetTwips(host->width() * 15, spec->width)),
                    twipsToPixels(CentreOffsetTwips(host->height() * 15, spec->height)));
    }
    screens::CurrentForm = this;
    draw();
    if (spec->busyPointer) sys::busyPointer().SetBusy(false);
}

void CrossSectionWindow::draw() {
    DrawCrossSection(*this);
}

void DrawCrossSection(screens::Form& window) {
    const QString name = window.windowName();
    ChartModel* chart1 = ModelOf(window, "Chart1");
    if (!chart1) return;
    if (name == kRigidName) return PlotRigidCrossSection(*chart1, "DeR", 0);
    if (name == kFlexibleName) return PlotFlexibleCrossSection(*chart1, "DeF", 0);
    if (name == kCombinedName) {
        ChartModel* chart2 = ModelOf(window, "Chart2");
        if (!chart2) return;
        double flexible = 0, rigid = 0;
        vb::SkipFailure([&] { GetFlexibleTotalThickness(flexible); });
        vb::SkipFailure([&] { GetRigidTotalThickness(rigid); });
        if (flexible > rigid) {
            PlotFlexibleCrossSection(*chart1, "DeS", 0);
            PlotRigidCrossSection(*chart2, "DeS", flexible);
        } else {
            PlotFlexibleCrossSection(*chart1, "DeS", rigid);
            PlotRigidCrossSection(*chart2, "DeS", 0);
        }
        return;
    }
    if (name == kACOnACName) return PlotACOverlayACCrossSection(*chart1);
    if (name == kACOnACPCCName) return PlotACOverlayACPCCCrossSection(*chart1);
    if (name == kACOnFracturedName) return PlotACOverlayFracturedPCCCrossSection(*chart1);
    if (name == kACOnPCCName) return PlotACOverlayPCCCrossSection(*chart1);
    if (name == kBondedName) return PlotBondedOverlayCrossSection(*chart1);
    if (name == kUnbondedName) return PlotUnbondedOverlayCrossSection(*chart1);
    if (name == kWhitetoppingName) return PlotWhitetoppingCrossSection(*chart1);
}

QStringList CrossSectionWindowNames() {
    QStringList names;
    for (const WindowSpec& s : Specs()) names << s.name;
    return names;
}

void RegisterCrossSectionWindows() {
    auto& registry = screens::WindowRegistry::instance();
    for (const QString& name : CrossSectionWindowNames()) {
        if (!registry.isRegistered(name))
            registry.registerWindow(name, [name] { return new CrossSectionWindow(name); });
        screens::RegisterUnitRedisplay(name, [](screens::Form& form) { DrawCrossSection(form); });
    }
}

}  // namespace kv::crosssection
