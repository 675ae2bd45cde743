#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>
#include <QtGlobal>

namespace zelvanor::docdb::firestore {

FirestoreSettings FirestoreSettings::fromConfig(const backend::AppConfig &config)
{
    FirestoreSettings settings;
    settings.projectId = config.options.projectId;
    settings.idToken = config.idToken;
    const QString data =
        config.options.dataDir.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
            : config.options.dataDir;
    settings.cacheFolder = QDir(data).filePath(QStringLiteral("firestore-cache"));
    const QString emulator = qEnvironmentVariable("FIRESTORE_EMULATOR_HOST");
    if (!emulator.isEmpty()) {
        settings.host = emulator;
        settings.useTls = false;
    }
    return settings;
}

QString userOfAuthorization(const std::string &authorization)
{
    const std::string bearer = "Bearer ";
    if (authorization.rfind(bearer, 0) != 0)
        return QString();
    const QByteArray token = QByteArray::fromStdString(authorization.substr(bearer.size()));
    if (token == "owner")
        return QStringLiteral("owner");
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return QString();
    const QJsonObject claims =
        QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding))
            .object();
    const QString user = claims.value(QStringLiteral("user_id")).toString();
    return user.isEmpty() ? claims.value(QStringLiteral("sub")).toString() : user;
}

DbError errorFromStatus(const grpc::Status &status)
{
    const QString message = QString::fromStdString(status.error_message());
    switch (status.error_code()) {
    case grpc::StatusCode::NOT_FOUND:
        return DbError(ErrorCode::NotFound, message);
    case grpc::StatusCode::ALREADY_EXISTS:
        return DbError(ErrorCode::AlreadyExists, message);
    case grpc::StatusCode::INVALID_ARGUMENT:
    case grpc::StatusCode::OUT_OF_RANGE:
        return DbError(ErrorCode::InvalidArgument, message);
    case grpc::StatusCode::FAILED_PRECONDITION:
    case grpc::StatusCode::ABORTED:
        return DbError(ErrorCode::FailedPrecondition, message);
    case grpc::StatusCode::PERMISSION_DENIED:
    case grpc::StatusCode::UNAUTHENTICATED:
        return DbError(ErrorCode::PermissionDenied, message);
    case grpc::StatusCode::UNAVAILABLE:
    case grpc::StatusCode::DEADLINE_EXCEEDED:
    case grpc::StatusCode::RESOURCE_EXHAUSTED:
    case grpc::StatusCode::CANCELLED:
        return DbError(ErrorCode::Unavailable, message);
    default:
        return DbError(ErrorCode::Internal, message);
    }
}

bool isRetryable(const grpc::StatusCode code)
{
    switch (code) {
    case grpc::StatusCode::UNAVAILABLE:
    case grpc::StatusCode::DEADLINE_EXCEEDED:
    case grpc::StatusCode::RESOURCE_EXHAUSTED:
    case grpc::StatusCode::INTERNAL:
    case grpc::StatusCode::UNKNOWN:
    case grpc::StatusCode::ABORTED:
    case grpc::StatusCode::UNAUTHENTICATED: // an expired token: the next stream gets a fresh one
    // The service resetting the stream: a stream this side cancels is never asked about.
    case grpc::StatusCode::CANCELLED:
        return true;
    default:
        return false;
    }
}

grpc::ChannelArguments clientChannelArguments()
{
    grpc::ChannelArguments args;
    // The emulator re-sends a listener's whole result on every change: far beyond 4 MB.
    args.SetMaxReceiveMessageSize(256 * 1024 * 1024);
    // A service takes a ping at most every 5 minutes while it has nothing to send (gRPC
    // servers' default, the emulator's too) and closes the channel on the third early one
    // (GOAWAY "too_many_pings"), failing every call on it. So: a ping after 6 quiet minutes
    // while a call is open, however long a listener stays quiet (by default pings stop after
    // two without data), and none on an idle channel.
    args.SetInt(GRPC_ARG_KEEPALIVE_TIME_MS, 6 * 60 * 1000);
    args.SetInt(GRPC_ARG_HTTP2_MAX_PINGS_WITHOUT_DATA, 0);
    args.SetInt(GRPC_ARG_KEEPALIVE_PERMIT_WITHOUT_CALLS, 0);
    // Also the socket's TCP_USER_TIMEOUT: a request sent into a dead connection (no reset
    // came back) closes it after 20 s unanswered, with every call on it, without any ping.
    args.SetInt(GRPC_ARG_KEEPALIVE_TIMEOUT_MS, 20000);
    args.SetInt(GRPC_ARG_INITIAL_RECONNECT_BACKOFF_MS, 250);
    args.SetInt(GRPC_ARG_MAX_RECONNECT_BACKOFF_MS, 5000);
    return args;
}

FirestoreClient::FirestoreClient(FirestoreSettings settings)
    : m_settings(std::move(settings)), m_names(m_settings.projectId, m_settings.databaseId)
{
    const grpc::ChannelArguments args = clientChannelArguments();
    auto credentials = m_settings.useTls ? grpc::SslCredentials(grpc::SslCredentialsOptions())
                                         : grpc::InsecureChannelCredentials();
    m_channel = grpc::CreateCustomChannel(m_settings.host.toStdString(), credentials, args);
    m_stub = v1::Firestore::NewStub(m_channel);
    m_probe = std::make_shared<ServiceProbe>(m_settings.host.toStdString(), credentials);
    m_streamDeadline.setSingleShot(true);
    m_streamDeadline.setInterval(kCallDeadline);
    QObject::connect(&m_streamDeadline, &QTimer::timeout, [this]() {
        if (auto stream = m_streamInUse.lock())
            stream->cancel();
    });
}

QThreadPool &callPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool; // never destroyed: calls may still be draining at exit
        p->setMaxThreadCount(8);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

QCoro::Task<std::string> FirestoreClient::authorization()
{
    if (m_settings.credentials == FirestoreSettings::Credentials::EmulatorOwner)
        co_return std::string("Bearer owner");
    if (!m_settings.idToken)
        co_return std::string();
    const QString token = co_await m_settings.idToken();
    co_return token.isEmpty() ? std::string() : "Bearer " + token.toStdString();
}

CallHeaders FirestoreClient::headers(const std::string &authorization) const
{
    CallHeaders out;
    if (!authorization.empty())
        out.emplace_back("authorization", authorization);
    out.emplace_back("google-cloud-resource-prefix", m_names.database());
    out.emplace_back("x-goog-request-params",
                     "project_id=" + m_settings.projectId.toStdString() +
                         "&database_id=" + m_settings.databaseId.toStdString());
    return out;
}

namespace {

// What a callback call needs until gRPC calls back.
struct CommitCall
{
    grpc::ClientContext context;
    v1::CommitRequest request;
    v1::CommitResponse response; // gRPC's to fill
    QPromise<FirestoreClient::CommitOutcome> promise;
};

} // namespace

std::shared_ptr<WriteStream> FirestoreClient::writeStreamFor(const std::string &authorization)
{
    if (m_writeStream && m_writeStream->alive() && m_writeStream->authorization() == authorization)
        return m_writeStream;
    // A new user's commits never travel on the stream opened for the last one.
    m_writeStream =
        WriteStream::open(*m_stub, headers(authorization), m_names.database(), authorization);
    return m_writeStream;
}

namespace {

std::optional<Timestamp> commitTimeOf(const grpc::Status &status, bool answered,
                                      const google::protobuf::Timestamp &time)
{
    if (!status.ok() || !answered)
        return std::nullopt;
    return Timestamp{time.seconds(), qint32(time.nanos())};
}

} // namespace

QCoro::Task<grpc::Status> FirestoreClient::commit(v1::CommitRequest request)
{
    auto sending = commitWithTime(std::move(request));
    const CommitOutcome outcome = co_await std::move(sending);
    co_return outcome.status;
}

QCoro::Task<FirestoreClient::CommitOutcome>
FirestoreClient::commitWithTime(v1::CommitRequest request)
{
    std::string auth = co_await authorization();
    // The deadline's timer lives on this client's thread.
    std::shared_ptr<WriteStream> stream =
        QThread::currentThread() == m_streamDeadline.thread() ? writeStreamFor(auth) : nullptr;
    std::optional<QFuture<WriteStream::Outcome>> sent =
        stream ? stream->tryCommit(request.writes()) : std::nullopt;
    if (sent) {
        m_streamInUse = stream;
        m_streamDeadline.start();
        const quint64 carried = ++m_streamCommits;
        QFuture<WriteStream::Outcome> answer = *sent;
        WriteStream::Outcome outcome = co_await answer;
        // A later commit may have taken the stream, and the deadline, before this one resumed.
        if (m_streamCommits == carried)
            m_streamDeadline.stop();
        // Handed to the stream, the writes are not sent again here: a lost answer is the
        // caller's to settle.
        const auto time = commitTimeOf(outcome.status, outcome.response.has_commit_time(),
                                       outcome.response.commit_time());
        co_return CommitOutcome{std::move(outcome.status), time};
    }
    auto task = callCommit(std::move(request), std::move(auth));
    auto result = co_await std::move(task);
    co_return result;
}

QCoro::Task<FirestoreClient::CommitOutcome> FirestoreClient::callCommit(v1::CommitRequest request,
                                                                        std::string auth)
{
    auto call = std::make_shared<CommitCall>();
    call->request = std::move(request);
    prepareContext(call->context, headers(auth), Deadline::Call);
    call->promise.start();
    QFuture<CommitOutcome> future = call->promise.future();
    // The stub is held too: the engine may be gone before the answer comes.
    std::function<void(grpc::Status)> done = [call, stub = m_stub](grpc::Status status) mutable {
        const auto time =
            commitTimeOf(status, call->response.has_commit_time(), call->response.commit_time());
        call->promise.addResult(CommitOutcome{std::move(status), time});
        call->promise.finish();
        releaseOffGrpcThreads(std::move(call), std::move(stub));
    };
    m_stub->async()->Commit(&call->context, &call->request, &call->response, std::move(done));
    auto result = co_await future;
    co_return result;
}

} // namespace zelvanor::docdb::firestore
