/*
 * Holds the backup screen's data and rules without widgets, talking to a StoreDataService made
 * lazily for the store id. watchBackups subscribes once and turns each delivered list or error
 * into backupsChanged with m_delivered updated. runBackup is a coroutine that flags the run,
 * awaits the service and reports through runChanged and its RunResult. Static helpers format a
 * record's date and counts and give a row's entrance delay.
 */
#include "app/screens/backup/backup_screen_state.h"

#include "app/services/store_data_service.h"
#include "app/widgets/date_text.h"
#include "app/widgets/whatsapp_link.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace zelvanor {

BackupScreenState::BackupScreenState(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId))
{
}

BackupScreenState::~BackupScreenState() = default;

std::shared_ptr<StoreDataService> BackupScreenState::service()
{
    // Created on first use and then shared by the subscription and every run.
    if (!m_service)
        m_service = std::make_shared<StoreDataService>(m_storeId);
    return m_service;
}

void BackupScreenState::watchBackups()
{
    // A second call while the subscription is active does nothing.
    if (m_subscription.isActive())
        return;
    // The stream's errors are not shown: the history keeps loading until a list arrives.
    auto failed = [this](const std::exception &) {
        m_delivered = false;
        emit backupsChanged();
    };
    try {
        m_subscription = service()->watchBackups(
            [this](const QList<BackupRecord> &records) {
                m_backups = records;
                m_delivered = true;
                emit backupsChanged();
            },
            failed);
    } catch (const std::exception &error) {
        // A throw while subscribing is treated like a stream error: not delivered, and
        // backupsChanged fires.
        failed(error);
    }
}

QCoro::Task<BackupScreenState::RunResult> BackupScreenState::runBackup()
{
    if (m_running)
        co_return RunResult::ignored;
    // The guard tells whether this state was destroyed while the run was awaited.
    QPointer<BackupScreenState> self(this);
    m_running = true;
    m_runError.clear();
    emit runChanged();
    // Shared with the run, so it completes even when the screen goes first.
    const std::shared_ptr<StoreDataService> keep = service();
    RunResult result = RunResult::recorded;
    try {
        co_await keep->runBackup();
    } catch (const std::exception &) {
        result = RunResult::failed;
    }
    // After destruction, no member is touched; the result is still returned.
    if (!self)
        co_return result;
    m_running = false;
    if (result == RunResult::failed)
        m_runError = kRunFailed;
    emit runChanged();
    co_return result;
}

QCoro::Task<void> BackupScreenState::contactSupport() const
{
    try {
        co_await openWhatsapp(kSupportMessage, supportWhatsappNumber());
    } catch (const std::exception &) {
    }
}

QString BackupScreenState::dateText(const BackupRecord &record)
{
    if (!record.createdAt)
        return {};
    // Stored times are converted to the machine's local time before formatting.
    const QDateTime local = record.createdAt->toLocalTime();
    return isoDateText(local.date()) + QStringLiteral(" — ") + clockText12(local.time());
}

QString BackupScreenState::countsText(const BackupRecord &record)
{
    return QString::number(record.productsCount) + QStringLiteral(" منتج · ") +
           QString::number(record.customersCount) + QStringLiteral(" زبون · ") +
           QString::number(record.invoicesCount) + QStringLiteral(" فاتورة");
}

int BackupScreenState::rowEntranceDelayMs(int row)
{
    // The stagger stops growing at row 8: row 2 waits 80 ms, row 12 waits 320 ms, like row 8.
    return std::min(row, 8) * 40;
}

} // namespace zelvanor
