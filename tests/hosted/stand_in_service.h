#pragma once

#include "plugins/document_db/engines/firestore/firestore_settings.h"

#include <grpcpp/grpcpp.h>

#include <QString>

#include <memory>

namespace zelvanor::testing {

// A stand-in for the service, of the test's own, on a free loopback port (written to `port`).
inline std::unique_ptr<grpc::Server> startStandIn(grpc::Service &service, int &port)
{
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
    builder.RegisterService(&service);
    return builder.BuildAndStart();
}

// What an engine reaches a stand-in on `port` with: no TLS, as the emulator's owner.
inline docdb::firestore::FirestoreSettings standInSettings(const QString &projectId, int port)
{
    docdb::firestore::FirestoreSettings settings;
    settings.projectId = projectId;
    settings.host = QStringLiteral("127.0.0.1:%1").arg(port);
    settings.useTls = false;
    settings.credentials = docdb::firestore::FirestoreSettings::Credentials::EmulatorOwner;
    return settings;
}

} // namespace zelvanor::testing
