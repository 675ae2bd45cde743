#pragma once

#include <string>
#include <vector>

namespace zelvanor::host {

// A new console for a program started under a debugger without one; standard output and error,
// and the engine's own streams, write to it.
void OpenDebugConsole();

// The command-line arguments after the program path as UTF-8; none when the line cannot be split.
std::vector<std::string> GetUtf8CommandLineArguments();

// No text, or a text that cannot be converted (an unpaired surrogate), gives the empty text.
std::string WideToUtf8(const wchar_t *text);

} // namespace zelvanor::host
