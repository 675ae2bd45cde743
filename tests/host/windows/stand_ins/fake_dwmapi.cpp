// Takes the place of dwmapi.dll for the theme tests (Wine's own only pretends to set the
// attribute): records each title-bar attribute the host sets.
#include "tests/host/windows/stand_ins/test_record.h"

#include <windows.h>

#include <string>

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    std::string line =
        "dwm-attribute\t" + std::to_string(attribute) + "\tsize=" + std::to_string(size);
    if (size == sizeof(BOOL) && value)
        line += "\tvalue=" + std::to_string(*static_cast<const BOOL *>(value));
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    line += "\twindow=" + zelvanor::testing::toUtf8(title);
    zelvanor::testing::recordLine(line);
    return S_OK;
}
