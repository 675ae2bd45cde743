#pragma once

#include "plugins/document_db/snapshot.h"

#include <QDateTime>

#include <optional>
#include <stdexcept>

// The reading rules every record type shares: an absent or null key gives the default, a value
// of another kind fails the read, numbers convert (integers by truncation toward zero).
namespace zelvanor::fields {

class RecordReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The data of a document that must exist.
const docdb::Map &requireData(const docdb::DocumentSnapshot &document);

// Without TZ, the C library checks the zone file again (a file-system call) on every local-time
// conversion, which was most of the cost of reading a shop's years of dated records. Naming
// the default zone file, as an unset TZ means, makes it read once. Changing the environment
// races with other threads reading it: the program calls this before it starts any.
void pinLocalTimeZone();

QString text(const docdb::Map &data, const QString &key, const QString &fallback = {});
std::optional<QString> optionalText(const docdb::Map &data, const QString &key);
// A required text: absent or null fails the read.
QString requiredText(const docdb::Map &data, const QString &key);
double number(const docdb::Map &data, const QString &key, double fallback = 0);
qint64 integer(const docdb::Map &data, const QString &key, qint64 fallback = 0);
// Only a stored integer is accepted (a double fails the read).
std::optional<qint64> optionalStrictInteger(const docdb::Map &data, const QString &key);
bool boolean(const docdb::Map &data, const QString &key, bool fallback = false);
std::optional<QDateTime> optionalTime(const docdb::Map &data, const QString &key);
docdb::Array array(const docdb::Map &data, const QString &key);
// The stored text of an enumeration; nullopt when absent, null or not a text.
std::optional<QString> enumName(const docdb::Map &data, const QString &key);

// Values for writing: no value as null.
docdb::Value orNull(const std::optional<QString> &value);
docdb::Value orNull(const std::optional<qint64> &value);
docdb::Value orNull(const std::optional<QDateTime> &value);

} // namespace zelvanor::fields
