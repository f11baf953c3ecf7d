#pragma once
// The unit system switch: sets MetricFlag (its only writer), moves the check mark of the Units
// menu and redisplays the window in CurrentForm, then every other open window, in the new
// system. Stored values stay in English units.
#include <QString>
#include <functional>
#include <string>

namespace kv::screens {

class Form;

// "M" selects metric units; any other text (in practice "E") English units. Exact comparison.
// Every open help and calculator first takes what is typed in it and not yet left, in the units
// it was typed in (Form::takeTypedEntry; the menu command stores the screen's own first); once
// redisplayed, no window holds a text of the program's as an entry and each keeps the field it
// serves (Form::unitsSwitched).
// When the system changes, every other open window is redisplayed too. A switch step or a
// redisplay that fails does not stop the others; the first failure is told once they have run,
// as "<kUnitSwitchCommand> failed: <reason>.".
void ApplyUnitsToCurrentForm(const std::string& units);
inline constexpr const char* kUnitSwitchCommand = "Switching the units";

// How a window redisplays itself after a switch, by window name (exact). Windows without an
// entry reload their fields (RefreshScreenFields); a window that shows no values in units
// registers one that does nothing. An empty function removes the entry.
using UnitRedisplay = std::function<void(Form&)>;
void RegisterUnitRedisplay(const QString& windowName, UnitRedisplay redisplay);

// A step every switch runs, whichever window is current, before that window is redisplayed:
// for data that must follow the unit system although no window of it is current. Registered by
// name; an empty function removes it.
void RegisterUnitSwitchStep(const QString& name, std::function<void()> step);

// The main window's Units menu: called with true when metric is checked, false for English.
void SetUnitsMenuHook(std::function<void(bool metric)> hook);

}  // namespace kv::screens
