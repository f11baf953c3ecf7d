#pragma once
// Runs the menu commands of a text file, one a line, once start-up is done: the way the
// end-to-end tests drive the built program. The file is named by the environment variable
// KARVEL_COMMANDS; without it nothing happens.
//
//   MenuFileSaveAs        a line naming a menu command triggers it
//   close                 closes the main window, as its close button does
//   file <path>           answers the next open or save dialog with the path
//   answer <yes|no|ok|cancel>
//                         answers the next message box
//
// While a script runs its answers stand in for the dialogs; a box without an answer gets its
// default button and a file dialog without one is cancelled.
#include <QString>

namespace kv::shell {

class Mdi;

inline constexpr const char* kCommandsVariable = "KARVEL_COMMANDS";

// Reads the script and queues its commands on mdi; false when the variable names a file that
// cannot be read (nothing is queued), true otherwise.
bool StartCommandScript(Mdi& mdi);

}  // namespace kv::shell
