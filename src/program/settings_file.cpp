// The lines of settings.txt.
#include "program/settings_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "wintk/safefile.h"

std::string StateFolder()
{
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules ask, so the folder
    // does not depend on where the program was started.
    const char* szState = std::getenv("XDG_STATE_HOME");
    if (szState && szState[0] == '/') return std::string(szState) + "/vantel";
    // Without a usable HOME the path starts at the current folder: ./.local/state/vantel.
    const char* szHome = std::getenv("HOME");
    return std::string(szHome && szHome[0] ? szHome : ".") + "/.local/state/vantel";
}

// Calls mkdir at each '/' and at the end: "/a/b" makes "/a" at i = 2 and "/a/b" at i = 4. Starting
// at 1 keeps the leading slash from giving an empty name.
unsigned MakeFolders(const std::string& sFolder)
{
    for (std::size_t i = 1; i <= sFolder.size(); ++i) {
        if (i < sFolder.size() && sFolder[i] != '/') continue;
        if (mkdir(sFolder.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return 0;
    }
    struct stat st;
    // EEXIST is also what mkdir reports for a plain file of that name, so stat has to settle that
    // a folder is there.
    return stat(sFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The file's text, at most 64 KiB of it ("" when missing).
std::string ReadAll()
{
    std::ifstream in(SettingsFilePath(), std::ios::binary);
    std::string s;
    char buf[4096];
    while (in && s.size() < 65536) {
        in.read(buf, sizeof buf);
        // The last read usually comes up short and sets the stream's fail state; gcount still
        // tells how many bytes arrived.
        s.append(buf, (std::size_t)in.gcount());
    }
    return s;
}

}  // namespace

std::string SettingsFilePath()
{
    return StateFolder() + "/settings.txt";
}

std::string ReadSettingValue(const char* szName)
{
    std::istringstream in(ReadAll());
    // The blank belongs to the prefix, so "round" does not match the line "round-ticks 1".
    const std::string sPrefix = std::string(szName) + " ";
    std::string sLine;
    while (std::getline(in, sLine)) {
        if (sLine.compare(0, sPrefix.size(), sPrefix) != 0) continue;
        std::string sValue = sLine.substr(sPrefix.size());
        if (!sValue.empty() && sValue.back() == '\r') sValue.pop_back();
        return sValue;
    }
    return std::string();
}

unsigned ReadSettingFlag(const char* szName, unsigned bDefault)
{
    const std::string sValue = ReadSettingValue(szName);
    if (sValue == "0") return 0;
    if (sValue == "1") return 1;
    return bDefault;
}

unsigned WriteSettingValue(const char* szName, const std::string& sValue)
{
    std::istringstream in(ReadAll());
    const std::string sPrefix = std::string(szName) + " ";
    std::string sLine, sOut;
    unsigned bWritten = 0;
    while (std::getline(in, sLine)) {
        if (sLine.compare(0, sPrefix.size(), sPrefix) == 0) {
            if (bWritten) continue;   // a second line of the name goes
            sLine = sPrefix + sValue;
            bWritten = 1;
        }
        sOut += sLine + "\n";
    }
    if (!bWritten) sOut += sPrefix + sValue + "\n";
    // An errno left over from reading a missing file must not pass for the reason of a failure
    // below.
    errno = 0;
    if (!MakeFolders(StateFolder())) return 0;
    return WriteFileSafely(SettingsFilePath().c_str(), sOut.data(), sOut.size()) ? 1 : 0;
}

unsigned WriteSettingFlag(const char* szName, unsigned bValue)
{
    return WriteSettingValue(szName, bValue ? "1" : "0");
}
