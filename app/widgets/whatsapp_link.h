#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

namespace zelvanor {

// Hands a prepared text to the WhatsApp application for a phone written in any way
// ("0770 123-4567", "+964...", Arabic-Indic digits are dropped). When the system cannot open
// the application link, opens the web click-to-chat page instead. Goes through
// AppServices::urlOpener(). Completes once a link has been handed over; only a fallback that
// throws fails the task.
//
//   co_await openWhatsapp(receiptText, customerPhone);
QCoro::Task<> openWhatsapp(QString message, QString phone);

// The pieces, for the tests and for screens that show the link.
// ASCII digits only; a leading "0" (not "964") becomes "964".
QString whatsappDigits(const QString &phone);
// encodeURIComponent: letters, digits and - _ . ! ~ * ' ( ) stay, the rest is %XX of UTF-8.
QByteArray encodeUriComponent(const QString &text);
// "whatsapp://send?phone=<digits>&text=<encoded>"
QByteArray whatsappAppLink(const QString &message, const QString &phone);
// <base>/<digits>?text=<encoded>; a trailing "/" of the base is not doubled.
QByteArray whatsappWebLink(const QString &message, const QString &phone, const QString &webBase);
// The deployment's click-to-chat base address and support contact number.
QString whatsappWebBase();
QString supportWhatsappNumber();

} // namespace zelvanor
