#pragma once
// The chart of the asphalt concrete layer coefficient against its elastic modulus (AASHTO Guide
// figure 2.5), shown by the layer coefficient help windows of the design and overlay screens.
#include <array>

class QChartView;
class QWidget;

namespace kv::screens {

inline constexpr const char* kLayerCoefSeries = "Fig 2.5 AASHTO Guide";
inline constexpr const char* kLayerCoefAxisTitle =
    "Elastic Modulus, Eac (ksi), of   Asphalt Concrete (at 68\u00B0F)";
struct ChartColumn {
    const char* category;  // elastic modulus, ksi
    double value;          // layer coefficient
};
inline constexpr std::array<ChartColumn, 6> kLayerCoefColumns{
    {{"0", 0.0}, {"100", 0.20}, {"200", 0.30}, {"300", 0.35}, {"400", 0.40}, {"500", 0.45}}};
inline constexpr double kLayerCoefAxisMax = 0.5;
inline constexpr double kLayerCoefAxisStep = 0.1;

// A chart view of the columns above, wide enough for its axis title.
QChartView* MakeLayerCoefficientChart(QWidget* parent);

}  // namespace kv::screens
