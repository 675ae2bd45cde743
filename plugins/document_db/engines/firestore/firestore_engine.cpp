#include "plugins/document_db/engines/firestore/firestore_engine.h"

#include "plugins/document_db/engines/firestore/commit_outcome.h"
#include "plugins/document_db/engines/firestore/firestore_client.h"
#include "plugins/document_db/engines/firestore/guarded_commit.h"
#include "plugins/document_db/engines/firestore/listen_stream.h"
#include "plugins/document_db/engines/firestore/query_encoder.h"
#include "plugins/document_db/engines/firestore/write_encoder.h"

namespace zelvanor::docdb::firestore {

namespace {

void checkDocumentPath(const Path &path)
{
    if (!path.isDocument())
        throw DbError(ErrorCode::InvalidArgument,
                      QStringLiteral("not a document path: ") + path.toString());
}

void checkCollectionPath(const Path &path)
{
    if (!path.isCollection())
        throw DbError(ErrorCode::InvalidArgument,
                      QStringLiteral("not a collection path: ") + path.toString());
}

struct QueryRows
{
    QList<v1::Document> documents;
};

struct CountResult
{
    qint64 count = 0;
};

} // namespace

FirestoreEngine::FirestoreEngine(FirestoreSettings settings)
    : m_client(std::make_shared<FirestoreClient>(std::move(settings)))
{
}

FirestoreEngine::~FirestoreEngine() = default;

QCoro::Task<DocumentSnapshot> FirestoreEngine::getDocument(Path document)
{
    checkDocumentPath(document);
    v1::BatchGetDocumentsRequest request;
    request.set_database(m_client->names().database());
    request.add_documents(m_client->names().documentName(document));
    auto client = m_client;
    auto task = client->unary<std::optional<v1::Document>>(
        [request](v1::Firestore::Stub &stub, grpc::ClientContext &context,
                  std::optional<v1::Document> &out) {
            auto reader = stub.BatchGetDocuments(&context, request);
            v1::BatchGetDocumentsResponse response;
            while (reader->Read(&response)) {
                if (response.has_found())
                    out = response.found();
            }
            return reader->Finish();
        });
    const auto [status, found] = co_await std::move(task);
    if (!status.ok())
        throw errorFromStatus(status);
    if (!found) {
        DocumentSnapshot missing;
        missing.path = document;
        co_return missing;
    }
    co_return decodeDocument(client->names(), *found);
}

QCoro::Task<QuerySnapshot> FirestoreEngine::runQuery(QuerySpec query)
{
    checkCollectionPath(query.collection);
    v1::RunQueryRequest request;
    request.set_parent(m_client->names().queryParent(query.collection));
    *request.mutable_structured_query() = encodeQuery(query);
    auto client = m_client;
    auto task = client->unary<QueryRows>(
        [request](v1::Firestore::Stub &stub, grpc::ClientContext &context, QueryRows &out) {
            auto reader = stub.RunQuery(&context, request);
            v1::RunQueryResponse response;
            while (reader->Read(&response)) {
                if (response.has_document())
                    out.documents.append(response.document());
            }
            return reader->Finish();
        });
    const auto [status, rows] = co_await std::move(task);
    if (!status.ok())
        throw errorFromStatus(status);
    QuerySnapshot snapshot;
    for (const v1::Document &document : rows.documents) {
        snapshot.documents.append(decodeDocument(client->names(), document));
        snapshot.changes.append({DocumentChange::Type::Added, snapshot.documents.last(), -1,
                                 int(snapshot.documents.size() - 1)});
    }
    co_return snapshot;
}

QCoro::Task<qint64> FirestoreEngine::runCount(QuerySpec query)
{
    checkCollectionPath(query.collection);
    v1::RunAggregationQueryRequest request;
    request.set_parent(m_client->names().queryParent(query.collection));
    auto *aggregation = request.mutable_structured_aggregation_query();
    *aggregation->mutable_structured_query() = encodeQuery(query);
    auto *count = aggregation->add_aggregations();
    count->set_alias("count");
    count->mutable_count();
    auto client = m_client;
    auto task = client->unary<CountResult>(
        [request](v1::Firestore::Stub &stub, grpc::ClientContext &context, CountResult &out) {
            auto reader = stub.RunAggregationQuery(&context, request);
            v1::RunAggregationQueryResponse response;
            while (reader->Read(&response)) {
                const auto &fields = response.result().aggregate_fields();
                const auto it = fields.find("count");
                if (it != fields.end())
                    out.count = it->second.integer_value();
            }
            return reader->Finish();
        });
    const auto [status, result] = co_await std::move(task);
    if (!status.ok())
        throw errorFromStatus(status);
    co_return result.count;
}

QCoro::Task<void> FirestoreEngine::commit(QList<Write> writes)
{
    v1::CommitRequest request;
    request.set_database(m_client->names().database());
    for (const Write &write : writes) {
        checkDocumentPath(write.document);
        *request.add_writes() = encodeWrite(m_client->names(), write);
    }
    auto client = m_client;
    grpc::Status status;
    if (resendKind(request) == Resend::Unsafe) {
        auto guarded = commitGuarded(client, std::move(request));
        status = co_await std::move(guarded);
    } else {
        auto task = client->commit(request);
        status = co_await std::move(task);
        // A lost answer is not a refusal: the commit may have landed.
        if (isUnknownOutcome(status)) {
            auto settle = settleUnknownOutcome(client, std::move(request), std::move(status));
            status = co_await std::move(settle);
        }
    }
    if (!status.ok())
        throw errorFromStatus(status);
}

namespace {

// A listener that cannot start hears why on its callback, after the caller has its handle.
Subscription refuse(const DbError &error, ErrorListener onError)
{
    auto context = std::make_shared<QObject>();
    QMetaObject::invokeMethod(
        context.get(),
        [onError, error]() {
            if (onError)
                onError(error);
        },
        Qt::QueuedConnection);
    return Subscription([context]() mutable { context.reset(); });
}

} // namespace

Subscription FirestoreEngine::listenQuery(QuerySpec query, QueryListener onNext,
                                          ErrorListener onError)
{
    if (!query.collection.isCollection())
        return refuse(DbError(ErrorCode::InvalidArgument,
                              QStringLiteral("not a collection path: ") + query.collection.toString()),
                      std::move(onError));
    auto stream = std::make_shared<ListenStream>(
        m_client, query, Path(), ListenStream::Callbacks{std::move(onNext), {}, std::move(onError)});
    stream->start();
    return Subscription([stream]() { stream->stop(); });
}

Subscription FirestoreEngine::listenDocument(Path document, DocumentListener onNext,
                                             ErrorListener onError)
{
    if (!document.isDocument())
        return refuse(DbError(ErrorCode::InvalidArgument,
                              QStringLiteral("not a document path: ") + document.toString()),
                      std::move(onError));
    auto stream = std::make_shared<ListenStream>(
        m_client, std::nullopt, document,
        ListenStream::Callbacks{{}, std::move(onNext), std::move(onError)});
    stream->start();
    return Subscription([stream]() { stream->stop(); });
}

} // namespace zelvanor::docdb::firestore
