#pragma once

#include <QByteArray>
#include <QString>

namespace zelvanor::identity::embedded {

// libsodium's primitives as the engine uses them. Every function is thread-safe.
namespace secrets {

// An argon2id hash string (crypto_pwhash_str, interactive limits).
QByteArray hashPassword(const QString &password);
bool verifyPassword(const QByteArray &hash, const QString &password);
bool needsRehash(const QByteArray &hash);
// The same work as a verification, against a hash no password matches in practice.
void verifyAgainstDecoy(const QString &password);

// 28 random characters of [A-Za-z0-9], like the hosted service's user ids.
QString randomUserId();
// 32 random bytes, hex-encoded.
QByteArray randomToken();
// BLAKE2b of the bytes (32 bytes).
QByteArray digest(const QByteArray &bytes);

} // namespace secrets

} // namespace zelvanor::identity::embedded
