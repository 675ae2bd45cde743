#pragma once

#include "plugins/document_db/database_engine.h"

#include <memory>

namespace zelvanor::docdb {

class CollectionReference;
class DocumentReference;
class WriteBatch;

// The handle the application talks to: cheap to copy, all copies share one engine.
class Database
{
public:
    Database() = default;
    explicit Database(std::shared_ptr<DatabaseEngine> engine) : m_engine(std::move(engine)) {}

    bool isValid() const { return static_cast<bool>(m_engine); }
    DatabaseEngine &engine() const { return *m_engine; }
    const std::shared_ptr<DatabaseEngine> &enginePointer() const { return m_engine; }

    CollectionReference collection(const QString &path) const;
    DocumentReference document(const QString &path) const;
    WriteBatch batch() const;

private:
    std::shared_ptr<DatabaseEngine> m_engine;
};

// Where a read is answered from.
enum class Source {
    Default, // the service, or the local cache when the service cannot be reached
    Server,  // the service alone: unavailable when it cannot be reached
};

class Query
{
public:
    Query(Database db, QuerySpec spec) : m_db(std::move(db)), m_spec(std::move(spec)) {}

    Query where(const QString &field, const Value &equals) const;
    Query orderBy(const QString &field, Direction direction = Direction::Ascending) const;
    Query limit(qint64 count) const;

    QCoro::Task<QuerySnapshot> get(Source source = Source::Default) const;
    QCoro::Task<qint64> count() const; // counted by the server
    Subscription watch(QueryListener onNext, ErrorListener onError = {}) const;

    const QuerySpec &spec() const { return m_spec; }
    const Database &database() const { return m_db; }

protected:
    Database m_db;
    QuerySpec m_spec;
};

class CollectionReference : public Query
{
public:
    CollectionReference(Database db, Path path);

    const Path &path() const { return m_spec.collection; }
    QString id() const { return path().lastSegment(); }
    DocumentReference document(const QString &id) const;
    DocumentReference document() const; // a new automatic id
    // A new document with an automatic id (created: never written over another).
    QCoro::Task<DocumentReference> add(Map data) const;
};

class DocumentReference
{
public:
    DocumentReference(Database db, Path path);

    const Path &path() const { return m_path; }
    QString id() const { return m_path.lastSegment(); }
    CollectionReference parent() const;
    CollectionReference collection(const QString &name) const;

    QCoro::Task<DocumentSnapshot> get() const;
    QCoro::Task<void> set(Map data, bool merge = false) const;
    QCoro::Task<void> update(Map fields) const; // not-found when missing
    QCoro::Task<void> remove() const;
    Subscription watch(DocumentListener onNext, ErrorListener onError = {}) const;

private:
    Database m_db;
    Path m_path;
};

// Writes that must agree: commit() lands all of them or none.
class WriteBatch
{
public:
    explicit WriteBatch(Database db) : m_db(std::move(db)) {}

    WriteBatch &set(const DocumentReference &document, Map data, bool merge = false);
    // A document that must not exist yet: the batch fails with already-exists when it does.
    WriteBatch &create(const DocumentReference &document, Map data);
    // Created from `data` when no document is stored; otherwise changed by `ifExists` alone, as
    // update() would change it.
    WriteBatch &createOrUpdate(const DocumentReference &document, Map data, Map ifExists);
    WriteBatch &update(const DocumentReference &document, Map fields);
    WriteBatch &remove(const DocumentReference &document);
    qsizetype size() const { return m_writes.size(); }
    QCoro::Task<void> commit();

private:
    Database m_db;
    QList<Write> m_writes;
};

} // namespace zelvanor::docdb
