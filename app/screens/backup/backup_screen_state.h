#pragma once

#include "app/models/backup_record.h"
#include "engine/subscription.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace zelvanor {

class StoreDataService;

// The backup screen's rules without widgets: the live history of runs, one run at a time,
// and the texts of a history row.
class BackupScreenState : public QObject
{
    Q_OBJECT
public:
    enum class RunResult {
        ignored,  // a run was already under way
        recorded, // the toast "تم أخذ نسخة احتياطية بنجاح"
        failed,   // nothing was recorded; runError() says so
    };

    explicit BackupScreenState(QString storeId, QObject *parent = nullptr);
    ~BackupScreenState() override;

    // Listens to the shop's runs, once for the state's lifetime.
    void watchBackups();
    // False until the first list arrives, and again while the stream reports an error.
    bool backupsDelivered() const { return m_delivered; }
    // Newest first.
    const QList<BackupRecord> &backups() const { return m_backups; }

    bool running() const { return m_running; }
    const QString &runError() const { return m_runError; }
    // Records the shop's three counts; the new record arrives through the history.
    QCoro::Task<RunResult> runBackup();

    // WhatsApp with the deployment's support number; an error of the web fallback is not shown.
    QCoro::Task<void> contactSupport() const;

    // "2026-08-09 — 03:07 م" in local time; empty while the server has not set the time.
    static QString dateText(const BackupRecord &record);
    // "1500 منتج · 40 زبون · 12000 فاتورة", plain digits.
    static QString countsText(const BackupRecord &record);
    static int rowEntranceDelayMs(int row);

    static inline const QString kRecorded = QStringLiteral("تم أخذ نسخة احتياطية بنجاح");
    static inline const QString kRunFailed =
        QStringLiteral("تعذر أخذ النسخة الاحتياطية — تأكد من الإنترنت وحاول مرة ثانية");
    static inline const QString kSupportMessage =
        QStringLiteral("هلا، عندي استفسار بخصوص تطبيق زلفانور.");

signals:
    void backupsChanged();
    void runChanged();

private:
    std::shared_ptr<StoreDataService> service();

    QString m_storeId;
    std::shared_ptr<StoreDataService> m_service;
    Subscription m_subscription;
    bool m_delivered = false;
    QList<BackupRecord> m_backups;
    bool m_running = false;
    QString m_runError;
};

} // namespace zelvanor
