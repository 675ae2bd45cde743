#pragma once

#include <string>
#include <string_view>

// What the stand-ins saw, one line each, appended to the file that ZELVANOR_TEST_RECORD names
// (nothing is written without it). The tests read it back after the program ran.
namespace zelvanor::testing {

void recordLine(std::string_view line);
std::string toUtf8(const wchar_t *text);
bool environmentFlag(const wchar_t *name);

} // namespace zelvanor::testing
