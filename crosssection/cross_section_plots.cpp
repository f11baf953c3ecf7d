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
#include "screens/told_failures.h"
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

// A number as the screens show it; empty or not a number reads 0.
double NumberOf(const std::string& text) {
    if (auto n = vb::ParseNumber(common::EmptyToZero(vb::Variant(text)).toString())) return *n;
    return 0.0;
}

// A thickness read without a plot (the combined window's scale): a value that cannot be read
// reads 0, and the chart it belongs to tells it.
double Thickness(const std::string& name, const vb::Variant& layer = vb::Null) {
    return NumberOf(store::GetProjectValueText(name, layer, vb::Null));
}

// The values of one plot, read before anything is drawn. The first value that cannot be read is
// kept, so that the plot draws nothing rather than a section without that layer.
class Reader {
  public:
    double thickness(const std::string& name, const vb::Variant& layer = vb::Null) {
        return NumberOf(text(name, layer));
    }
    std::string text(const std::string& name, const vb::Variant& layer = vb::Null) {
        store::ValueTextRead read = store::ReadProjectValueText(name, layer, vb::Null);
        if (failure_.empty()) failure_ = std::move(read.failure);
        return read.text;
    }
    const std::string& failure() const { return failure_; }

  private:
    std::string failure_;
};

// The plot's drawing steps, each skipped on failure (they only write the chart's data sheet and
// captions); the pointer is busy for the plot's lifetime.
class Plot {
  public:
    explicit Plot(ChartModel& chart, const char* title)
        : chart_(chart), units_(CurrentUnits()), title_(title) {
        vb::SkipFailure("cross section: busy pointer", [] { sys::busyPointer().SetBusy(true); });
        vb::SkipFailure("cross section: title", [&] {
            chart_.setHasTitle(true);
            chart_.setTitle(title);
        });
    }
    // Draws what was written and, once the pointer is back, tells a plot left empty.
    ~Plot() {
        vb::SkipFailure("cross section: redraw the chart", [&] { chart_.notifyChanged(); });
        vb::SkipFailure("cross section: busy pointer", [] { sys::busyPointer().SetBusy(false); });
        if (!failure_.empty()) screens::TellNotMade(title_, failure_);
    }
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    const Units& units() const { return units_; }
    std::string format(double value) const { return vb::Format(value, units_.pattern); }

    // True when a value of the plot could not be read: the chart is left empty and the total
    // blank, and the failure is told, instead of drawing a section without that layer.
    bool unreadable(const Reader& read, const char* window, const char* labelName) {
        if (read.failure().empty()) return false;
        failure_ = read.failure();
        for (int row = 2; row <= chart_.lastRow(); ++row) blank(row);
        label(window, labelName, "", 0);
        return true;
    }

    void subgrade(int row, const char* name, bool shown) {
        vb::SkipFailure("cross section: a band", [&] {
            if (!shown) return blank(row);
            chart_.setCell(row, 1, std::string(name));
            chart_.setCell(row, 2, 3 * units_.factor);
            chart_.setCell(row, 3, 3 * units_.factor);
        });
    }
    // A layer band: caption, CR, thickness and unit; the thickness twice as text.
    void band(int row, const std::string& caption, double thickness) {
        vb::SkipFailure("cross section: a band", [&] {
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
        vb::SkipFailure("cross section: a band", [&] {
            chart_.setCell(row, 1, std::string(name));
            chart_.setCell(row, 2, 0);
            chart_.setCell(row, 3, 0);
        });
    }
    // A blank layer row of the layer-table charts shows a white key; a filled one its own fill.
    void whiten(int row, bool white) {
        vb::SkipFailure("cross section: a legend key's colour", [&] {
            if (white)
                chart_.setSeriesColor(row - 1, kWhite);
            else
                chart_.restoreSeriesFill(row - 1);
        });
    }
    void value(int row, const std::string& name, const Cell& v) {
        vb::SkipFailure("cross section: a band", [&] {
            chart_.setCell(row, 1, name);
            chart_.setCell(row, 2, v);
            chart_.setCell(row, 3, v);
        });
    }
    void label(const char* window, const char* labelName, const char* prefix, double total) {
        vb::SkipFailure("cross section: total thickness label", [&] {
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
    std::string title_;
    std::string failure_;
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
std::array<Layer, 6> ReadLayers(Reader& read, const char* material, const char* thickness) {
    std::array<Layer, 6> layers;
    for (int k = 0; k < 6; ++k) {
        const vb::Variant layer(6 - k);
        layers[k].material = read.text(material, layer);
        layers[k].thickness = read.thickness(thickness, layer);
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
    Reader read;
    const auto layers = ReadLayers(read, "EXISTMAT", "EXISTLT");
    const double overlay = read.thickness(overlayName);
    if (plot.unreadable(read, window, kTotalLabel)) return;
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
    Reader read;
    std::vector<double> values;
    double total = 0;
    for (const ScalarLayer& l : layers) {
        values.push_back(read.thickness(l.variable));
        total += values.back();
    }
    if (plot.unreadable(read, window, kTotalLabel)) return;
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
    Reader read;
    const double base = read.thickness("SBD");
    const double slab = read.thickness("DEPTH");
    const bool combined = screenCode != "DeR";
    const char* window = combined ? kCombinedName : kRigidName;
    if (plot.unreadable(read, window, combined ? kRigidLabelCombined : kTotalLabel)) return;
    const double total = slab + base;
    plot.label(window, combined ? kRigidLabelCombined : kTotalLabel, kTotalPrefixDesign, total);
    plot.subgrade(2, kSubgrade, total > 0);
    plot.bandOrBlank(3, kBaseCaption, base);
    plot.bandOrBlank(4, kSlabCaption, slab);
    if (screenCode == "DeS") Filler(plot, 5, scaleMax, total);
}

void PlotFlexibleCrossSection(ChartModel& chart, const std::string& screenCode, double scaleMax) {
    Plot plot(chart, kFlexibleTitle);
    Reader read;
    const auto layers = ReadLayers(read, "LDLayerMat", "LDLayerThick");
    const bool combined = screenCode != "DeF";
    const char* window = combined ? kCombinedName : kFlexibleName;
    const char* label = combined ? kFlexibleLabelCombined : kTotalLabel;
    if (plot.unreadable(read, window, label)) return;
    const double total = Sum(layers);
    plot.label(window, label, kTotalPrefixDesign, total);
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
    Reader read;
    const double existing = read.thickness("EXISTDEPTH");
    const double overlay = read.thickness("UBOLDEPTH");
    if (plot.unreadable(read, kUnbondedName, kTotalLabel)) return;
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
