// settings.txt: one "name value" line per choice that outlives a session
// (keep-memory, round-ticks ...). Writing one line keeps the others.
#pragma once
#include <string>

// The folder of the kept state: $XDG_STATE_HOME/vantel, else
// ~/.local/state/vantel.
std::string StateFolder();
// Creates the folder and its missing parents; 1 when it is there.
unsigned MakeFolders(const std::string& sFolder);

// Where the file lives: $XDG_STATE_HOME/vantel/settings.txt, else
// ~/.local/state/vantel/settings.txt.
std::string SettingsFilePath();

// The rest of szName's line ("" when the file or line is missing).
std::string ReadSettingValue(const char* szName);
// Stores "szName sValue", the other lines as they were, written beside the
// file and renamed. 1 when stored; 0 with errno set otherwise.
unsigned WriteSettingValue(const char* szName, const std::string& sValue);

// The value 0 or 1 of szName; bDefault when the file or line is missing
// or says something else.
unsigned ReadSettingFlag(const char* szName, unsigned bDefault);

// Stores "szName 0|1" as WriteSettingValue does.
unsigned WriteSettingFlag(const char* szName, unsigned bValue);
