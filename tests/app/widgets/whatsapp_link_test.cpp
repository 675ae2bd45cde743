/*
 * Tests the WhatsApp link helpers and openWhatsapp, with a RecordingUrlOpener installed through
 * AppServices for each test. whatsappDigits and encodeUriComponent are checked by tables, and the
 * app and web links are built from them. openWhatsapp tries the whatsapp app link first, then the
 * web link when the app link is refused or throws. The opener's list of opened links grows across
 * calls within one test, so it shows how many attempts were made.
 */
#include "app/widgets/whatsapp_link.h"

#include "app/app_services.h"
#include "tests/app/widgets/recording_url_opener.h"

#include <QCoro/QCoroTask>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::testing::RecordingUrlOpener;

namespace {

class OpenWhatsapp : public ::testing::Test
{
protected:
    // Installs the recording opener for openWhatsapp to use. TearDown resets the services so that
    // no later test reaches this opener.
    void SetUp() override { AppServices::install(nullptr, m_opener); }
    void TearDown() override { AppServices::reset(); }

    std::shared_ptr<RecordingUrlOpener> m_opener = std::make_shared<RecordingUrlOpener>();
};

// QCoro::waitFor never returns from a task that throws, so the failure is caught in here.
QCoro::Task<QString> failureOf(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
    // An empty string marks success; the last test expects it after a refused fallback.
    co_return QString();
}

} // namespace

TEST(WhatsappLink, ReducesThePhoneToItsDigitsWithTheCountryPrefix)
{
    // Only ASCII digits are kept, so a number written only in Arabic-Indic digits gives an empty
    // result. A leading 0 becomes 964 even when another 0 follows, as 00964770 shows. A + is
    // dropped, and digits that do not start with 0 are kept as they are.
    const QList<QPair<QString, const char *>> cases = {
        {QStringLiteral("0770 123-4567"), "9647701234567"},
        {QStringLiteral("+964 770 123 4567"), "9647701234567"},
        {QStringLiteral("00964770"), "9640964770"},
        {QStringLiteral("9640770"), "9640770"},
        {QStringLiteral("7701234567"), "7701234567"},
        {QStringLiteral("٠٧٧٠١٢٣٤٥٦٧"), ""},
        {QStringLiteral("٠٧٧٠ 12"), "12"},
        {QStringLiteral(""), ""},
        {QStringLiteral("no digits"), ""},
    };
    for (const auto &[phone, digits] : cases)
        EXPECT_EQ(whatsappDigits(phone), QString::fromLatin1(digits)) << phone.toStdString();
}

TEST(WhatsappLink, EncodesTheMessageAsAUriComponent)
{
    // The text is taken as UTF-8, and each byte is percent-encoded except letters, digits and
    // -_.!~*'(). A space becomes %20, not +.
    const QList<QPair<QString, const char *>> cases = {
        {QStringLiteral("a&b=c?d#e"), "a%26b%3Dc%3Fd%23e"},
        {QStringLiteral("سلام"), "%D8%B3%D9%84%D8%A7%D9%85"},
        {QStringLiteral("a b\nc"), "a%20b%0Ac"},
        {QStringLiteral("-_.!~*'()"), "-_.!~*'()"},
        {QStringLiteral("100%+/"), "100%25%2B%2F"},
    };
    for (const auto &[text, encoded] : cases)
        EXPECT_EQ(encodeUriComponent(text), QByteArray(encoded)) << text.toStdString();
}

TEST(WhatsappLink, BuildsTheApplicationAndWebLinks)
{
    EXPECT_EQ(whatsappAppLink(QStringLiteral("hi there"), QStringLiteral("0770")),
              QByteArray("whatsapp://send?phone=964770&text=hi%20there"));
    EXPECT_EQ(whatsappAppLink(QStringLiteral("x"), QString()),
              QByteArray("whatsapp://send?phone=&text=x"));
    EXPECT_EQ(whatsappWebLink(QStringLiteral("x y"), QStringLiteral("0770"),
                              QStringLiteral("https://wa.me/")),
              QByteArray("https://wa.me/964770?text=x%20y"));
    // A base without a trailing slash still gets one before the digits. An empty phone leaves the
    // path empty.
    EXPECT_EQ(whatsappWebLink(QStringLiteral("x"), QStringLiteral("0770"),
                              QStringLiteral("https://chat.example")),
              QByteArray("https://chat.example/964770?text=x"));
    EXPECT_EQ(whatsappWebLink(QStringLiteral("x"), QString(), QStringLiteral("https://wa.me/")),
              QByteArray("https://wa.me/?text=x"));
}

TEST_F(OpenWhatsapp, OpensTheApplicationLinkAndStopsWhenTheSystemOpensIt)
{
    m_opener->acceptedSchemes = {QStringLiteral("whatsapp")};
    const QString message = QStringLiteral("فاتورة رقم 5\nالمجموع: 1000 د.ع & شكراً = ? #");
    QCoro::waitFor(openWhatsapp(message, QStringLiteral("0770 123-4567")));

    ASSERT_EQ(m_opener->opened.size(), 1);
    const QUrl url = m_opener->opened.first();
    EXPECT_EQ(url.toEncoded(), whatsappAppLink(message, QStringLiteral("0770 123-4567")));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("phone")), QStringLiteral("9647701234567"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);
}

TEST_F(OpenWhatsapp, FallsBackToTheWebPageWhenTheApplicationLinkFails)
{
    const QString message = QStringLiteral("تذكير بالدين: 2500 د.ع");
    for (const bool throws : {false, true}) {
        m_opener->opened.clear();
        // With no accepted schemes the app link is refused; with throwFor set it throws instead.
        // Both must lead on to the web link.
        m_opener->acceptedSchemes = {}; // refused, or raising
        m_opener->throwFor = throws ? QStringLiteral("whatsapp") : QString();
        QCoro::waitFor(openWhatsapp(message, QStringLiteral("+964 770 000")));

        ASSERT_EQ(m_opener->opened.size(), 2) << throws;
        EXPECT_EQ(m_opener->opened[0].scheme(), QStringLiteral("whatsapp"));
        const QUrl web = m_opener->opened[1];
        EXPECT_EQ(web.toEncoded(),
                  whatsappWebLink(message, QStringLiteral("+964 770 000"), whatsappWebBase()));
        EXPECT_EQ(web.scheme(), QStringLiteral("https"));
        EXPECT_EQ(web.path(), QStringLiteral("/964770000"));
        EXPECT_EQ(QUrlQuery(web).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                  message);
    }
}

TEST_F(OpenWhatsapp, AFallbackThatThrowsFailsTheTaskAndARefusedOneDoesNot)
{
    m_opener->throwFor = QStringLiteral("https");
    EXPECT_EQ(QCoro::waitFor(failureOf(openWhatsapp(QStringLiteral("x"), QStringLiteral("0770")))),
              QStringLiteral("cannot open"));
    m_opener->throwFor.clear();
    EXPECT_EQ(QCoro::waitFor(failureOf(openWhatsapp(QStringLiteral("x"), QStringLiteral("0770")))),
              QString());
    // Each call tries the app link, which is refused, and then the web link, so two calls record
    // four links, the throwing attempt among them.
    EXPECT_EQ(m_opener->opened.size(), 4);
}
