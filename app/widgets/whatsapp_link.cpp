#include "app/widgets/whatsapp_link.h"

#include "app/app_services.h"
#include "plugins/url_opener/url_opener.h"
#include "zelvanor/deployment_config.h"

#include <QUrl>

#include <exception>

namespace zelvanor {

QString whatsappDigits(const QString &phone)
{
    QString digits;
    for (const QChar ch : phone) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits.append(ch);
    }
    // Everything except ASCII digits is dropped, then a leading 0 becomes 964 unless the number
    // already starts with 964; for example, "0770 123" -> "964770123".
    if (!digits.startsWith(QLatin1String("964")) && digits.startsWith(QLatin1Char('0')))
        digits.replace(0, 1, QStringLiteral("964"));
    return digits;
}

QByteArray encodeUriComponent(const QString &text)
{
    // Qt leaves ALPHA DIGIT - . _ ~ alone; encodeURIComponent also keeps ! * ' ( ).
    return text.toUtf8().toPercentEncoding(QByteArrayLiteral("!*'()"));
}

QByteArray whatsappAppLink(const QString &message, const QString &phone)
{
    // The phone part holds only ASCII digits, so toLatin1 loses nothing.
    return QByteArrayLiteral("whatsapp://send?phone=") + whatsappDigits(phone).toLatin1()
           + QByteArrayLiteral("&text=") + encodeUriComponent(message);
}

QByteArray whatsappWebLink(const QString &message, const QString &phone, const QString &webBase)
{
    QByteArray base = webBase.toUtf8();
    // Trailing slashes are removed, so exactly one "/" separates the base from the number, even
    // for a base ending in "//".
    while (base.endsWith('/'))
        base.chop(1);
    return base + '/' + whatsappDigits(phone).toLatin1() + QByteArrayLiteral("?text=")
           + encodeUriComponent(message);
}

QString whatsappWebBase()
{
    return QString::fromUtf8(deployment::kWhatsappWebBase);
}

QString supportWhatsappNumber()
{
    return QString::fromUtf8(deployment::kSupportWhatsapp);
}

namespace {

QCoro::Task<bool> openAppLink(urlopener::UrlOpener &opener, QString message, QString phone)
{
    try {
        // StrictMode makes a malformed encoding produce an invalid URL, which counts as failure
        // instead of being repaired.
        const QUrl url = QUrl::fromEncoded(whatsappAppLink(message, phone), QUrl::StrictMode);
        if (!url.isValid())
            co_return false;
        // The opener's answer decides whether the web link is tried next.
        co_return co_await opener.open(url);
    } catch (const std::exception &) {
        // Any trouble with the application link only leads to the web page.
        co_return false;
    }
}

} // namespace

QCoro::Task<> openWhatsapp(QString message, QString phone)
{
    urlopener::UrlOpener &opener = AppServices::urlOpener();
    // The web link is tried only when the application link was invalid, failed to open, or threw
    // an exception.
    if (co_await openAppLink(opener, message, phone))
        co_return;
    // The browser's answer is not examined; an exception reaches the caller.
    co_await opener.open(
        QUrl::fromEncoded(whatsappWebLink(message, phone, whatsappWebBase()), QUrl::StrictMode));
}

} // namespace zelvanor
