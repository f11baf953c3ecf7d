#pragma once
// Windows in sight follow the store: once an event has written values, every open window that
// can be seen and is not the active one shows again what is stored and its true status, as a
// click on it would, without taking the activation or the cursor.
namespace kv::screens {

class Form;

// Has the windows in sight show the stored values once the event being handled is done, however
// many values it writes; nothing while no project is open (the reopening asks again). The writes
// of that refresh itself ask for none.
void ScheduleShowingInSight();
// Shows the stored values on every window in sight now: open, loaded, shown and not minimised,
// other than the active window. A window that fails does not stop the others.
void ShowStoredValuesInSight();
// Whether the window counts as in sight (see above).
bool InSight(const Form& form);
// Makes the windows in sight follow every write to the project; idempotent.
void FollowStoredValuesInSight();

}  // namespace kv::screens
