/*
 * Checks each field validator against a table of inputs. A validator returns no value for text it
 * accepts, and otherwise the message to show. The second test checks that every text a number
 * validator accepts also converts: parseDecimal and parseInteger must give the expected value, and
 * return nothing for text they refuse.
 */
#include "app/widgets/validators.h"

#include <QList>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// One table row: name labels a failing case, and an empty message means the text must be accepted.
struct ValidatorCase
{
    const char *name;
    Validator validator;
    QString text;
    std::optional<QString> message;
};

} // namespace

TEST(Validators, AcceptOrRejectWithTheirMessages)
{
    const QString required = QStringLiteral("مطلوب");
    const QString badNumber = QStringLiteral("رقم غير صحيح");
    const QString tooShort = QStringLiteral("6 أحرف على الأقل");
    const QString phone = QStringLiteral("مطلوب — يستخدمه العامل للدخول");
    // An empty optional is the accepted result.
    const std::optional<QString> ok;
    // Spaces-only text passes the required and phone validators, so they test for empty text, not
    // blank text. Decimal rejects a comma, nan, inf and Arabic-Indic digits, but allows spaces
    // around the number. Integer rejects anything beyond plus or minus 1000000000, the 64-bit
    // minimum among them, and accepts the limit itself. Six Arabic letters pass the six-character
    // check.
    const QList<ValidatorCase> cases = {
        {"required, missing", requiredFieldValidator, QString(), required},
        {"required, empty", requiredFieldValidator, QStringLiteral(""), required},
        {"required, spaces only", requiredFieldValidator, QStringLiteral("   "), ok},
        {"required, Arabic", requiredFieldValidator, QStringLiteral("أحمد"), ok},
        {"decimal, missing", decimalFieldValidator, QString(), badNumber},
        {"decimal, empty", decimalFieldValidator, QStringLiteral(""), badNumber},
        {"decimal, comma", decimalFieldValidator, QStringLiteral("1,5"), badNumber},
        {"decimal, word", decimalFieldValidator, QStringLiteral("abc"), badNumber},
        {"decimal, nan", decimalFieldValidator, QStringLiteral("nan"), badNumber},
        {"decimal, infinity", decimalFieldValidator, QStringLiteral("inf"), badNumber},
        {"decimal, Arabic-Indic", decimalFieldValidator, QStringLiteral("١٢"), badNumber},
        {"decimal, 12", decimalFieldValidator, QStringLiteral("12"), ok},
        {"decimal, 12.5", decimalFieldValidator, QStringLiteral("12.5"), ok},
        {"decimal, -3", decimalFieldValidator, QStringLiteral("-3"), ok},
        {"decimal, spaces around", decimalFieldValidator, QStringLiteral(" 7.25 "), ok},
        {"integer, missing", integerFieldValidator, QString(), badNumber},
        {"integer, empty", integerFieldValidator, QStringLiteral(""), badNumber},
        {"integer, 2.0", integerFieldValidator, QStringLiteral("2.0"), badNumber},
        {"integer, 1,000", integerFieldValidator, QStringLiteral("1,000"), badNumber},
        {"integer, too big", integerFieldValidator, QStringLiteral("99999999999999999999"),
         badNumber},
        {"integer, beyond the quantity limit", integerFieldValidator,
         QStringLiteral("1000000001"), badNumber},
        {"integer, below minus the limit", integerFieldValidator, QStringLiteral("-1000000001"),
         badNumber},
        {"integer, the 64-bit minimum", integerFieldValidator,
         QStringLiteral("-9223372036854775808"), badNumber},
        {"integer, the limit itself", integerFieldValidator, QStringLiteral("1000000000"), ok},
        {"integer, -3", integerFieldValidator, QStringLiteral("-3"), ok},
        {"integer, 42", integerFieldValidator, QStringLiteral("42"), ok},
        {"six, missing", minSixCharsValidator, QString(), tooShort},
        {"six, five", minSixCharsValidator, QStringLiteral("12345"), tooShort},
        {"six, exactly six", minSixCharsValidator, QStringLiteral("123456"), ok},
        {"six, six Arabic letters", minSixCharsValidator, QStringLiteral("كلمةسر"), ok},
        {"phone, missing", signInPhoneValidator, QString(), phone},
        {"phone, empty", signInPhoneValidator, QStringLiteral(""), phone},
        {"phone, spaces only", signInPhoneValidator, QStringLiteral("  "), ok},
        {"phone, number", signInPhoneValidator, QStringLiteral("07701234567"), ok},
    };
    for (const ValidatorCase &c : cases)
        EXPECT_EQ(c.validator(c.text), c.message) << c.name;
}

TEST(Validators, WhatTheNumberValidatorsAcceptConverts)
{
    // Signs, a leading dot, exponent form and spaces around the number all parse.
    const QList<QPair<QString, double>> decimals = {
        {QStringLiteral("12"), 12},     {QStringLiteral("12.5"), 12.5}, {QStringLiteral("-3"), -3},
        {QStringLiteral("+4"), 4},      {QStringLiteral(".5"), 0.5},    {QStringLiteral("1e3"), 1000},
        {QStringLiteral(" 8 "), 8},
    };
    for (const auto &[text, value] : decimals) {
        // ASSERT ends the loop at the first text the validator rejects, so parseDecimal is never
        // called on it.
        ASSERT_FALSE(decimalFieldValidator(text)) << text.toStdString();
        EXPECT_EQ(parseDecimal(text), value) << text.toStdString();
    }
    const QList<QPair<QString, qint64>> integers = {
        {QStringLiteral("-3"), -3}, {QStringLiteral("+7"), 7}, {QStringLiteral(" 15 "), 15}};
    for (const auto &[text, value] : integers) {
        ASSERT_FALSE(integerFieldValidator(text)) << text.toStdString();
        EXPECT_EQ(parseInteger(text), value) << text.toStdString();
    }
    // 1e999 is beyond the range of double, so parseDecimal gives nothing. parseInteger refuses
    // exponent form even when the value is whole.
    EXPECT_FALSE(parseDecimal(QStringLiteral("1e999")));
    EXPECT_FALSE(parseInteger(QStringLiteral("1e3")));
}
