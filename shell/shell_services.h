#pragma once
// What the shell needs of the screen engine, the project window and the reports, each behind a
// small seam so that the shell runs before (and without) them. The engine, the project window
// and the reports install their real calls here.
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace kv::screens {
class Form;
}

namespace kv::shell {

// The project window's name in the window registry and its product tab.
inline constexpr const char* kTabFormName = "TabForm";
inline constexpr int kProductTab = 7;

// The project window implements this to let the shell choose its index tab.
class TabHost {
  public:
    virtual ~TabHost() = default;
    virtual void selectTab(int index) = 0;
};

struct ScreenServices {
    // The screen the shared code works on (CurrentForm).
    std::function<screens::Form*()> currentForm;
    std::function<void(screens::Form*)> setCurrentForm;
    // Position of the field that last had the focus (CurrentFieldIndex); -1 when unknown.
    std::function<int()> currentFieldIndex;
    // Commits a field as when it loses the focus (OnFieldLostFocus).
    std::function<void(screens::Form*, QWidget*)> commitField;
    // Sets every design-equation balanced flag.
    std::function<void()> balanceAll;
    // The unit switch with "M" or "E" (ApplyUnitsToCurrentForm).
    std::function<void(const std::string&)> applyUnits;
    // File > Print: the reports of the current screen.
    std::function<void()> printCurrent;
};

// The services in force; unset members fall back to the shell's defaults.
ScreenServices& screenServices();
// Restores every default (tests).
void ResetScreenServices();

// Calls through the services, each with the shell's default when the member is unset.
screens::Form* CurrentForm();
void SetCurrentForm(screens::Form* form);
int CurrentFieldIndex();
void CommitField(screens::Form* form, QWidget* control);
void BalanceAll();
void ApplyUnits(const std::string& units);
void PrintCurrent();

// Shows the project window (nullptr when it is not registered).
screens::Form* ShowTabForm();
// Selects the product tab of the open project window (nothing when it is not open).
void SelectProductTab();
// Selects a tab of the project window: through TabHost, or a slot "selectTab(int)".
void SelectTab(screens::Form* tabForm, int index);

}  // namespace kv::shell
