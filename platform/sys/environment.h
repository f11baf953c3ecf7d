#pragma once
// Process-wide seams: the program folder, the wall clock, the busy mouse pointer and starting
// another program. Each can be replaced by tests.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kv::sys {

// The program folder: $KARVEL_HOME when set, else the folder of the running executable.
// No trailing separator.
std::string ProgramFolder();
// Overrides the program folder (tests, the updater); empty restores the default rule.
void SetProgramFolder(const std::string& folder);
// Joins path parts with '/', accepting '\' as a separator in either part.
std::string JoinPath(const std::string& a, const std::string& b);
// Turns every '\' into '/'.
std::string NormalizePath(const std::string& path);

// Wall clock in seconds (monotonic); tests install a fake.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Seconds() = 0;
};
Clock& clock();
Clock* SetClock(Clock* c);  // nullptr restores the steady clock; returns the previous one

// Application-wide mouse pointer: busy (hourglass) or default.
class BusyPointer {
  public:
    virtual ~BusyPointer() = default;
    virtual void SetBusy(bool busy) = 0;
};
BusyPointer& busyPointer();
BusyPointer* SetBusyPointer(BusyPointer* p);

// Starts another program as a separate process; false when it could not be started.
class ProcessStarter {
  public:
    virtual ~ProcessStarter() = default;
    virtual bool Start(const std::string& program, const std::vector<std::string>& args) = 0;
};
ProcessStarter& processStarter();
ProcessStarter* SetProcessStarter(ProcessStarter* p);

// RAII: busy pointer on for a scope.
class BusyScope {
  public:
    BusyScope() { busyPointer().SetBusy(true); }
    ~BusyScope() { busyPointer().SetBusy(false); }
};

}  // namespace kv::sys
