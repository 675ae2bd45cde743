/*
 * Passes the command line to the shared start-up and returns its code.
 */
#include "host/linux/host_main.h"

int main(int argc, char **argv)
{
    return zelvanor::host::runHost(argc, argv);
}
