/*
 * Tests buildReceiptMessage. It writes a heading with the shop name, one line per item as quantity
 * and line total, then the total and the amount received, adds a debt line only when the sale is
 * on credit, and ends with a thanks line. Customer, seller, payment method and date are left out.
 */
#include "app/screens/sales/receipt_message.h"

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

Invoice sale(double paid)
{
    Invoice invoice;
    InvoiceItem router;
    router.productId = QStringLiteral("r");
    router.name = QStringLiteral("راوتر");
    // A price of 1500.5 times quantity 2 gives 3001, printed without decimals.
    router.price = 1500.5;
    router.qty = 2;
    InvoiceItem cable;
    cable.productId = QStringLiteral("c");
    cable.name = QStringLiteral("كيبل");
    cable.price = 1999;
    cable.qty = 1;
    invoice.items = {router, cable};
    // The total is set explicitly and equals 3001 + 1999.
    invoice.total = 5000;
    invoice.paidAmount = paid;
    invoice.paymentMethod = PaymentMethod::zainCash;
    invoice.customerName = QStringLiteral("علي");
    invoice.customerPhone = QStringLiteral("0770");
    invoice.soldByName = QStringLiteral("البائع");
    return invoice;
}

} // namespace

TEST(ReceiptMessage, CreditSaleEndsWithTheDebtBeforeTheThanks)
{
    // Paying 2000 of 5000 leaves 3000 owed, and that line comes just before the thanks.
    EXPECT_EQ(sales::buildReceiptMessage(sale(2000), QStringLiteral("متجر النور")),
              QStringLiteral("وصل الشراء - متجر النور\n"
                             "---\n"
                             "راوتر × 2 = 3001 د.ع\n"
                             "كيبل × 1 = 1999 د.ع\n"
                             "---\n"
                             "الإجمالي: 5000 د.ع\n"
                             "المبلغ المستلم: 2000 د.ع\n"
                             "المتبقي كدين: 3000 د.ع\n"
                             "شكراً لتعاملكم معنا"));
}

TEST(ReceiptMessage, PaidSaleHasNoDebtLine)
{
    const QString text = sales::buildReceiptMessage(sale(5000), QStringLiteral("متجر"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("المبلغ المستلم: 5000 د.ع\nشكراً لتعاملكم معنا")))
        << text.toStdString();
    // The checked words cover the customer's name, the phone, the seller and the payment method's
    // name.
    EXPECT_FALSE(text.contains(QStringLiteral("دين")));
    // No customer, seller, payment method or date in the text.
    for (const QString &absent :
         {QStringLiteral("علي"), QStringLiteral("0770"), QStringLiteral("البائع"),
          QStringLiteral("زين")})
        EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
}
