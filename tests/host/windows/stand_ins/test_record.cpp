#include "tests/host/windows/stand_ins/test_record.h"

#include <windows.h>

namespace zelvanor::testing {

namespace {

std::wstring recordPath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ZELVANOR_TEST_RECORD", path, MAX_PATH);
    // Empty when the variable is unset or too long for the buffer; recordLine then writes nothing.
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

} // namespace

void recordLine(std::string_view line)
{
    const std::wstring path = recordPath();
    if (path.empty())
        return;
    // OPEN_ALWAYS creates the file on the first line; FILE_APPEND_DATA puts every write at its
    // end.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    std::string text(line);
    text += '\n';
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string toUtf8(const wchar_t *text)
{
    if (!text || !*text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The measured size counts the terminating null, so the string holds one byte less.
    std::string utf8(std::size_t(size > 0 ? size - 1 : 0), '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

bool environmentFlag(const wchar_t *name)
{
    wchar_t value[8];
    const DWORD length = GetEnvironmentVariableW(name, value, 8);
    // Only the exact value "1" counts; "10", "true" or an unset variable give false.
    return length == 1 && value[0] == L'1';
}

} // namespace zelvanor::testing
