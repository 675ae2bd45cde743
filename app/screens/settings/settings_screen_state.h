#pragma once

#include "app/models/app_user.h"
#include "app/models/store.h"
#include "app/models/update_info.h"
#include "app/screens/settings/developer_contact.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace zelvanor {

class AuthService;

// The settings screen's rules without widgets: the information rows by role, the shop's
// WhatsApp number and its save, the update check with its busy flag, and the developer contact.
class SettingsScreenState : public QObject
{
    Q_OBJECT
public:
    struct InfoRow
    {
        QString label;
        QString value;
        bool editable = false; // the WhatsApp row's pencil

        bool operator==(const InfoRow &) const = default;
    };

    struct UpdateCheckOutcome
    {
        enum class Kind {
            ignored,   // a check was already running
            upToDate,  // "التطبيق على آخر إصدار"
            available, // the new-version dialog; the check stays busy until dismissUpdate()
            failed,
        };
        Kind kind = Kind::ignored;
        UpdateInfo info;
        // The toast to show, if any.
        QString toastText() const;
    };

    SettingsScreenState(AppUser user, Store store,
                        DeveloperContact developer = DeveloperContact::deployed(),
                        QObject *parent = nullptr);
    ~SettingsScreenState() override;

    bool isManager() const { return m_user.role == AppRole::manager; }
    QString infoTitle() const;
    QList<InfoRow> infoRows() const;
    const QString &storeId() const { return m_store.id; }

    // The number shown; a completed save replaces it.
    const QString &whatsapp() const { return m_whatsapp; }
    // Writes the number exactly as typed; the shown number changes only once the write has
    // completed, and stays as it was when it fails (the failure reaches the caller).
    QCoro::Task<void> saveWhatsapp(QString number);

    bool checkingForUpdate() const { return m_checking; }
    // Reads the published version once; a second call while one runs does nothing.
    QCoro::Task<UpdateCheckOutcome> checkForUpdate();
    // The version waiting in the new-version dialog.
    const std::optional<UpdateInfo> &pendingUpdate() const { return m_pendingUpdate; }
    // The new-version dialog closed: the check is over.
    void dismissUpdate();
    // Opens the download address in the system's handler; reports nothing.
    QCoro::Task<void> openDownload() const;
    static bool canDownload(const UpdateInfo &info) { return !info.downloadUrl.isEmpty(); }
    static QString newVersionText(const QString &latestVersion);

    const DeveloperContact &developer() const { return m_developer; }
    // WhatsApp with the developer's number; reports nothing.
    QCoro::Task<void> contactDeveloper() const;

    static inline const QString kNotAdded = QStringLiteral("غير مضاف");
    static inline const QString kUpToDate = QStringLiteral("التطبيق على آخر إصدار");
    static inline const QString kCheckFailed =
        QStringLiteral("تعذر التحقق من التحديثات — تأكد من الإنترنت");
    static inline const QString kDeveloperMessage =
        QStringLiteral("هلا، عندي استفسار حول تطبيق زلفانور.");

signals:
    void whatsappChanged();
    void updateCheckChanged();

private:
    AuthService &auth();
    void finishCheck();

    AppUser m_user;
    Store m_store;
    DeveloperContact m_developer;
    QString m_whatsapp;
    std::unique_ptr<AuthService> m_auth;
    bool m_checking = false;
    std::optional<UpdateInfo> m_pendingUpdate;
};

} // namespace zelvanor
