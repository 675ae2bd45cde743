/*
 * Gives the Windows host tests their process, file and registry helpers. HostProcess puts a
 * per-run ZELVANOR_TEST_RECORD path and any extra variables into this process's environment,
 * starts the program so it inherits them, then clears them again. A test then polls that record
 * file, finds the process's window titled zelvanor, posts it a close and reads the exit code. The
 * destructor ends any process still running and deletes the record. All waits go through
 * waitUntil's polling, and TempFolder and ScopedUserValue undo their changes when destroyed.
 */
#include "host_test_support.h"

#include "tests/host/windows/stand_ins/test_record.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace zelvanor::testing {

namespace {

// Generous: a loaded machine starts Wine processes slowly. Nothing is measured against it.
constexpr int kWaitMilliseconds = 60000;
constexpr int kPollMilliseconds = 25;

// Checks every 25 ms for up to 60 seconds, at most 2400 sleeps. It then gives ready one last
// check, so a result that arrives during the final sleep still counts.
template<typename Ready> bool waitUntil(Ready ready)
{
    for (int waited = 0; waited < kWaitMilliseconds; waited += kPollMilliseconds) {
        if (ready())
            return true;
        Sleep(kPollMilliseconds);
    }
    return ready();
}

std::wstring uniqueName(const wchar_t *prefix)
{
    static int counter = 0;
    // The process id keeps parallel test processes apart, and the counter keeps names within one
    // process apart.
    return prefix + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
}

std::wstring temporaryFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, path);
    // GetTempPathW returns a path ending in a separator, which joinPath then does not double.
    return std::wstring(path, length);
}

} // namespace

std::wstring binFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, length);
    // Folder of the running test executable, cut before the last slash or backslash.
    return program.substr(0, program.find_last_of(L"\\/"));
}

std::wstring joinPath(const std::wstring &folder, const std::wstring &name)
{
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        return folder + name;
    return folder + L"\\" + name;
}

TempFolder::TempFolder() : m_path(joinPath(temporaryFolder(), uniqueName(L"zelvanor-test-")))
{
    CreateDirectoryW(m_path.c_str(), nullptr);
}

TempFolder::~TempFolder()
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(joinPath(m_path, L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Only plain files are deleted before the folder itself, which Windows removes only
            // once it is empty.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW(joinPath(m_path, found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(m_path.c_str());
}

void TempFolder::copyFromBin(const std::vector<std::wstring> &names) const
{
    for (const std::wstring &name : names) {
        const std::wstring source = joinPath(binFolder(), name);
        // Only the last path component is kept, so names with subfolders land flat in the
        // temporary folder.
        const std::wstring target = joinPath(m_path, name.substr(name.find_last_of(L"\\/") + 1));
        CopyFileW(source.c_str(), target.c_str(), FALSE);
    }
}

HostProcess::HostProcess(HostOptions options)
    : m_recordPath(joinPath(temporaryFolder(), uniqueName(L"zelvanor-record-") + L".txt"))
{
    // Each run gets its own record path through this variable.
    options.environment.emplace_back(L"ZELVANOR_TEST_RECORD", m_recordPath);
    for (const auto &[name, value] : options.environment)
        SetEnvironmentVariableW(name.c_str(), value.c_str());

    // The program path is quoted so spaces in it stay within one argument; the arguments follow
    // unchanged.
    std::wstring commandLine = L"\"" + options.program + L"\"";
    if (!options.arguments.empty())
        commandLine += L" " + options.arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    const wchar_t *folder = options.workingFolder.empty() ? nullptr : options.workingFolder.c_str();
    // A null environment means the child inherits this process's, including the variables just
    // set. CreateProcessW may write into the command line, hence the mutable buffer. A failed
    // start leaves the handles and ids zeroed.
    if (!CreateProcessW(options.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, folder, &startup, &m_process))
        m_process = {};

    // The variables are removed, not restored, once the child holds its own copy.
    for (const auto &[name, value] : options.environment)
        SetEnvironmentVariableW(name.c_str(), nullptr);
}

HostProcess::~HostProcess()
{
    if (started()) {
        // A zero timeout only asks whether the process has ended; one still running is killed with
        // exit code 99.
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, kWaitMilliseconds);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    DeleteFileW(m_recordPath.c_str());
}

HWND HostProcess::waitForWindow() const
{
    struct Search
    {
        DWORD processId;
        HWND found = nullptr;
    } search{m_process.dwProcessId};
    waitUntil([&] {
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto *search = reinterpret_cast<Search *>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                // Titles longer than 31 characters are cut, and only an exact zelvanor title
                // matches.
                wchar_t title[32] = {};
                GetWindowTextW(window, title, 32);
                if (owner == search->processId && std::wstring_view(title) == L"zelvanor") {
                    search->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    // Null when no such window appeared within the timeout.
    return search.found;
}

std::vector<std::string> HostProcess::record() const
{
    std::vector<std::string> lines;
    // Reopened on every call so newly appended lines show; a missing file gives an empty list.
    std::ifstream file(m_recordPath.c_str(), std::ios::binary);
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

bool HostProcess::waitForRecord(std::string_view prefix) const
{
    return waitUntil([&] { return !linesStartingWith(record(), prefix).empty(); });
}

void HostProcess::close() const
{
    // Posting returns at once, and the caller waits for the exit separately; with no window,
    // nothing is sent.
    if (HWND window = waitForWindow())
        PostMessageW(window, WM_CLOSE, 0, 0);
}

std::optional<DWORD> HostProcess::waitForExit() const
{
    // Nullopt when the process never started or did not end within the timeout.
    if (!started() || WaitForSingleObject(m_process.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string> &lines,
                                           std::string_view prefix)
{
    std::vector<std::string> matching;
    for (const std::string &line : lines) {
        // substr clamps, so a line shorter than the prefix simply fails to match.
        if (std::string_view(line).substr(0, prefix.size()) == prefix)
            matching.push_back(line);
    }
    return matching;
}

std::vector<std::string> recordedEvents(const std::vector<std::string> &lines)
{
    std::vector<std::string> events;
    for (const std::string &line : lines)
        events.push_back(line.substr(0, line.find('\t')));
    return events;
}

ScopedUserValue::ScopedUserValue(std::wstring key, std::wstring name, std::optional<DWORD> value)
    : m_key(std::move(key)), m_name(std::move(name))
{
    // The earlier value is read before any change so the destructor can put it back.
    save();
    if (value)
        RegSetKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str(), REG_DWORD, &*value,
                        sizeof(DWORD));
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str());
}

ScopedUserValue::ScopedUserValue(std::wstring key, std::wstring name, const std::wstring &text)
    : m_key(std::move(key)), m_name(std::move(name))
{
    save();
    // The size counts the terminating null, in bytes: "ab" takes (2 + 1) × 2 = 6.
    RegSetKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str(), REG_SZ, text.c_str(),
                    DWORD((text.size() + 1) * sizeof(wchar_t)));
}

void ScopedUserValue::save()
{
    DWORD size = 0;
    // The first call, with no buffer, only learns the type and size in bytes.
    m_existed = RegGetValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str(), RRF_RT_ANY,
                             &m_savedType, nullptr, &size) == ERROR_SUCCESS;
    if (m_existed) {
        m_saved.resize(size);
        RegGetValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str(), RRF_RT_ANY, &m_savedType,
                     m_saved.data(), &size);
    }
}

ScopedUserValue::~ScopedUserValue()
{
    // A value that did not exist before is deleted rather than restored.
    if (m_existed)
        RegSetKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str(), m_savedType,
                        m_saved.data(), DWORD(m_saved.size()));
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), m_name.c_str());
}

// Copies the screen area under the window, including whatever overlaps it, into a 24-bit BMP file.
// Returns false if the window rectangle cannot be read or the file write fails.
bool saveWindowScreenshot(HWND window, const std::wstring &path)
{
    RECT frame{};
    if (!GetWindowRect(window, &frame))
        return false;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as BMP files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void *pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    SelectObject(memory, previous);

    // DIB rows are padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, padded to 304.
    const DWORD rowBytes = DWORD((width * 3 + 3) & ~3);
    const DWORD imageBytes = rowBytes * DWORD(height);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42; // "BM"
    // Pixels start after the 14-byte file header and the 40-byte info header, at offset 54.
    header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    header.bfSize = header.bfOffBits + imageBytes;
    info.bmiHeader.biSizeImage = imageBytes;
    std::ofstream file(path.c_str(), std::ios::binary);
    file.write(reinterpret_cast<const char *>(&header), sizeof(header));
    // Only the info header is written, without a color table, which 24-bit images do not use.
    file.write(reinterpret_cast<const char *>(&info.bmiHeader), sizeof(info.bmiHeader));
    file.write(static_cast<const char *>(pixels), imageBytes);

    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bool(file);
}

} // namespace zelvanor::testing
