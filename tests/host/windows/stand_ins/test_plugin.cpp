// One plug-in stand-in, built once per plug-in: it records that it was registered and with
// which registrar.
#include "plugins/windows/plugin_registration.h"
#include "tests/host/windows/stand_ins/test_engine_probe.h"
#include "tests/host/windows/stand_ins/test_record.h"

#include <string>

ZELVANOR_PLUGIN_EXPORT void ZELVANOR_TEST_PLUGIN_ENTRY(ZelvanorRegistrarRef registrar)
{
    zelvanor::testing::recordLine(std::string("register\t") + ZELVANOR_TEST_PLUGIN_NAME + "\t" +
                                  ZelvanorTestRegistrarName(registrar));
}
