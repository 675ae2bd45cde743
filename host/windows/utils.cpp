/*
 * Win32 helpers for a debug console and for the command line as UTF-8.
 */
#include "host/windows/utils.h"

#include "host/common/host_logic.h"
#include "host/windows/engine_library.h"

#include <io.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

namespace zelvanor::host {

void OpenDebugConsole()
{
    // AllocConsole fails when a console is already attached; that one is then kept.
    if (!AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    // Resyncs the C++ streams and the engine's streams to the reopened handles.
    std::ios::sync_with_stdio();
    Engine().desktopResyncOutputStreams();
}

std::vector<std::string> GetUtf8CommandLineArguments()
{
    int count = 0;
    // The first entry is the program path, which forwardedArguments skips.
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return {};
    auto arguments = forwardedArguments(
        count, argv, [](const wchar_t *argument) { return WideToUtf8(argument); });
    // Freed only after every argument has been copied into std::string.
    LocalFree(argv);
    return arguments;
}

std::string WideToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    // Measured with -1, so the size counts the terminator: L"ab" gives 3. The buffer then holds 2
    // bytes, and the second call writes 2 without a terminator.
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    // 0: the text cannot be converted; 1: the terminator alone.
    if (size <= 1)
        return {};
    std::string utf8(std::size_t(size - 1), '\0');
    const int written =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, int(std::wcslen(text)),
                            utf8.data(), size - 1, nullptr, nullptr);
    if (written == 0)
        return {};
    return utf8;
}

} // namespace zelvanor::host
