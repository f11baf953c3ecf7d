#pragma once
// The plot routines of the cross-section windows: each reads its thicknesses from the project
// (display values, so already in the active unit system), fills the chart's title and data
// sheet, and writes the total-thickness label of its window. A plot with a value that cannot be
// read (no row in the project, a damaged number) leaves its chart empty and its total blank,
// and says so ("<chart title> could not be made: <why>."); a failing drawing step is skipped.
#include <string>

namespace kv::crosssection {

class ChartModel;

// Rigid design: screen code "DeR" (label of DeRCS) or "DeS" (label TotalThickness1 of DeSCS and
// a filler row 5 that tops the column up to scaleMax when scaleMax is not 0).
void PlotRigidCrossSection(ChartModel& chart, const std::string& screenCode, double scaleMax);
// Flexible design: "DeF" (DeFCS) or "DeS" (TotalThickness2 of DeSCS, filler row 9).
void PlotFlexibleCrossSection(ChartModel& chart, const std::string& screenCode, double scaleMax);
void PlotWhitetoppingCrossSection(ChartModel& chart);
void PlotACOverlayACCrossSection(ChartModel& chart);
void PlotBondedOverlayCrossSection(ChartModel& chart);
void PlotUnbondedOverlayCrossSection(ChartModel& chart);
void PlotACOverlayACPCCCrossSection(ChartModel& chart);
void PlotACOverlayFracturedPCCCrossSection(ChartModel& chart);
void PlotACOverlayPCCCrossSection(ChartModel& chart);

// Sum of the six flexible layer thicknesses, and slab plus base, in the units shown; a value
// that cannot be read counts 0.
void GetFlexibleTotalThickness(double& total);
void GetRigidTotalThickness(double& total);

// Centres a length in another, both in twips: the difference is halved dropping any remainder
// (towards zero); a negative result stays negative.
int CentreOffsetTwips(int outerTwips, int innerTwips);

}  // namespace kv::crosssection
