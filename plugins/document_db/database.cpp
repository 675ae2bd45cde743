/*
 * Gives the application its handles over a shared DatabaseEngine. Database parses path strings
 * into collection and document references, which check the path's kind when they are built. Query
 * builds its spec by copying, so each builder call returns a new query and leaves the old one
 * usable. Commits, queries and counts go through coroutine helpers that first check the texts are
 * well formed and then call the engine. Document reads and watches go straight to the engine
 * without that check.
 */
#include "plugins/document_db/database.h"

#include "plugins/document_db/well_formed_text.h"

namespace zelvanor::docdb {

namespace {

// Returns the path unchanged when its kind matches. Otherwise it throws InvalidArgument with a
// message naming the path and the kind that was wanted.
Path requireKind(Path path, bool document)
{
    if (document ? !path.isDocument() : !path.isCollection())
        throw DbError(ErrorCode::InvalidArgument,
                      QStringLiteral("\"%1\" is not a %2 path")
                          .arg(path.toString(), document ? QStringLiteral("document")
                                                         : QStringLiteral("collection")));
    return path;
}

// The checks run inside the coroutine, so a refusal reaches the awaiting caller like any failure.
QCoro::Task<void> commitChecked(std::shared_ptr<DatabaseEngine> engine, QList<Write> writes)
{
    // The engine is held by this coroutine's own shared_ptr, so it stays alive while the coroutine
    // is suspended, even if the caller's Database goes away.
    requireWellFormedTexts(writes);
    co_await engine->commit(std::move(writes));
}

QCoro::Task<QuerySnapshot> queryChecked(std::shared_ptr<DatabaseEngine> engine, QuerySpec query,
                                        Source source)
{
    requireWellFormedTexts(query);
    // Server asks the engine for the service's own answer; Default lets the engine answer as
    // runQuery does.
    if (source == Source::Server)
        co_return co_await engine->runQueryOnServer(std::move(query));
    co_return co_await engine->runQuery(std::move(query));
}

QCoro::Task<qint64> countChecked(std::shared_ptr<DatabaseEngine> engine, QuerySpec query)
{
    requireWellFormedTexts(query);
    co_return co_await engine->runCount(std::move(query));
}

} // namespace

CollectionReference Database::collection(const QString &path) const
{
    return CollectionReference(*this, Path::parse(path));
}

DocumentReference Database::document(const QString &path) const
{
    return DocumentReference(*this, Path::parse(path));
}

WriteBatch Database::batch() const
{
    return WriteBatch(*this);
}

Query Query::where(const QString &field, const Value &equals) const
{
    // The copy keeps the original query unchanged. The new filter is appended after any earlier
    // ones.
    Query query = *this;
    query.m_spec.filters.append({field, equals});
    return query;
}

Query Query::orderBy(const QString &field, Direction direction) const
{
    Query query = *this;
    query.m_spec.orderBy.append({field, direction});
    return query;
}

Query Query::limit(qint64 count) const
{
    // A later limit() replaces an earlier one instead of combining with it.
    Query query = *this;
    query.m_spec.limit = count;
    return query;
}

QCoro::Task<QuerySnapshot> Query::get(Source source) const
{
    // The spec is passed by value, so the task keeps its own copy of the filters it was built
    // with.
    return queryChecked(m_db.enginePointer(), m_spec, source);
}

QCoro::Task<qint64> Query::count() const
{
    return countChecked(m_db.enginePointer(), m_spec);
}

Subscription Query::watch(QueryListener onNext, ErrorListener onError) const
{
    return m_db.engine().listenQuery(m_spec, std::move(onNext), std::move(onError));
}

CollectionReference::CollectionReference(Database db, Path path)
    : Query(std::move(db), QuerySpec{requireKind(std::move(path), false), {}, {}, std::nullopt})
{
}

DocumentReference CollectionReference::document(const QString &id) const
{
    return DocumentReference(m_db, path().child(id));
}

DocumentReference CollectionReference::document() const
{
    // Each call draws a new id from autoId(). Nothing is written until a write is committed for
    // that reference.
    return document(autoId());
}

QCoro::Task<DocumentReference> CollectionReference::add(Map data) const
{
    // The reference is chosen before the commit. It is returned only after the commit succeeds.
    // The Create type makes the commit fail if a document already has that id.
    DocumentReference ref = document();
    QList<Write> writes{Write{Write::Type::Create, ref.path(), std::move(data), false}};
    co_await commitChecked(m_db.enginePointer(), std::move(writes));
    co_return ref;
}

DocumentReference::DocumentReference(Database db, Path path)
    : m_db(std::move(db)), m_path(requireKind(std::move(path), true))
{
}

CollectionReference DocumentReference::parent() const
{
    return CollectionReference(m_db, m_path.parent());
}

CollectionReference DocumentReference::collection(const QString &name) const
{
    return CollectionReference(m_db, m_path.child(name));
}

QCoro::Task<DocumentSnapshot> DocumentReference::get() const
{
    // The read goes straight to the engine: no text check is run and no Source can be chosen.
    return m_db.engine().getDocument(m_path);
}

QCoro::Task<void> DocumentReference::set(Map data, bool merge) const
{
    // Each single-document change is committed as a one-write list, so it goes through the same
    // checks and all-or-nothing commit as a batch.
    return commitChecked(m_db.enginePointer(),
                         {Write{Write::Type::Set, m_path, std::move(data), merge}});
}

QCoro::Task<void> DocumentReference::update(Map fields) const
{
    return commitChecked(m_db.enginePointer(),
                         {Write{Write::Type::Update, m_path, std::move(fields), false}});
}

QCoro::Task<void> DocumentReference::remove() const
{
    return commitChecked(m_db.enginePointer(), {Write{Write::Type::Delete, m_path, {}, false}});
}

Subscription DocumentReference::watch(DocumentListener onNext, ErrorListener onError) const
{
    return m_db.engine().listenDocument(m_path, std::move(onNext), std::move(onError));
}

WriteBatch &WriteBatch::set(const DocumentReference &document, Map data, bool merge)
{
    // The builder methods only append to m_writes; nothing reaches the engine until commit().
    m_writes.append(Write{Write::Type::Set, document.path(), std::move(data), merge});
    return *this;
}

WriteBatch &WriteBatch::create(const DocumentReference &document, Map data)
{
    m_writes.append(Write{Write::Type::Create, document.path(), std::move(data), false});
    return *this;
}

WriteBatch &WriteBatch::createOrUpdate(const DocumentReference &document, Map data, Map ifExists)
{
    m_writes.append(Write{Write::Type::CreateOrUpdate, document.path(), std::move(data), false,
                          std::move(ifExists)});
    return *this;
}

WriteBatch &WriteBatch::update(const DocumentReference &document, Map fields)
{
    m_writes.append(Write{Write::Type::Update, document.path(), std::move(fields), false});
    return *this;
}

WriteBatch &WriteBatch::remove(const DocumentReference &document)
{
    m_writes.append(Write{Write::Type::Delete, document.path(), {}, false});
    return *this;
}

QCoro::Task<void> WriteBatch::commit()
{
    // std::exchange empties the batch when commit() is called. A second commit therefore sends
    // nothing already sent, and a failed commit's writes are not kept in the batch.
    return commitChecked(m_db.enginePointer(), std::exchange(m_writes, {}));
}

} // namespace zelvanor::docdb
