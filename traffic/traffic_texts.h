#pragma once
// Window names, captions and messages of the traffic and ESAL windows.

namespace kv::traffic {

// Window (and screen) names.
inline constexpr const char* kPavementInputsName = "TrFa";
inline constexpr const char* kLaneDistributionHelpName = "H_TrDLD";
inline constexpr const char* kTrafficFactorName = "TrTr";
inline constexpr const char* kTrafficInputHelpName = "H_TrIn";
inline constexpr const char* kTrafficFactorHelpName = "H_TrFa";
inline constexpr const char* kAxleDataName = "TrAx";
inline constexpr const char* kVehicleDataName = "TrVe";
inline constexpr const char* kProjectWindowName = "TabForm";

// The units caption beside the estimated SN of the pavement and traffic inputs.
inline constexpr const char* kSnUnitsControl = "lblTRAFFICSNUnits";

// Control name of the windows' OK button (the name the program has always used).
inline constexpr const char* kOkButtonControl = "Command1";

// Window captions.
inline constexpr const char* kPavementInputsCaption = "Pavement & Traffic Inputs";
inline constexpr const char* kTrafficFactorCaption = "ESAL Determination by Traffic Factor";
inline constexpr const char* kAxleDataCaption = "ESAL Conversion From Axle Data";
inline constexpr const char* kVehicleDataCaption = "ESAL Conversion From Vehicle Data";
inline constexpr const char* kHelpScreenCaption = "Help Screen";

// The project window's launcher options that the pavement and traffic inputs enable.
inline constexpr const char* kEsalLaunchers[] = {"AxleData", "VehicleType", "TrafficFactor"};

// Messages.
// A total no design screen takes: "The rigid ESAL, <total>," before it, the range after it.
inline constexpr const char* kMsgEsalOutsideRange = " is outside the design range of ";
// Total traffic without a distribution: the caption(s) of the missing ones between the two.
inline constexpr const char* kMsgMissingDistribution =
    "The ESAL cannot be computed: Total Traffic needs its ";
inline constexpr const char* kMsgMissingDistributionWhere =
    " Enter it in Pavement & Traffic Inputs.";
inline constexpr const char* kLaneCaption = "Design Lane Distribution";
inline constexpr const char* kDirectionCaption = "Directional Distribution";
inline constexpr const char* kTitleHelp = "Help";
inline constexpr const char* kMsgNoPeriodHelp = "No Help Available for 'Traffic Input by'.";

// Help texts.
inline constexpr const char* kLaneHelpHeading =
    "Help Screen for Design Lane Distribution and Directional Distribution ";
inline constexpr const char* kLaneHelpText =
    "The design procedure determines the pavement thickness from the traffic in the design lane. "
    "Unless the design lane traffic is furnished, the designer must account for the traffic in "
    "each lane and in each direction. AASHTO uses the following equation:\n\n"
    "                      Design Lane Traffic = Total Traffic * DLD * DD\n\n"
    "Design Lane Distribution (DLD):\n"
    "The design lane distribution accounts for the distribution of traffic when two or more "
    "lanes are available in one direction. It is expressed as a percentage: 50% means that half "
    "of the vehicles travel in each of two lanes, and 100% means that all vehicles travel in the "
    "design lane.";
inline constexpr const char* kDirectionHelpText =
    "Directional Distribution (DD):\n"
    "The directional distribution accounts for the distribution of traffic by direction "
    "(east-west, north-south, in-out). It is expressed as a percentage: 50% means that half of "
    "the vehicles go each way, and 100% means that all vehicles go in the same direction.";

inline constexpr const char* kTrafficInputHeading = "Help Screen for Traffic Inputs";
inline constexpr const char* kTrafficInputText =
    "The ESAL calculation by traffic factors approximates the ESAL that a roadway carries over "
    "its design life from the average traffic that uses it. It is less precise than a "
    "calculation from axle data or vehicle types, because the exact axle weights and "
    "configurations are not used. Truck traffic is recognised as the major cause of pavement "
    "damage, so the traffic must be converted into the average daily truck volume.";
inline constexpr const char* kAdtText =
    "Average Daily Traffic (ADT) is the average number of vehicles that use the road each day.";
inline constexpr const char* kPerTruckText =
    "% Heavy Trucks is the percentage of trucks in the ADT";
inline constexpr const char* kAdttText =
    "Average Daily Truck Traffic (ADTT) is average number of trucks that use the road each "
    "day.  ";

inline constexpr const char* kTrafficFactorHeading = "Help Screen for Traffic Factors";
inline constexpr const char* kTrafficFactorText =
    "Traffic factors approximate the average ESAL per truck from historical data on the weights "
    "and axle configurations of the trucks that use the roadway. This is less precise than a "
    "calculation from axle data or vehicle types.\n"
    "Traffic factors can be calculated from average weights and configurations on the axle data "
    "or vehicle type screens, or in many cases obtained from the State DOT.";

}  // namespace kv::traffic
