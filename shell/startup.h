#pragma once
// Start-up: INI file, component check, program and custom databases with the record sets kept
// for the run, calculation constants, main window, the project (from the command line or a new
// one), the project window on its product tab, every design equation balanced.
#include <string>

namespace kv::shell {

class Mdi;
class ComponentProvider;

// Runs start-up with the command line's path exactly as the shell passed it (or empty). Returns the
// main window when the program keeps running (the caller owns it and runs the event loop); nullptr
// when start-up ended the program after its message.
Mdi* Main(const std::string& commandLine);
Mdi* Main(const std::string& commandLine, ComponentProvider& components);

// The last step of a run, after the main window is gone: closes every database and record set
// the run kept and releases the work file, so nothing is left to static destruction.
void CloseProgramDatabases();

}  // namespace kv::shell
