/*
 * Runs the shared auth conformance suite against the embedded engine, with a maker that builds
 * engines over a given folder and disables accounts through the embedded admin.
 */
#include "tests/plugins/identity/conformance/auth_conformance.h"
#include "tests/plugins/identity/embedded/embedded_fixture.h"

using namespace zelvanor::identity;
using namespace zelvanor::identity::testing;

namespace {

AuthMaker embeddedMaker()
{
    return AuthMaker{"embedded",
                     [](const QString &folder, bool isDefaultApp) -> std::shared_ptr<Auth> {
                         return makeEmbeddedAuth(folder, isDefaultApp);
                     },
                     disableEmbeddedAccount};
}

} // namespace

ZELVANOR_INSTANTIATE_AUTH_CONFORMANCE(Embedded, embeddedMaker());
