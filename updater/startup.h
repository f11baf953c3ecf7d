#pragma once
// Reading Felbrook's settings file at start-up.
#include <string>

#include "updater/updater_core.h"

namespace kv::updater {

// Where the start-up stopped; None when every setting it tests is in place.
enum class StartupStop { None, IniMissing, NoSourceName, NoSourceDatabase, NoApplication };

// The settings file of an executable: <program folder>/<executable name>.ini.
std::string IniPathFor(const std::string& programFolder, const std::string& exeName);

// The executable's name without its extension ("Felbrook" for "Felbrook" or "Felbrook.exe").
std::string ExecutableBaseName(const std::string& fileName);

// Reads the settings in the start-up's order, showing the message of the first one that is
// missing. Felbrook never writes the settings file.
StartupStop ReadSettings(const std::string& programFolder, const std::string& exeName,
                         Settings& settings);

}  // namespace kv::updater
