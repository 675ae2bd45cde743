#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zelvanor {

// A form field's check: nothing when the text is valid, else the message shown under the field.
// A null QString stands for a missing text.
//
//   auto *price = new AppDialogField(u"السعر"_s, decimalFieldValidator, {.numeric = true});
//   ...
//   if (price->validate()) save(*parseDecimal(price->text()));
using Validator = std::function<std::optional<QString>(const QString &text)>;

std::optional<QString> requiredFieldValidator(const QString &text);
// Accepts what parseDecimal reads; rejects the empty text and "1,5".
std::optional<QString> decimalFieldValidator(const QString &text);
// Accepts what parseInteger reads; rejects the empty text and "2.0".
std::optional<QString> integerFieldValidator(const QString &text);
std::optional<QString> minSixCharsValidator(const QString &text);
std::optional<QString> signInPhoneValidator(const QString &text);

// The conversions the dialogs apply after validation: every text a validator above accepts
// converts here. ASCII digits, an optional sign, surrounding white space; decimals also take
// a "." fraction and an exponent. Not finite or out of range: nothing. Integers are quantities,
// within ±kQuantityLimit (app/models/quantity_limit.h).
std::optional<double> parseDecimal(const QString &text);
std::optional<qint64> parseInteger(const QString &text);

} // namespace zelvanor
