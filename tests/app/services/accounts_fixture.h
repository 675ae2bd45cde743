#pragma once

#include "app/services/auth_service.h"
#include "tests/app/services/accounts_backend.h"

#include "zelvanor/deployment_config.h"

#include <QCoro/QCoroTask>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace zelvanor::testing {

// Every message logged while a test runs, to show that no secret reaches a log.
inline QStringList &capturedLog()
{
    static QStringList log;
    return log;
}

inline void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLog().append(message);
}

// An AuthService on the real engines of a temporary folder, with helpers to seed accounts
// the way an outside tool would (identities and documents written directly).
class AccountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        capturedLog().clear();
        m_previousHandler = qInstallMessageHandler(captureMessage);
        m_backend = std::make_unique<AccountsBackend>();
        m_service = std::make_unique<AuthService>();
    }

    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        for (const QString &secret : m_secrets) {
            for (const QString &line : capturedLog())
                EXPECT_FALSE(line.contains(secret)) << "a secret in the log: " << line.toStdString();
        }
        m_service.reset();
        m_backend.reset();
    }

    template<typename T>
    T run(QCoro::Task<T> task)
    {
        return waitForTask(std::move(task));
    }
    void run(QCoro::Task<void> task) { waitForTask(std::move(task)); }

    // The AuthFailure text the task ends with, "no failure", or "other: " and the error.
    template<typename T>
    std::string failureOf(QCoro::Task<T> task)
    {
        try {
            waitForTask(std::move(task));
        } catch (const AuthFailure &failure) {
            return failure.message().toStdString();
        } catch (const std::exception &error) {
            return std::string("other: ") + error.what();
        }
        return "no failure";
    }

    // A password that must never be seen in a log or a stored file.
    QString secret(const QString &password)
    {
        m_secrets.append(password);
        return password;
    }

    // An identity made on an app of its own, as the service's own console would.
    QString createIdentity(const QString &email, const QString &password)
    {
        const QString name = QStringLiteral("seed_%1").arg(++m_seeds);
        auto &app = m_backend->backend().createApp(name, m_backend->backend().defaultApp()->options());
        const identity::User user = waitForTask(app.auth().createUserWithEmailAndPassword(email, password));
        waitForTask(app.auth().signOut());
        m_backend->backend().deleteApp(name);
        return user.uid;
    }

    void setDoc(const QString &path, const docdb::Map &data)
    {
        waitForTask(m_backend->db().document(path).set(data));
    }
    docdb::DocumentSnapshot getDoc(const QString &path)
    {
        return waitForTask(m_backend->db().document(path).get());
    }
    qsizetype countOf(const QString &collection)
    {
        return waitForTask(m_backend->db().collection(collection).get()).size();
    }

    docdb::Map profile(const QString &role, std::optional<QString> storeId = std::nullopt,
                       bool active = true)
    {
        docdb::Map data{{"username", "someone"}, {"role", role}, {"active", active}};
        if (storeId)
            data.insert("storeId", *storeId);
        return data;
    }

    // The administrator (made on first use), signed in on the default app.
    QString signInAdmin()
    {
        const QString password = secret(QStringLiteral("admin-pass-1"));
        if (m_adminUid.isEmpty()) {
            m_adminUid = createIdentity(QStringLiteral("admin@") + kDomain, password);
            setDoc("users/" + m_adminUid, profile("admin"));
        }
        waitForTask(
            m_backend->backend().defaultApp()->auth().signInWithEmailAndPassword(
                QStringLiteral("admin@") + kDomain, password));
        m_backend->auth().signInAddresses.clear();
        return m_adminUid;
    }

    std::optional<QString> signedInUid() const
    {
        const auto user = m_backend->backend().defaultApp()->auth().currentUser();
        return user ? std::optional<QString>(user->uid) : std::nullopt;
    }

    // Every byte the engines keep in the data folder (the key file aside) holds no secret.
    void expectNoSecretOnDisk(const QStringList &secrets, const QList<QByteArray> &rawSecrets = {})
    {
        QDirIterator files(m_backend->dataDir(), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        int scanned = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            if (path == m_backend->keyFile())
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QByteArray bytes = file.readAll();
            ++scanned;
            for (const QString &s : secrets) {
                EXPECT_FALSE(bytes.contains(s.toUtf8())) << path.toStdString();
                EXPECT_FALSE(bytes.contains(QByteArray::fromRawData(
                    reinterpret_cast<const char *>(s.utf16()), s.size() * 2)))
                    << path.toStdString();
            }
            for (const QByteArray &raw : rawSecrets)
                EXPECT_FALSE(bytes.contains(raw)) << path.toStdString();
        }
        EXPECT_GT(scanned, 0);
    }

    static inline const QString kDomain = QString::fromUtf8(deployment::kSignInDomain);

    std::unique_ptr<AccountsBackend> m_backend;
    std::unique_ptr<AuthService> m_service;
    QStringList m_secrets;
    int m_seeds = 0;
    QString m_adminUid;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace zelvanor::testing
