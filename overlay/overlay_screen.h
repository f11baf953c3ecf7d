#pragma once
// The frame shared by the seven overlay design screens, driven by a descriptor per screen: its
// boxes by frame, the Solve For, Cross Section, close and help buttons, the serviceability
// check, the recalculation of the overlay result, the Enter targets, the help targets and the
// points where a screen departs from the frame.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "screens/screen_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::overlay {

class OverlayScreen;

struct BoxFrame {
    const char* title = "";
    std::vector<screens::BoxRow> rows;
};

// A help target: runs when SolveForField names the variable; true when it handled the help.
struct HelpTarget {
    const char* variable;
    std::function<bool(OverlayScreen&)> open;
};

struct OverlayDescriptor {
    const char* name = "";
    const char* caption = "";
    int widthTwips = 0;
    int heightTwips = 0;
    const char* firstField = "";
    const char* po = "";
    const char* pt = "";
    // The overlay result and its key; an empty key: the result is the solved variable itself.
    const char* result = "";
    const char* resultKey = "";
    const char* crossSection = "";
    const char* solveButton = "Command1";
    const char* solveCaption = "&Solve For";
    const char* crossButton = "Command2";
    const char* crossCaption = "C&ross Section";
    const char* closeButton = "cmdClose";
    // frames[0] holds the future-traffic inputs beside the Solve For controls; the others stand
    // to the right. A screen with one frame keeps its buttons beside it.
    std::vector<BoxFrame> frames;
    // Tab order of the boxes and buttons (grey boxes included where the cursor passes them).
    QStringList tabOrder;
    // Enter in the first box of a pair sends the cursor to the second.
    std::vector<std::pair<const char*, const char*>> enterTargets;
    // Boxes whose GotFocus leaves the current field where it was.
    QStringList passive;
    // Boxes whose LostFocus recomputes the result and shows it after storing the entry.
    QStringList recalcAfterLeaving;
    // Boxes whose Change recomputes the result in the store.
    QStringList recalcOnChange;
    std::vector<HelpTarget> helpTargets;
    // The departures from the frame.
    bool copiesExistingDepth = false;     // the fractured slab takes the existing slab depth
    bool clearsDistressOnClose = false;   // the joint and crack counts are emptied on close
    bool consumesCarriedWarning = false;  // the carried warning is shown once, then cleared
    bool defaultsOverlayModulus = false;  // help on an empty OLEC stores 6750 x OLMR first
};

class OverlayScreen : public screens::ScreenForm {
    Q_OBJECT
  public:
    explicit OverlayScreen(OverlayDescriptor descriptor);

    const OverlayDescriptor& descriptor() const { return d_; }
    QString statusCaption() const;
    bool statusShowsWarning() const;

    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    // As the activation shows them, the cursor left where it is: the values taken from other
    // screens, the effective values and the overlay recomputed from them, and the warning when
    // the results no longer hold.
    void showStoredValues() override;

    static void setHiddenTextOf(screens::Form* window, const QString& name, const QString& text);
    static void letEventsRun();
    static void storeScalar(const QString& name, const QString& value);

  protected:
    void helpClicked() override;

  private:
    void buildControls();
    // The fractured slab takes the existing slab thickness (on screens that copy it).
    void copyExistingDepth();
    // Recomputes the effective values and the overlay when a value they follow from changed
    // since the screen last saw it.
    void followChangedValues();
    void solveFor();
    void crossSection();
    // CalcVariable of the result; shown in its box when asked.
    void recalcResult(bool show);
    // Runs a step that brings the results up to date; false when it failed, which is told, and
    // the screen then shows no result and the warning, and is not balanced.
    // A step that only reads (recomputesResult false) leaves the result's state as it was.
    bool recalculate(const std::function<void()>& step, bool recomputesResult = true);
    // The status display's warning (input changed, solve again); the screen is not balanced.
    void showWarning();
    // Hands the status display's warning to a window about to open.
    void carryWarning();
    bool storeOverlayModulusDefault();

    OverlayDescriptor d_;
    // This screen handed its warning to a help or cross-section window, whose hand-back the
    // next activation applies. Other screens never read the carried warning.
    bool handedOver_ = false;
    // The last recalculation of the result failed: the stored result is not of the values now.
    bool resultNotRecalculated_ = false;
};

}  // namespace kv::overlay
