#include "crosssection/cross_section_plots.h"

#include <QLabel>
#include <array>
#include <string>
#include <utility>

#include "common/values.h"
#include "crosssection/chart_model.h"
#include "crosssection/cross_section_texts.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/form.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::crosssection {

namespace {

// Unit text, number pattern and factor of the active unit system.
struct Units {
    std::string text;
    std::string pattern;
    double factor;
};

Units CurrentUnits() {
    if (store::MetricFlag) return {"mm", "#,##0", 25.4};
    return {"in", "#,##0.0", 1.0};
}

// A thickness as the screens show it; empty, missing or not a number reads 0.
double Thickness(const std::string& name, const vb::Variant& layer = vb::Null) {
    const std::string text = store::GetProjectValueText(name, layer, vb::Null);
    if (auto n = vb::ParseNumber(common::EmptyToZero(vb::Variant(text)).toString())) return *n;
    return 0.0;
}

std::string LayerText(const std::string& name, int layer) {
    return store::GetProjectValueText(name, vb::Variant(layer), vb::Null);
}

// The plot's steps, each skipped on failure; the pointer is busy for the plot's lifetime.
class Plot {
  public:
    explicit Plot(ChartModel& chart, const char* title) : chart_(chart), units_(CurrentUnits()) {
        vb::SkipFailure([] { sys::busyPointer().SetBusy(true); });
        vb::SkipFailure([&] {
            chart_.setHasTitle(true);
            chart_.setTitle(title);
        });
    }
    ~Plot() {
        vb::SkipFailure([&] { chart_.notifyChanged(); });
        vb::SkipFailure([] { sys::busyPointer().SetBusy(false); });
    }
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    const Units& units() const { return units_; }
    std::string format(double value) const { return vb::Format(value, units_.pattern); }

    void subgrade(int row, const char* name, bool shown) {
        vb::SkipFailure([&] {
            if (!shown) return blank(row);
            chart_.setCell(row, 1, std::string(name));
            chart_.setCell(row, 2, 3 * units_.factor);
            chart_.setCell(row, 3, 3 * units_.factor);
        });
    }
    // A layer band: caption, CR, thickness and unit; the thickness twice as text.
    void band(int row, const std::string& caption, double thickness) {
        vb::SkipFailure([&] {
            const std::string shown = format(thickness);
            chart_.setCell(row, 1, caption + "\r" + shown + " " + units_.text);
            chart_.setCell(row, 2, shown);
            chart_.setCell(row, 3, shown);
        });
    }
    // A band when the thickness is not 0, else a blank row.
    void bandOrBlank(int row, const std::string& caption, double thickness) {
        if (thickness != 0)
            band(row, caption, thickness);
        else
            blank(row);
    }
    void blank(int row, const char* name = " ") {
        vb::SkipFailure([&] {
            chart_.setCell(row, 1, std::string(name));
            chart_.setCell(row, 2, 0);
            chart_.setCell(row, 3, 0);
        });
    }
    // A blank layer row of the layer-table charts shows a white key; a filled one its own fill.
    void whiten(int row, bool white) {
        vb::SkipFailure([&] {
            if (white)
                chart_.setSeriesColor(row - 1, kWhite);
            else
                chart_.restoreSeriesFill(row - 1);
        });
    }
    void value(int row, const std::string& name, const Cell& v) {
        vb::SkipFailure([&] {
            chart_.setCell(row, 1, name);
            chart_.setCell(row, 2, v);
            chart_.setCell(row, 3, v);
        });
    }
    void label(const char* window, const char* labelName, const char* prefix, double total) {
        vb::SkipFailure([&] {
            const std::string text =
                total > 0 ? prefix + format(total) + " " + units_.text : std::string(" ");
            screens::Form* form = screens::WindowRegistry::instance().find(window);
            if (!form) return;
            if (auto* l = qobject_cast<QLabel*>(form->controlByName(labelName)))
                l->setText(QString::fromStdString(text));
        });
    }

  private:
    ChartModel& chart_;
    Units units_;
};

// The filler that tops a column up to the shared scale of the combined window.
void Filler(Plot& plot, int row, double scaleMax, double total) {
    if (scaleMax != 0)
        plot.value(row, kFillerName, Cell(scaleMax - total));
    else
        plot.value(row, kFillerName, Cell(0));
}

// Six layers read from layer 6 up to 1: row 3 shows the deepest, row 8 the surface layer.
struct Layer {
    std::string material;
    double thickness = 0;
};
std::array<Layer, 6> ReadLayers(const char* material, const char* thickness) {
    std::array<Layer, 6> layers;
    for (int k = 0; k < 6; ++k) {
        const int layer = 6 - k;
        vb::SkipFailure([&] { layers[k].material = LayerText(material, layer); });
        vb::SkipFailure([&] { layers[k].thickness = Thickness(thickness, vb::Variant(layer)); });
    }
    return layers;
}

double Sum(const std::array<Layer, 6>& layers) {
    double total = 0;
    for (const Layer& l : layers) total += l.thickness;
    return total;
}

// Rows 3 to 8 of the layer-table charts: the band when the thickness is above 0, else blank
// and white.
void LayerRows(Plot& plot, const std::array<Layer, 6>& layers, const char* blankName) {
    for (int k = 0; k < 6; ++k) {
        const int row = k + 3;
        const bool shown = layers[k].thickness > 0;
        if (shown)
            plot.band(row, layers[k].material, layers[k].thickness);
        else
            plot.blank(row, blankName);
        plot.whiten(row, !shown);
    }
}

// The existing layers and one overlay on top (whitetopping, AC on AC).
void ExistingLayersWithOverlay(ChartModel& chart, const char* title, const char* overlayName,
                               const char* overlayCaption, bool positiveOnly, const char* window) {
    Plot plot(chart, title);
    const auto layers = ReadLayers("EXISTMAT", "EXISTLT");
    double overlay = 0;
    vb::SkipFailure([&] { overlay = Thickness(overlayName); });
    const double total = Sum(layers) + overlay;
    plot.subgrade(2, kExistingSubgrade, total > 0);
    LayerRows(plot, layers, " ");
    const bool shown = positiveOnly ? overlay > 0 : overlay != 0;
    if (shown)
        plot.band(9, overlayCaption, overlay);
    else
        plot.blank(9);
    plot.label(window, kTotalLabel, kTotalPrefixOverlay, total);
}

// One scalar layer of the overlay charts on PCC.
struct ScalarLayer {
    int row;
    const char* caption;
    const char* variable;
};

void ScalarOverlay(ChartModel& chart, const char* title, const char* subgradeName,
                   std::initializer_list<ScalarLayer> layers, bool subgradeWhenPositive,
                   const char* window) {
    Plot plot(chart, title);
    std::vector<double> values;
    double total = 0;
    for (const ScalarLayer& l : layers) {
        double v = 0;
        vb::SkipFailure([&] { v = Thickness(l.variable); });
        values.push_back(v);
        total += v;
    }
    plot.subgrade(2, subgradeName, subgradeWhenPositive ? total > 0 : total != 0);
    size_t i = 0;
    for (const ScalarLayer& l : layers) {
        plot.bandOrBlank(l.row, l.caption, values[i]);
        ++i;
    }
    plot.label(window, kTotalLabel, kTotalPrefixOverlay, total);
}

}  // namespace

void PlotRigidCrossSection(ChartModel& chart, const std::string& screenCode, double scaleMax) {
    Plot plot(chart, kRigidTitle);
    double base = 0, slab = 0;
    vb::SkipFailure([&] { base = Thickness("SBD"); });
    vb::SkipFailure([&] { slab = Thickness("DEPTH"); });
    const double total = slab + base;
    const bool combined = screenCode != "DeR";
    plot.label(combined ? kCombinedName : kRigidName, combined ? kRigidLabelCombined : kTotalLabel,
               kTotalPrefixDesign, total);
    plot.subgrade(2, kSubgrade, total > 0);
    plot.bandOrBlank(3, kBaseCaption, base);
    plot.bandOrBlank(4, kSlabCaption, slab);
    if (screenCode == "DeS") Filler(plot, 5, scaleMax, total);
}

void PlotFlexibleCrossSection(ChartModel& chart, const std::string& screenCode, double scaleMax) {
    Plot plot(chart, kFlexibleTitle);
    const auto layers = ReadLayers("LDLayerMat", "LDLayerThick");
    const double total = Sum(layers);
    const bool combined = screenCode != "DeF";
    plot.label(combined ? kCombinedName : kFlexibleName,
               combined ? kFlexibleLabelCombined : kTotalLabel, kTotalPrefixDesign, total);
    plot.subgrade(2, kSubgrade, total > 0);
    LayerRows(plot, layers, "      ");
    if (screenCode == "DeS") Filler(plot, 9, scaleMax, total);
}

void PlotWhitetoppingCrossSection(ChartModel& chart) {
    ExistingLayersWithOverlay(chart, kWhitetoppingTitle, "WTDEPTH", kWhitetoppingCaption, true,
                              kWhitetoppingName);
}

void PlotACOverlayACCrossSection(ChartModel& chart) {
    ExistingLayersWithOverlay(chart, kACOnACTitle, "ACACTHICK", kACOverlayCaption, false,
                              kACOnACName);
}

void PlotBondedOverlayCrossSection(ChartModel& chart) {
    ScalarOverlay(
        chart, kBondedTitle, kExistingSubbaseSubgrade,
        {{3, "Existing PCC Thickness", "EXISTDEPTH"}, {4, "Bonded PCC Thickness  ", "BOLDEPTH"}},
        false, kBondedName);
}

void PlotUnbondedOverlayCrossSection(ChartModel& chart) {
    Plot plot(chart, kUnbondedTitle);
    double existing = 0, overlay = 0;
    vb::SkipFailure([&] { existing = Thickness("EXISTDEPTH"); });
    vb::SkipFailure([&] { overlay = Thickness("UBOLDEPTH"); });
    const double total = existing + overlay;
    plot.subgrade(2, kExistingSubbaseSubgrade, total != 0);
    plot.bandOrBlank(3, "Existing PCC Thickness", existing);
    // The interlayer is drawn a quarter of the overlay thick and not counted in the total.
    if (overlay != 0)
        plot.value(4, "Interlayer", Cell(overlay / 4));
    else
        plot.blank(4);
    plot.bandOrBlank(5, "Unbonded PCC Thickness  ", overlay);
    plot.label(kUnbondedName, kTotalLabel, kTotalPrefixOverlay, total);
}

void PlotACOverlayACPCCCrossSection(ChartModel& chart) {
    ScalarOverlay(chart, kACOnACPCCTitle, kExistingSubbaseSubgrade,
                  {{3, "Existing PCC Thickness  ", "EXISTDEPTH"},
                   {4, "Existing AC Thickness  ", "ACACPCACT"},
                   {5, "AC Overlay  ", "ACACPCOLT"}},
                  true, kACOnACPCCName);
}

void PlotACOverlayFracturedPCCCrossSection(ChartModel& chart) {
    ScalarOverlay(chart, kACOnFracturedTitle, kExistingSubgrade,
                  {{3, "Subbase  ", "SUBLT"},
                   {4, "Fractured Slab  ", "CSPCLT"},
                   {5, "AC Overlay  ", "ACCSTHICK"}},
                  false, kACOnFracturedName);
}

void PlotACOverlayPCCCrossSection(ChartModel& chart) {
    ScalarOverlay(chart, kACOnPCCTitle, kExistingSubgrade,
                  {{3, "Subbase  ", "SUBLT"},
                   {4, "Existing PCC Thickness  ", "EXISTDEPTH"},
                   {5, "AC Overlay Thickness  ", "ACPCOLT"}},
                  false, kACOnPCCName);
}

void GetFlexibleTotalThickness(double& total) {
    total = 0;
    for (int layer = 1; layer <= 6; ++layer) total += Thickness("LDLayerThick", vb::Variant(layer));
}

void GetRigidTotalThickness(double& total) {
    total = Thickness("DEPTH") + Thickness("SBD");
}

int CentreOffsetTwips(int outerTwips, int innerTwips) {
    return (outerTwips - innerTwips) / 2;
}

}  // namespace kv::crosssection
