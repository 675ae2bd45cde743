#pragma once

#include "tools/zelvanor-admin/command_line.h"

#include <cstdio>

namespace zelvanor::admintool {

// Whether the command moves the key of the stored passwords' copies: these need no backend.
bool isPasswordKeyCommand(const QString &command);

// Exports or imports this machine's key; the result is the program's exit code.
int runPasswordKeyCommand(const CommandLine &line, FILE *out, FILE *err);

} // namespace zelvanor::admintool
