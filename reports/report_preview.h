#pragma once
// The report preview window "ReportsPreview": one per report of a run, with its report control
// and the buttons that step through, print and close the windows of the latest run.
#include <QPointer>
#include <array>
#include <cstdint>

#include "screens/form.h"

class QPushButton;

namespace kv::ui {
class ReportControl;
}

namespace kv::reports {

class ReportsPreview;

// The windows of the latest report run (entries 1 to 15), their count, the window last shown,
// and the flag set while a run builds its windows. A window the user closed leaves a null entry.
inline constexpr int kMaxReportWindows = 15;
extern std::array<QPointer<ReportsPreview>, kMaxReportWindows + 1> ReportWindows;
extern int16_t ReportWindowCount;
extern int16_t ReportWindowIndex;
extern bool ReportsBuilding;
// The state the latest run showed its first window in (maximised from the Reports tab, normal
// from File > Print): Next and Previous show the window they bring in that state, whatever
// the user did to the window they leave.
extern bool ReportWindowsMaximised;

class ReportsPreview : public screens::Form {
    Q_OBJECT
  public:
    static constexpr const char* kWindowName = "ReportsPreview";

    ReportsPreview();
    ~ReportsPreview() override;

    ui::ReportControl* report() const { return report_; }
    QWidget* container() const { return container_; }
    QPushButton* button(const char* name) const;

    void formActivate() override;
    void formUnload(bool& cancel) override;

    // Button clicks.
    void nextReport();
    void previousReport();
    void printReport();
    void closeAll();

    // Closes the window (its frame too) as its close box does.
    void closeWindow();
    // True once the window has been closed (its deletion may still be pending).
    bool closed() const { return unloaded_; }

    // Preview windows open now, this one included while it is not closed.
    static int openCount();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* container_ = nullptr;
    ui::ReportControl* report_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* next_ = nullptr;
    bool unloaded_ = false;
};

// Fits the window's controls to its size and disables the main window's File, Units and Window
// menus; while ReportsBuilding is set it only disables the menus.
void ArrangeReportPreview(ReportsPreview* window);

// Widens a window in the normal state so that its report shows the printed page's whole width
// (or the report's own, when a table needs more), within the MDI area, and moves it back inside
// the area. The height is kept; nothing for a maximised window.
void FitReportPreviewToPage(ReportsPreview* window);

// Makes a new preview window (an MDI child when the program has its MDI area), not shown.
ReportsPreview* MakeReportsPreview();

// The window and its control that made the latest run (the project window's Report button, or
// the screen printed with the control that had the cursor): when the run's last preview on
// screen is closed, or Close All is pressed, the activation and the cursor go back to them.
void SetReportsLauncher(screens::Form* form, QWidget* control);

// Enables or disables the main window's File, Units and Window menus.
void SetMainMenusEnabled(bool enabled);

// A window opened over the previews (the help, the About box) is closing: once the MDI area has
// activated the window after it, the menus are back unless that is a preview on screen, as after
// a preview is closed.
void MenusBackAfterWindowOverPreviewsClosed();

}  // namespace kv::reports
