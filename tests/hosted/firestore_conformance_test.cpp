// The document-database suite that every engine passes, on the Cloud Firestore emulator.
#include "tests/hosted/emulator_env.h"
#include "tests/plugins/document_db/conformance/database_conformance.h"

namespace zelvanor::docdb::conformance {
namespace {

EngineMaker firestoreEmulator()
{
    // The folder argument is ignored. Incomplete emulator settings yield an empty engine pointer
    // rather than an engine.
    return EngineMaker{"FirestoreEmulator", [](const QString &) {
                           const auto env = testing::EmulatorEnv::fromEnvironment();
                           if (!env.isComplete())
                               return std::shared_ptr<DatabaseEngine>();
                           return testing::makeOwnerEngine(env);
                       }};
}

// engineMakerName turns each maker's name into the parameterized test's suffix.
INSTANTIATE_TEST_SUITE_P(Hosted, DatabaseConformance, ::testing::Values(firestoreEmulator()),
                         engineMakerName);

} // namespace
} // namespace zelvanor::docdb::conformance
