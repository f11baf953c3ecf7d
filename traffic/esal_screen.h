#pragma once
// What the three ESAL screens (axle data, vehicle data, traffic factor) share: they compute the
// design ESAL RIGE18 and FLEXE18 through their output fields, but looking at one must not
// change a design. Activation and a unit switch only show the totals their inputs give; the
// store takes them when an input of the screen changes or OK is pressed, and a total whose
// inputs the screen does not hold keeps the value it had.
#include <functional>
#include <optional>

#include "platform/vb/variant.h"
#include "store/project_store.h"
#include "traffic/traffic_screen.h"

class QGroupBox;

namespace kv::traffic {

class EsalScreen : public TrafficScreen {
    Q_OBJECT
  public:
    using TrafficScreen::TrafficScreen;

    // Which totals the screen holds inputs for.
    struct EsalInputs {
        bool rigid = false;
        bool flexible = false;
    };
    virtual EsalInputs esalInputs() const = 0;

    // Shows the totals the screen's inputs give; the stored ones stay as they are. A failed
    // computation, or total traffic without a distribution, is told and leaves the total boxes
    // empty.
    void previewTotals();
    // Recomputes the outputs and stores the totals the screen holds inputs for; false when the
    // computation failed or total traffic lacks a distribution (told, the total boxes emptied,
    // nothing stored).
    bool writeTotals();

    void controlLostFocus(QWidget* control) override;

  protected:
    // Runs a step that may recompute the totals; a total without inputs gets its value back.
    // Total traffic without its distributions holds inputs for no total: none is stored or shown.
    template <typename F>
    void keepTotalsWithoutInputs(F&& step) {
        const Saved saved = saveTotals();
        step();
        afterTotalsStep(saved);
    }
    // OK: stores the totals (as writeTotals), then closes the screen; a window whose totals
    // could not be brought up to date stays open.
    void okClicked();
    // Runs a recalculation of the screen's outputs; a failure is told with the window's caption
    // and empties the total boxes, so that no stale total stays on screen as if computed.
    bool recalculateOrTell(const std::function<void()>& step);
    // Empties the boxes of the totals RIGE18 and FLEXE18.
    void clearShownTotals();
    // The "Estimated:" frame of the traffic inputs: rigid depth, SN and Pt on the left, design
    // life, growth rate and the period on the right (the period first when periodFirst).
    QGroupBox* addEstimatedFrame(bool periodFirst);
    // Shows the word (or year) of the stored TrPer code in the TrPer box; no box, nothing.
    void showPeriod();
    // A scalar value of the store that holds a number / a number other than 0.
    static bool holdsNumber(const char* name);
    static bool holdsNonZero(const char* name);

  private:
    // Both columns, so that a total put back keeps the text beside it.
    struct Saved {
        std::optional<store::StoredValue> rigid, flexible;
    };
    static Saved saveTotals();
    static void restoreTotals(const Saved& saved, EsalInputs keep);
    // Gives the totals without held inputs their saved values back, and empties the total boxes
    // while total traffic lacks a distribution.
    void afterTotalsStep(const Saved& saved);
    // Tells that total traffic lacks a distribution, emptying the total boxes; false, having
    // done nothing, when it lacks none.
    bool tellMissingDistribution();
};

// Installs the screen's unit switch: the totals are shown again as a preview.
void RegisterEsalUnitRedisplay(const char* windowName);

}  // namespace kv::traffic
