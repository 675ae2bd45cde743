#pragma once

#include <functional>

namespace zelvanor::host {

class HostWindow;

// The whole start-up: application, project, window, engine, event loop. Returns the exit code.
// `onCreated` runs once the window and the application exist (the start-up benchmark uses it).
int runHost(int argc, char **argv, const std::function<void(HostWindow &)> &onCreated = {});

} // namespace zelvanor::host
