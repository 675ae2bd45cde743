/*
 * Keeps the payment dialog's rules apart from its widgets: the proposed amount, the amount check,
 * and the write through a StoreDataService made for the given shop on each call.
 */
#include "app/screens/debts/payment_form.h"

#include "app/services/failure_text.h"
#include "app/services/store_data_service.h"
#include "app/widgets/number_text.h"
#include "app/widgets/validators.h"

namespace zelvanor::paymentform {

QString startText(const Customer &debtor)
{
    return wholeNumberText(debtor.debt);
}

std::optional<QString> validateAmount(const QString &text)
{
    const std::optional<double> amount = parseDecimal(text);
    // Unparseable, zero and negative text fail: "abc" and "0" get the message, "250" gets none.
    if (!amount || *amount <= 0)
        return QStringLiteral("أدخل مبلغ صحيح");
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> record(QString storeId, Customer debtor, double amount)
{
    try {
        co_await StoreDataService(storeId).recordPayment(std::move(debtor), amount);
    } catch (const std::exception &error) {
        co_return failureReason(error, QStringLiteral("هذا الزبون ما عاد موجود، يمكن انحذف"));
    }
    co_return std::nullopt;
}

} // namespace zelvanor::paymentform
