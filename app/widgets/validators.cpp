/*
 * Implements the form field checks, each returning a message on failure or nothing on success, and
 * the two parsers the dialogs use afterwards. The decimal and integer checks only test whether the
 * matching parser returns a value, so any text they accept also converts. Each parser first
 * matches a strict pattern, then converts the captured text and rejects results that are not
 * finite or fall outside the quantity limit.
 */
#include "app/widgets/validators.h"

#include "app/models/quantity_limit.h"

#include <QRegularExpression>

#include <cmath>

namespace zelvanor {

namespace {

// One message is shared by both number checks and built on first use.
const QString &badNumberMessage()
{
    static const QString message = QStringLiteral("رقم غير صحيح");
    return message;
}

} // namespace

std::optional<QString> requiredFieldValidator(const QString &text)
{
    // Not trimmed: a text of spaces counts as filled.
    if (text.isEmpty())
        return QStringLiteral("مطلوب");
    return std::nullopt;
}

std::optional<QString> decimalFieldValidator(const QString &text)
{
    if (!parseDecimal(text))
        return badNumberMessage();
    return std::nullopt;
}

std::optional<QString> integerFieldValidator(const QString &text)
{
    if (!parseInteger(text))
        return badNumberMessage();
    return std::nullopt;
}

std::optional<QString> minSixCharsValidator(const QString &text)
{
    // size counts UTF-16 code units, so a character outside the basic plane counts as two.
    if (text.size() < 6)
        return QStringLiteral("6 أحرف على الأقل");
    return std::nullopt;
}

std::optional<QString> signInPhoneValidator(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("مطلوب — يستخدمه العامل للدخول");
    return std::nullopt;
}

std::optional<double> parseDecimal(const QString &text)
{
    // Spelled out rather than left to a locale, which may read "1,5" as 15 or accept "nan".
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // A huge exponent such as "1e999" matches the pattern but fails one of these checks, so it is
    // rejected.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseInteger(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?[0-9]+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    // A number beyond 64 bits, such as one with twenty digits, makes toLongLong fail before the
    // limit is even checked.
    const qint64 value = match.captured(1).toLongLong(&ok);
    // Integers are quantities: beyond the limit they would overflow the stock arithmetic.
    if (!ok || !isWithinQuantityLimit(value))
        return std::nullopt;
    return value;
}

} // namespace zelvanor
