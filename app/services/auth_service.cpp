/*
 * Signs users in, creates manager and employee accounts, and keeps the account documents (users,
 * stores, usernameIndex, adminSecrets) in step with the identity service. Each AuthService method
 * hands one shared, const AuthClients to a free coroutine, which copies the pointer into its own
 * frame so the clients stay alive while a task is suspended. A user-name sign-in tries the legacy
 * address first, then the phones the username index lists. Account creation seals the
 * administrator's password copy first, creates the identity on a throwaway app, then writes the
 * profile documents. Store deletion empties sub-collections page by page before removing the
 * shop's own documents.
 */
#include "app/services/auth_service.h"

#include "app/app_services.h"
#include "app/models/record_fields.h"
#include "app/services/failure_text.h"
#include "app/services/stored_password_seal.h"
#include "app/widgets/bidi_text.h"
#include "plugins/backend_core/backend.h"

#include "zelvanor/deployment_config.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDateTime>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <stdexcept>

namespace zelvanor {

// The clients every task shares, built once in the constructor and held const, so tasks only read
// them; backend is used only to create and delete temporary apps.
struct AuthClients
{
    backend::Backend *backend = nullptr;
    std::shared_ptr<identity::Auth> auth;
    docdb::Database db;
    StoredPasswordSeal seal;

    docdb::CollectionReference users() const { return db.collection(QStringLiteral("users")); }
    docdb::CollectionReference stores() const { return db.collection(QStringLiteral("stores")); }
    docdb::CollectionReference usernameIndex() const
    {
        return db.collection(QStringLiteral("usernameIndex"));
    }
    docdb::CollectionReference adminSecrets() const
    {
        return db.collection(QStringLiteral("adminSecrets"));
    }
};

namespace {

using Clients = std::shared_ptr<const AuthClients>;

const QString kPasswordKey = QStringLiteral("password");
const QString kPhonesKey = QStringLiteral("phones");
// At most this many indexed phones are tried per user-name sign-in: an index listing seven phones
// has only its first five attempted.
constexpr int kMaxPhonesTried = 5;
// Documents read and removed per batch when emptying a collection.
constexpr int kDeletePageSize = 400;
// What deleting a shop empties, in this order; its expenses, stock log and messages stay.
constexpr const char *kEmptiedWithTheShop[] = {"products", "customers", "invoices",
                                               "payments", "backups",   "employees"};

// Only accounts created after this local time get the first-login welcome.
const QDateTime kWelcomeFeatureCutoff(QDate(2026, 8, 9), QTime(0, 0), Qt::LocalTime);

// The identity service refused this address and password; it only drives the sign-in attempts.
struct BadCredentials
{
};

// Keeps only ASCII digits, so spaces, dashes and a leading plus drop out: "+964 770-123" gives
// "964770123". Digits of other scripts are dropped too, not converted.
QString normalizePhone(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

// The one form used both as a usernameIndex id and in the legacy address, so " Shop1 " and "shop1"
// reach the same entry.
QString normalizeUsername(const QString &text)
{
    return text.trimmed().toLower();
}

QString signInAddress(const QString &localPart)
{
    return localPart + QLatin1Char('@') + QString::fromUtf8(deployment::kSignInDomain);
}

QString legacyUsernameEmail(const QString &username)
{
    return signInAddress(normalizeUsername(username));
}

// The document of that id, or none when no document can have it (empty, "/" inside), so outside
// text can never reach another path.
std::optional<docdb::DocumentReference> documentIn(const docdb::CollectionReference &collection,
                                                   const QString &id)
{
    try {
        return collection.document(id);
    } catch (const docdb::DbError &) {
        return std::nullopt;
    }
}

// The document `id` of the collection, or none when it does not exist or no document can
// have that id.
QCoro::Task<std::optional<docdb::DocumentSnapshot>> existing(docdb::CollectionReference collection,
                                                             QString id)
{
    const std::optional<docdb::DocumentReference> document = documentIn(collection, id);
    if (!document)
        co_return std::nullopt;
    docdb::DocumentSnapshot snapshot = co_await document->get();
    if (!snapshot.exists)
        co_return std::nullopt;
    co_return snapshot;
}

// Why a signed-in identity may not work here, or none.
QCoro::Task<std::optional<QString>> profileProblem(Clients c, QString userId)
{
    // Checks run in order and the first failing one is the reason: no profile, inactive, then, for
    // anyone but an admin, no store link and no store document. An admin stops after the active
    // check and needs no shop.
    const auto profile = co_await existing(c->users(), userId);
    if (!profile)
        co_return QStringLiteral("هذا الحساب غير مسجل بالنظام");
    const AppUser user = AppUser::fromDoc(*profile);
    if (!user.active)
        co_return QStringLiteral("هذا الحساب موقوف، راجع الإدارة");
    if (user.role == AppRole::admin)
        co_return std::nullopt;
    if (!user.storeId)
        co_return QStringLiteral("الحساب غير مرتبط بأي محل");
    if (!co_await existing(c->stores(), *user.storeId))
        co_return QStringLiteral("بيانات المحل غير موجودة");
    co_return std::nullopt;
}

QCoro::Task<LoginResult> loginWithEmail(Clients c, QString email, QString password)
{
    identity::User user;
    try {
        // Any identity refusal becomes BadCredentials, which attemptLogin turns into false so the
        // next address can be tried; other identity errors pass on unchanged.
        user = co_await c->auth->signInWithEmailAndPassword(email, password);
    } catch (const identity::AuthError &) {
        throw BadCredentials();
    }
    std::optional<QString> problem;
    try {
        problem = co_await profileProblem(c, user.uid);
    } catch (const std::exception &error) {
        // A profile that cannot be read (an unknown role, a field of another kind) or a failed
        // read leaves the account as unusable as the refusals: signed out, with the reason.
        problem = failureReason(error);
    }
    // Signed out before throwing, so an identity that passed the password check but has no usable
    // profile does not stay the default app's user.
    if (problem) {
        co_await c->auth->signOut();
        throw AuthFailure(*problem);
    }
    co_return LoginResult{};
}

// False when the identity service refused the address and password.
QCoro::Task<bool> attemptLogin(Clients c, QString email, QString password)
{
    // Only BadCredentials becomes false; an AuthFailure from the profile checks escapes and ends
    // loginWithUsername at once, without trying further phones.
    try {
        co_await loginWithEmail(c, std::move(email), std::move(password));
        co_return true;
    } catch (const BadCredentials &) {
        co_return false;
    }
}

// The phones stored under the normalised user name, in stored order; empty when there is no index
// entry. A non-text entry fails the whole read with RecordReadError rather than being skipped.
QCoro::Task<QStringList> indexedPhones(Clients c, QString username)
{
    const auto index = co_await existing(c->usernameIndex(), normalizeUsername(username));
    QStringList phones;
    if (!index)
        co_return phones;
    for (const docdb::Value &phone : fields::array(index->data, kPhonesKey)) {
        if (!phone.isString())
            throw fields::RecordReadError("a phone of the user-name index is not a text");
        phones.append(phone.stringValue());
    }
    co_return phones;
}

QCoro::Task<LoginResult> loginWithUsername(Clients c, QString username, QString password)
{
    // Trimmed only for the emptiness check; legacyUsernameEmail and indexedPhones normalise the
    // name again themselves.
    const QString name = username.trimmed();
    if (name.isEmpty())
        throw AuthFailure(QStringLiteral("أدخل اليوزر"));
    // The legacy address (the user name at the sign-in domain) comes first; the index is read only
    // when that address is refused.
    if (co_await attemptLogin(c, legacyUsernameEmail(name), password))
        co_return LoginResult{};
    // mid keeps the whole list when it is shorter than the limit.
    const QStringList phones = (co_await indexedPhones(c, name)).mid(0, kMaxPhonesTried);
    for (const QString &phone : phones) {
        if (co_await attemptLogin(c, phoneToEmail(phone), password))
            co_return LoginResult{};
    }
    // Reached when every address was refused, including when the index is missing or empty; an
    // unknown name and a wrong password get the same text.
    throw AuthFailure(QStringLiteral("اليوزر أو كلمة السر غير صحيحة"));
}

// A hash of the address plus the current microsecond, so creations started at different moments
// get different temporary app names.
QString temporaryAppName(const QString &email)
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return QStringLiteral("secondary_%1_%2").arg(qHash(email)).arg(micros);
}

// Turns the two identity refusals a user can correct into AuthFailure with readable text; any
// other identity error is rethrown as it is, and exceptions of other types pass straight through
// the rethrow.
[[noreturn]] void raiseCreationFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const identity::AuthError &error) {
        if (error.code() == identity::AuthErrorCode::EmailAlreadyInUse)
            throw AuthFailure(QStringLiteral("هذا الرقم مستخدم من قبل بحساب ثاني"));
        if (error.code() == identity::AuthErrorCode::WeakPassword)
            throw AuthFailure(QStringLiteral("كلمة السر ضعيفة، لازم تكون 6 أحرف على الأقل"));
        throw;
    }
}

// Creates the identity on a temporary app, so the default app's user stays signed in.
QCoro::Task<QString> createAuthUserWithoutSwitchingSession(Clients c, QString email,
                                                           QString password)
{
    const QString name = temporaryAppName(email);
    std::shared_ptr<identity::Auth> auth =
        c->backend->createApp(name, c->backend->defaultApp()->options()).authPointer();
    // The failure is kept instead of thrown so the temporary app is deleted on success and on
    // failure alike.
    std::exception_ptr failure;
    QString userId;
    try {
        const identity::User user = co_await auth->createUserWithEmailAndPassword(email, password);
        // Signing out of the temporary app leaves the new account signed in nowhere; only its uid
        // is kept.
        co_await auth->signOut();
        userId = user.uid;
    } catch (...) {
        failure = std::current_exception();
    }
    // The auth client is released before deleteApp so no reference held here outlives the app.
    auth.reset();
    // Resumed from inside the temporary app's own client: leave its call stack before it goes.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    c->backend->deleteApp(name);
    if (failure)
        raiseCreationFailure(failure);
    co_return userId;
}

QCoro::Task<void> indexUsername(Clients c, QString phone, QString username)
{
    const QString name = normalizeUsername(username);
    // An empty user name writes nothing, so such an account gets no index entry.
    if (name.isEmpty())
        co_return;
    // arrayUnion adds the phone to the entry's list instead of replacing it, so one user name can
    // lead to several accounts; the phone is stored as normalised digits, matching what
    // phoneToEmail builds at sign-in.
    docdb::Map entry{{kPhonesKey, docdb::Value::arrayUnion(docdb::Array{normalizePhone(phone)})}};
    co_await c->usernameIndex().document(name).set(std::move(entry), true);
}

// Sealing reads (and at first creates) the key file: off the GUI thread. A key file that
// cannot be read or written fails before anything is written, in words the console shows.
QCoro::Task<QString> sealPassword(Clients c, QString password)
{
    // Named first: this compiler destroys temporaries of a co_await expression twice.
    QFuture<std::optional<QString>> sealing =
        QtConcurrent::run([c, password]() -> std::optional<QString> {
            // The lambda captures the clients pointer and a copy of the password, so the worker
            // owns what it reads; a SealError is logged and becomes none, which the caller turns
            // into AuthFailure naming the key file.
            try {
                return c->seal.seal(password);
            } catch (const SealError &error) {
                qWarning("zelvanor: %s", error.what());
                return std::nullopt;
            }
        });
    const std::optional<QString> sealed = co_await sealing;
    if (!sealed)
        throw AuthFailure(QStringLiteral("ملف مفتاح الرموز المخزّنة ما ينقرا أو ما ينكتب على هذا "
                                         "الجهاز، فما انحفظ أي شي. راجع الملف: ") +
                          leftToRightRun(c->seal.keyFile()));
    co_return *sealed;
}

// A sealed copy this machine cannot open is no missing copy: SealedCopyUnopenable.
QCoro::Task<std::optional<QString>> openPassword(Clients c, QString stored)
{
    // Text not in sealed form is returned as stored, so copies saved unsealed still read back.
    if (!StoredPasswordSeal::isSealed(stored))
        co_return stored;
    QFuture<std::optional<QString>> opening =
        QtConcurrent::run([c, stored] { return c->seal.open(stored); });
    const std::optional<QString> opened = co_await opening;
    if (!opened)
        throw SealedCopyUnopenable();
    co_return opened;
}

QCoro::Task<QString> createManagerAccount(Clients c, QString createdBy, Store store,
                                          QString password)
{
    // Sealed first: a machine that cannot keep the copy creates nothing.
    const QString sealed = co_await sealPassword(c, password);
    // The new identity's uid becomes both the shop id and the manager's user id; the store, the
    // profile, the index entry and the sealed copy are then written in that order.
    const QString id =
        co_await createAuthUserWithoutSwitchingSession(c, phoneToEmail(store.ownerPhone), password);
    // Keyed by the manager's uid, which deleteStoreCompletely relies on when it removes
    // users/{storeId} and adminSecrets/{storeId}.
    co_await c->stores().document(id).set(store.toDoc(createdBy));

    AppUser manager;
    manager.username = store.managerUsername;
    manager.role = AppRole::manager;
    manager.storeId = id;
    manager.fullName = store.ownerName;
    manager.phone = store.ownerPhone;
    manager.active = true;
    co_await c->users().document(id).set(manager.toDoc(createdBy));
    co_await indexUsername(c, store.ownerPhone, store.managerUsername);
    docdb::Map secret{{kPasswordKey, sealed}};
    co_await c->adminSecrets().document(id).set(std::move(secret));
    co_return id;
}

QCoro::Task<QString> createEmployeeAccount(Clients c, AppUser employee, QString password)
{
    const QString id =
        co_await createAuthUserWithoutSwitchingSession(c, phoneToEmail(employee.phone), password);
    // Dereferenced unchecked; the public createEmployeeAccount always sets the store id.
    const QString storeId = *employee.storeId;
    // The same record goes to the global users collection and to the shop's employees
    // sub-collection, which watchEmployees and removeEmployee use.
    co_await c->users().document(id).set(employee.toDoc(storeId));
    co_await c->stores()
        .document(storeId)
        .collection(QStringLiteral("employees"))
        .document(id)
        .set(employee.toDoc(storeId));
    co_await indexUsername(c, employee.phone, employee.username);
    co_return id;
}

// Each page is read from the service itself: a local cache holds none of what it has not seen,
// so an empty page from it would end the deletion with the shop's data still there. A commit
// may count as done while still on its way; the service then lists its documents again, and
// they are deleted again (which changes nothing) until it has none.
QCoro::Task<void> deleteCollection(docdb::CollectionReference collection, QString name,
                                   AuthService::DeletionProgress onProgress)
{
    const docdb::Database db = collection.database();
    // deleted holds distinct paths, so a document listed again after a pending commit is not
    // counted twice; reported starts at -1 so the first pass always reports 0. Example: 500
    // documents report 0, then 400 after the first page, then 500, and the empty page after that
    // ends the loop.
    QSet<QString> deleted;
    qsizetype reported = -1;
    for (;;) {
        if (onProgress && deleted.size() != reported) {
            reported = deleted.size();
            onProgress(name, reported);
        }
        const docdb::QuerySnapshot page =
            co_await collection.limit(kDeletePageSize).get(docdb::Source::Server);
        if (page.isEmpty())
            co_return;
        docdb::WriteBatch batch = db.batch();
        for (const docdb::DocumentSnapshot &document : page.documents) {
            batch.remove(docdb::DocumentReference(db, document.path));
            deleted.insert(document.path.toString());
        }
        co_await batch.commit();
    }
}

QCoro::Task<void> deleteStoreCompletely(Clients c, QString storeId,
                                        AuthService::DeletionProgress onProgress)
{
    const docdb::DocumentReference storeRef = c->stores().document(storeId);
    std::optional<Store> store;
    // Read before anything is removed, since the manager's user name and phone are needed after
    // the store document is gone.
    if (const auto snapshot = co_await existing(c->stores(), storeId))
        store = Store::fromDoc(*snapshot);

    for (const char *name : kEmptiedWithTheShop) {
        const QString collection = QString::fromLatin1(name);
        co_await deleteCollection(storeRef.collection(collection), collection, onProgress);
    }
    // The final step is signalled with an empty name and zero.
    if (onProgress)
        onProgress(QString(), 0);

    // One batch removes the shop, the manager's profile and the stored password, all keyed by the
    // shop id, so they go together.
    docdb::WriteBatch batch = c->db.batch();
    batch.remove(storeRef)
        .remove(c->users().document(storeId))
        .remove(c->adminSecrets().document(storeId));
    co_await batch.commit();

    // A missing store or a blank manager user name leaves the index untouched.
    if (!store || store->managerUsername.trimmed().isEmpty())
        co_return;
    const QString name = normalizeUsername(store->managerUsername);
    // The update is sent only when the index entry exists; arrayRemove takes out just this owner's
    // phone and leaves other phones under the same user name.
    if (co_await existing(c->usernameIndex(), name)) {
        docdb::Map change{{kPhonesKey, docdb::Value::arrayRemove(
                                           docdb::Array{normalizePhone(store->ownerPhone)})}};
        co_await c->usernameIndex().document(name).update(std::move(change));
    }
}

template<typename Record, typename Listener>
Subscription watchRecords(const docdb::Query &query, Listener onNext,
                          AuthService::StreamErrorListener onError)
{
    // Every snapshot is decoded whole, newest createdAt first; one unreadable document drops that
    // snapshot, reports to onError and skips onNext, so listeners never get a partial list.
    return query.orderBy(QStringLiteral("createdAt"), docdb::Direction::Descending)
        .watch(
            [onNext, onError](const docdb::QuerySnapshot &snapshot) {
                QList<Record> records;
                records.reserve(snapshot.size());
                try {
                    for (const docdb::DocumentSnapshot &document : snapshot.documents)
                        records.append(Record::fromDoc(document));
                } catch (const std::exception &error) {
                    if (onError)
                        onError(error);
                    return;
                }
                onNext(records);
            },
            [onError](const docdb::DbError &error) {
                if (onError)
                    onError(error);
            });
}

} // namespace

QString phoneToEmail(const QString &phone)
{
    return signInAddress(normalizePhone(phone));
}

AuthService::AuthService()
{
    backend::Backend &backend = AppServices::backend();
    backend::BackendApp *app = backend.defaultApp();
    if (!app)
        throw std::logic_error("the default backend app is not initialised");
    // The backend reference is kept for creating temporary apps; the const shared_ptr is what
    // every task copies.
    m_clients = std::make_shared<const AuthClients>(
        AuthClients{&backend, app->authPointer(), app->database(), StoredPasswordSeal()});
}

Subscription AuthService::authStateChanges(UserListener listener) const
{
    return m_clients->auth->watchAuthState([listener](const identity::AuthState &state) {
        // Pending states, before the service knows whether anyone is signed in, are dropped, so
        // the listener first hears a settled answer.
        if (!state.pending)
            listener(state.user);
    });
}

QCoro::Task<LoginResult> AuthService::loginWithUsername(QString username, QString password) const
{
    return zelvanor::loginWithUsername(m_clients, std::move(username), std::move(password));
}

QCoro::Task<void> AuthService::logout() const
{
    return m_clients->auth->signOut();
}

QCoro::Task<std::optional<AppUser>> AuthService::loadAppUser(QString userId) const
{
    // Copied into the coroutine frame so the clients stay alive even if the service is destroyed
    // while the read is suspended; the other coroutine methods do the same.
    const Clients c = m_clients;
    const auto snapshot = co_await existing(c->users(), userId);
    if (!snapshot)
        co_return std::nullopt;
    co_return AppUser::fromDoc(*snapshot);
}

QCoro::Task<std::optional<Store>> AuthService::loadStore(QString storeId) const
{
    const Clients c = m_clients;
    const auto snapshot = co_await existing(c->stores(), storeId);
    if (!snapshot)
        co_return std::nullopt;
    co_return Store::fromDoc(*snapshot);
}

QCoro::Task<bool> AuthService::consumeFirstLogin(AppUser user) const
{
    const Clients c = m_clients;
    // No welcome when one is already recorded, when the creation time is unknown, or when the
    // account was created at or before the cutoff.
    if (user.welcomedAt || !user.createdAt || !(*user.createdAt > kWelcomeFeatureCutoff))
        co_return false;
    docdb::Map welcomed{{QStringLiteral("welcomedAt"), docdb::Value::serverTimestamp()}};
    // Written before returning true, so a profile loaded afterwards carries welcomedAt and the
    // welcome is not shown again; the time is set by the service, not by this machine's clock.
    co_await c->users().document(user.id).update(std::move(welcomed));
    co_return true;
}

QCoro::Task<QString> AuthService::createManagerAccount(QString createdBy, QString storeName,
                                                       QString ownerName, QString username,
                                                       QString ownerPhone, QString email,
                                                       QString password) const
{
    // The first and last fields are left default; the shop's id is the new uid, used as the
    // document id when the store is written.
    Store store{{}, storeName, ownerName, username, ownerPhone, email, {}};
    return zelvanor::createManagerAccount(m_clients, std::move(createdBy), std::move(store),
                                          std::move(password));
}

QCoro::Task<QString> AuthService::createEmployeeAccount(QString storeId, QString fullName,
                                                        QString username, QString phone,
                                                        QString password) const
{
    AppUser employee;
    employee.username = std::move(username);
    employee.role = AppRole::employee;
    employee.storeId = std::move(storeId);
    employee.fullName = std::move(fullName);
    employee.phone = std::move(phone);
    employee.active = true;
    return zelvanor::createEmployeeAccount(m_clients, std::move(employee), std::move(password));
}

Subscription AuthService::watchEmployees(const QString &storeId, EmployeesListener onNext,
                                         StreamErrorListener onError) const
{
    return watchRecords<AppUser>(
        m_clients->stores().document(storeId).collection(QStringLiteral("employees")),
        std::move(onNext), std::move(onError));
}

QCoro::Task<void> AuthService::removeEmployee(QString userId, QString storeId) const
{
    const Clients c = m_clients;
    // One batch removes both copies of the employee's profile together.
    docdb::WriteBatch batch = c->db.batch();
    batch.remove(c->users().document(userId))
        .remove(
            c->stores().document(storeId).collection(QStringLiteral("employees")).document(userId));
    co_await batch.commit();
}

QCoro::Task<void> AuthService::updateStoreWhatsapp(QString storeId, QString number) const
{
    // update changes only the whatsapp field of the shop document.
    return m_clients->stores().document(storeId).update({{QStringLiteral("whatsapp"), number}});
}

Subscription AuthService::watchAllStores(StoresListener onNext, StreamErrorListener onError) const
{
    return watchRecords<Store>(m_clients->stores(), std::move(onNext), std::move(onError));
}

QCoro::Task<std::optional<QString>> AuthService::getStoredPassword(QString storeId) const
{
    const Clients c = m_clients;
    // A missing secret document and a missing password field both read as none; a sealed copy this
    // machine cannot open makes openPassword throw SealedCopyUnopenable.
    const auto secret = co_await existing(c->adminSecrets(), storeId);
    if (!secret)
        co_return std::nullopt;
    const std::optional<QString> stored = fields::optionalText(secret->data, kPasswordKey);
    if (!stored)
        co_return std::nullopt;
    co_return co_await openPassword(c, *stored);
}

QCoro::Task<void> AuthService::updateStoredPassword(QString storeId, QString password) const
{
    const Clients c = m_clients;
    const docdb::DocumentReference secret = c->adminSecrets().document(storeId);
    // Sealed before the write, so a failing key file leaves the old copy in place; set then
    // replaces the whole secret document.
    const QString sealed = co_await sealPassword(c, std::move(password));
    docdb::Map data{{kPasswordKey, sealed}};
    co_await secret.set(std::move(data));
}

QCoro::Task<void> AuthService::deleteStoreCompletely(QString storeId,
                                                     DeletionProgress onProgress) const
{
    return zelvanor::deleteStoreCompletely(m_clients, std::move(storeId), std::move(onProgress));
}

} // namespace zelvanor
