#pragma once

#include "plugins/document_db/engines/firestore/firestore_settings.h"

#include <google/firestore/v1/firestore.grpc.pb.h>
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

// A listen target change as the service sends it: every kind but ADD carries a resume token and
// the time it stands for. Target 0: every target (a consistent point).
inline google::firestore::v1::ListenResponse
standInTargetChange(google::firestore::v1::TargetChange::TargetChangeType type, int target,
                    const std::string &resumeToken, qint64 readSeconds)
{
    google::firestore::v1::ListenResponse response;
    auto *change = response.mutable_target_change();
    change->set_target_change_type(type);
    if (target)
        change->add_target_ids(target);
    if (type != google::firestore::v1::TargetChange::ADD) {
        change->set_resume_token(resumeToken);
        change->mutable_read_time()->set_seconds(readSeconds);
    }
    return response;
}

} // namespace zelvanor::testing
