#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Runs the real zelvanor.exe (under Wine here) and reads back what the stand-ins recorded.
namespace zelvanor::testing {

// The folder of the running test program, which holds zelvanor.exe and the stand-ins.
std::wstring binFolder();
std::wstring joinPath(const std::wstring &folder, const std::wstring &name);

// A fresh folder under the temporary folder, removed with its files at the end.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const std::wstring &path() const { return m_path; }
    // Copies files of binFolder() (or any path given whole) into this folder.
    void copyFromBin(const std::vector<std::wstring> &names) const;

private:
    std::wstring m_path;
};

struct HostOptions
{
    std::wstring program = joinPath(binFolder(), L"zelvanor.exe");
    // What follows the quoted program path on the command line.
    std::wstring arguments;
    std::vector<std::pair<std::wstring, std::wstring>> environment;
    std::wstring workingFolder;
};

class HostProcess
{
public:
    explicit HostProcess(HostOptions options = {});
    ~HostProcess();
    HostProcess(const HostProcess &) = delete;
    HostProcess &operator=(const HostProcess &) = delete;

    bool started() const { return m_process.hProcess != nullptr; }
    // The program's top-level window titled "zelvanor", shown or not; null if none came.
    HWND waitForWindow() const;
    // True once a recorded line starts with `prefix`.
    bool waitForRecord(std::string_view prefix) const;
    std::vector<std::string> record() const;
    void close() const;
    std::optional<DWORD> waitForExit() const;

private:
    PROCESS_INFORMATION m_process{};
    std::wstring m_recordPath;
};

std::vector<std::string> linesStartingWith(const std::vector<std::string> &lines,
                                           std::string_view prefix);
// Each line's first field (up to the first tab).
std::vector<std::string> recordedEvents(const std::vector<std::string> &lines);

// Sets a value under HKEY_CURRENT_USER for the life of the object, then puts back what was there.
class ScopedUserValue
{
public:
    ScopedUserValue(std::wstring key, std::wstring name, std::optional<DWORD> value);
    ScopedUserValue(std::wstring key, std::wstring name, const std::wstring &text);
    ~ScopedUserValue();

private:
    void save();
    std::wstring m_key;
    std::wstring m_name;
    DWORD m_savedType = REG_NONE;
    std::vector<BYTE> m_saved;
    bool m_existed = false;
};

// Writes the screen's pixels under `window` to a 24-bit BMP file.
bool saveWindowScreenshot(HWND window, const std::wstring &path);

} // namespace zelvanor::testing
