/*
 * Holds the settings screen's data and rules without widgets. It builds the information rows by
 * role, keeps and saves the shop's WhatsApp number, runs the update check, and opens the download
 * address or the developer's WhatsApp. Each coroutine that touches members after a co_await keeps
 * a QPointer to itself and checks it first, so the state can go away during a pending write or
 * check. The update check flag stays set from checkForUpdate() until finishCheck(). When an update
 * is found, that call comes only through dismissUpdate().
 */
#include "app/screens/settings/settings_screen_state.h"

#include "app/app_services.h"
#include "app/services/auth_service.h"
#include "app/services/update_service.h"
#include "app/widgets/whatsapp_link.h"
#include "plugins/url_opener/url_opener.h"

#include <QPointer>
#include <QUrl>

#include <exception>

namespace zelvanor {

namespace {

// Empty store or user fields show as "-" so a row never appears blank.
QString shown(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("-") : value;
}

} // namespace

// Only upToDate and failed produce a toast text; ignored and available return an empty string,
// which the screen treats as no toast.
QString SettingsScreenState::UpdateCheckOutcome::toastText() const
{
    switch (kind) {
    case Kind::upToDate:
        return kUpToDate;
    case Kind::failed:
        return kCheckFailed;
    case Kind::ignored:
    case Kind::available:
        break;
    }
    return {};
}

// The shown number starts as the store's saved number. Later saves change only m_whatsapp and
// leave m_store.whatsapp as loaded.
SettingsScreenState::SettingsScreenState(AppUser user, Store store, DeveloperContact developer,
                                         QObject *parent)
    : QObject(parent), m_user(std::move(user)), m_store(std::move(store)),
      m_developer(std::move(developer)), m_whatsapp(m_store.whatsapp)
{
}

SettingsScreenState::~SettingsScreenState() = default;

AuthService &SettingsScreenState::auth()
{
    // Made on first use: the screen is built before anything is written.
    if (!m_auth)
        m_auth = std::make_unique<AuthService>();
    return *m_auth;
}

QString SettingsScreenState::infoTitle() const
{
    return isManager() ? QStringLiteral("معلومات المحل") : QStringLiteral("معلوماتي");
}

QList<SettingsScreenState::InfoRow> SettingsScreenState::infoRows() const
{
    // An employee gets two rows (name and phone), neither editable; a manager gets five shop rows.
    if (!isManager()) {
        return {{QStringLiteral("اسم العامل"), shown(m_user.fullName)},
                {QStringLiteral("رقم الهاتف"), shown(m_user.phone)}};
    }
    // The WhatsApp row uses kNotAdded instead of "-" when empty, and it is the only row marked
    // editable.
    return {
        {QStringLiteral("اسم المحل"), shown(m_store.storeName)},
        {QStringLiteral("اسم صاحب المحل"), shown(m_store.ownerName)},
        {QStringLiteral("الرقم الشخصي"), shown(m_store.ownerPhone)},
        {QStringLiteral("الايميل"), shown(m_store.email)},
        {QStringLiteral("رقم الواتساب"), m_whatsapp.isEmpty() ? kNotAdded : m_whatsapp, true},
    };
}

QCoro::Task<void> SettingsScreenState::saveWhatsapp(QString number)
{
    QPointer<SettingsScreenState> self(this);
    // A copy: the write completes even when the screen goes meanwhile.
    const AuthService service = auth();
    // The store id and number are passed before suspending. If the write throws, the exception
    // reaches the caller and m_whatsapp keeps its old value.
    co_await service.updateStoreWhatsapp(m_store.id, number);
    // If the state was destroyed during the write, it returns without touching members or
    // emitting.
    if (!self)
        co_return;
    m_whatsapp = number;
    emit whatsappChanged();
}

QCoro::Task<SettingsScreenState::UpdateCheckOutcome> SettingsScreenState::checkForUpdate()
{
    using Kind = UpdateCheckOutcome::Kind;
    // A second click while a check runs returns the default outcome, whose kind is ignored,
    // without changing anything.
    if (m_checking)
        co_return UpdateCheckOutcome{};
    QPointer<SettingsScreenState> self(this);
    // The flag is set and announced before suspending, so the button shows busy for the whole
    // network call.
    m_checking = true;
    emit updateCheckChanged();

    UpdateCheckOutcome outcome;
    try {
        // Any std::exception from the check becomes a failed outcome; otherwise hasUpdate decides
        // between available and upToDate.
        outcome.info = co_await UpdateService().checkForUpdate();
        outcome.kind = outcome.info.hasUpdate ? Kind::available : Kind::upToDate;
    } catch (const std::exception &) {
        outcome.kind = Kind::failed;
    }
    // If the state is gone, the outcome is still returned, but no member is touched.
    if (!self)
        co_return outcome;
    // For an available update the check stays busy: m_pendingUpdate is stored and announced, and
    // finishCheck waits for dismissUpdate.
    if (outcome.kind == Kind::available) {
        m_pendingUpdate = outcome.info;
        emit updateCheckChanged();
    } else {
        finishCheck();
    }
    co_return outcome;
}

void SettingsScreenState::dismissUpdate()
{
    // The early return keeps a stray call, with no dialog pending, from clearing the busy flag of
    // a check still running.
    if (!m_pendingUpdate)
        return;
    m_pendingUpdate.reset();
    finishCheck();
}

void SettingsScreenState::finishCheck()
{
    m_checking = false;
    emit updateCheckChanged();
}

QCoro::Task<void> SettingsScreenState::openDownload() const
{
    // It does nothing when no update is pending or the update has no address.
    if (!m_pendingUpdate || !canDownload(*m_pendingUpdate))
        co_return;
    // The address is copied before suspending, so a dismissUpdate or the state's destruction
    // during the open does not affect the request.
    const QUrl url(m_pendingUpdate->downloadUrl);
    try {
        // The answer is not examined: an address that does not open leaves the dialog as it is.
        co_await AppServices::urlOpener().open(url);
    } catch (const std::exception &) {
    }
}

QString SettingsScreenState::newVersionText(const QString &latestVersion)
{
    return QStringLiteral("نسخة ") + latestVersion +
           QStringLiteral(" متوفرة الحين. حمّلها ونصّبها فوق البرنامج الحالي — يتحدث تلقائياً "
                          "بدون ما تحذف شي.");
}

QCoro::Task<void> SettingsScreenState::contactDeveloper() const
{
    // The number is copied before suspending, so no member is read after the co_await.
    const QString number = m_developer.whatsapp;
    try {
        co_await openWhatsapp(kDeveloperMessage, number);
    } catch (const std::exception &) {
        // Nothing else happens when neither link opens.
    }
}

} // namespace zelvanor
