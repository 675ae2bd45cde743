/*
 * Starts the full host window and quits once it has painted its first frame.
 */
#include "benchmarks/startup/first_paint_quitter.h"
#include "host/linux/host_main.h"
#include "host/linux/host_window.h"

int main(int argc, char **argv)
{
    return zelvanor::host::runHost(argc, argv, [](zelvanor::host::HostWindow &window) {
        new FirstPaintQuitter(&window);
    });
}
