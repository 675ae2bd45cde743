#pragma once

// The access rules as a matrix: one row per operation, tried by every kind of caller, each cell
// on the world as seeded (fresh shop ids, profiles written again), so that what one cell writes
// never decides another.

#include "tests/hosted/emulator_env.h"

#include "plugins/document_db/database.h"
#include "plugins/identity/engines/firebase/firebase_auth.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace zelvanor::docdb::rules {

enum class Actor {
    Admin,
    ManagerA,
    EmployeeA,
    ManagerB,
    NoProfile, // signed in, no users document
    Inactive,  // an employee of A whose profile is inactive
    Former,    // an employee of D, a shop whose document was deleted
    SignedOut,
};

inline constexpr Actor kEveryActor[] = {Actor::Admin,    Actor::ManagerA,  Actor::EmployeeA,
                                        Actor::ManagerB, Actor::NoProfile, Actor::Inactive,
                                        Actor::Former,   Actor::SignedOut};

const char *actorName(Actor actor);

// The ids of one cell's world. Shop paths are "stores/<id>".
struct World
{
    QString a, b, d; // shop A, shop B, the deleted shop D
    QString aId, bId, dId;
    QString index;     // a user-name entry holding kPhone1 then kPhone2
    QString newId;     // an id nothing uses yet
    QString employee2; // users/<id> of a second employee of A, with no entry in A's employees
    std::map<Actor, QString> uid;
    std::map<QString, Map> seeded; // path -> data, as written before the cell

    QString user(Actor actor) const { return QStringLiteral("users/") + uid.at(actor); }
};

inline const QString kPhone1 = QStringLiteral("07700000001");
inline const QString kPhone2 = QStringLiteral("07700000002");

// One operation of a row, on the cell's world; `self` is the caller's own user id (empty when
// signed out).
struct Op
{
    enum class Kind { Get, List, Set, Merge, Update, Delete };
    Kind kind;
    QString path;
    Map data = {};
};

Op getOf(QString path);
Op listOf(QString path);
Op setOf(QString path, Map data);
Op mergeOf(QString path, Map data);
Op updateOf(QString path, Map data);
Op deleteOf(QString path);

struct Row
{
    const char *what;
    std::function<Op(const World &, const QString &self)> op;
    std::set<Actor> allowed; // every other actor is refused
};

// A whole record as the application writes it, for the rows that create one.
Map stamped(Map data);
// The record with one key set otherwise, for the rows that try a wrong one.
Map with(Map data, const char *key, Value value);

class RulesMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // Tries every row with every actor: an allowed write must be found written, a refused one
    // must fail with PERMISSION_DENIED and leave the document as it was.
    void expectMatrix(const QList<Row> &rows);

private:
    struct Caller
    {
        std::shared_ptr<identity::firebase::FirebaseAuth> auth;
        QString uid;
        std::shared_ptr<DatabaseEngine> engine;
    };

    // Signed out, with no local cache; a signed-in caller adds his token.
    firestore::FirestoreSettings uncachedSettings() const;
    Caller signUp(const QString &email);
    World seedWorld();
    // True when it wrote something.
    bool tryCell(const Row &row, Actor actor, const World &world);
    void expectWritten(const Op &op, const World &world, const QString &where);
    void expectUntouched(const Op &op, const DocumentSnapshot &before, const QString &where);

    testing::EmulatorEnv m_env = testing::EmulatorEnv::fromEnvironment();
    std::shared_ptr<DatabaseEngine> m_owner;
    std::map<Actor, Caller> m_callers;
    QString m_run;
    int m_cell = 0;
};

} // namespace zelvanor::docdb::rules
