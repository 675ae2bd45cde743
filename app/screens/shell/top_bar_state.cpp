/*
 * Turns the live product and backup lists into bell notifications and tracks which ones have been
 * seen. The setters only store their inputs. notifs builds the list fresh on each call, and
 * unseenCount and toggleNotifs compare its ids against the seen set.
 */
#include "app/screens/shell/top_bar_state.h"

namespace zelvanor {

void TopBarState::setProducts(const QList<Product> &products)
{
    m_lowStock.clear();
    for (const Product &product : products) {
        if (product.isLowOnStock())
            m_lowStock.append(product);
    }
}

void TopBarState::setBackups(const QList<BackupRecord> &backups)
{
    // Takes the first record as the latest, so the incoming list must be ordered newest first.
    m_latestBackup = backups.isEmpty() ? std::nullopt : std::optional(backups.first());
}

QList<TopBarNotification> TopBarState::notifs(const QDateTime &now) const
{
    QList<TopBarNotification> list;
    for (const Product &product : m_lowStock) {
        // The "low_" and "backup_" prefixes keep a product id and a backup id from colliding in
        // the seen set.
        list.append({product.name + QStringLiteral(" — باقي ") + QString::number(product.quantity)
                         + QStringLiteral(" بس"),
                     QStringLiteral("low_") + product.id, QStringLiteral("الآن"),
                     QStringLiteral("مخزون ناقص"), QStringLiteral("danger")});
    }
    if (m_latestBackup) {
        list.append({QStringLiteral("تم الحفظ بنجاح"), QStringLiteral("backup_") + m_latestBackup->id,
                     fmtAgo(m_latestBackup->createdAt, now), QStringLiteral("نسخة احتياطية"),
                     QStringLiteral("teal")});
    }
    return list;
}

int TopBarState::unseenCount() const
{
    int count = 0;
    for (const TopBarNotification &notification : notifs()) {
        // Seen is tracked by id only, so a product that leaves low stock and later returns is not
        // counted again.
        if (!m_seen.contains(notification.id))
            ++count;
    }
    return count;
}

void TopBarState::toggleNotifs()
{
    if (m_panelOpen) {
        m_panelOpen = false;
        return;
    }
    for (const TopBarNotification &notification : notifs())
        m_seen.insert(notification.id);
    m_panelOpen = true;
}

QString TopBarState::fmtAgo(const std::optional<QDateTime> &time, const QDateTime &now)
{
    if (!time)
        return {};
    // For example, 90,000 seconds gives 1500 minutes, then 25 hours, then a day count of 1. A time
    // in the future gives a negative count and falls into the first branch.
    const qint64 minutes = time->secsTo(now) / 60; // cut toward zero
    if (minutes < 1)
        return QStringLiteral("الآن");
    if (minutes < 60)
        return QStringLiteral("قبل ") + QString::number(minutes) + QStringLiteral(" د");
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("قبل ") + QString::number(hours) + QStringLiteral(" س");
    return QStringLiteral("قبل ") + QString::number(hours / 24) + QStringLiteral(" يوم");
}

} // namespace zelvanor
