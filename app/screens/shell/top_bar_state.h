#pragma once

#include "app/models/backup_record.h"
#include "app/models/product.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace zelvanor {

// One notification of the bell, computed anew at every use.
struct TopBarNotification
{
    QString body;
    QString id;
    QString time;
    QString title;
    QString tone; // "danger", "teal"

    bool operator==(const TopBarNotification &) const = default;
};

// The top bar's notifications: products low on stock and the latest backup, with the ids the
// user has seen in the panel (kept for the bar's lifetime only).
class TopBarState
{
public:
    // Each arrival of the live lists.
    void setProducts(const QList<Product> &products);
    void setBackups(const QList<BackupRecord> &backups);

    QList<TopBarNotification> notifs(const QDateTime &now = QDateTime::currentDateTime()) const;
    int unseenCount() const;
    // What the bell shows: nothing while the panel is open, so arrivals meanwhile raise the
    // badge once it is closed.
    int badgeCount() const { return m_panelOpen ? 0 : unseenCount(); }
    bool panelOpen() const { return m_panelOpen; }
    // The bell: opening marks every current notification seen; a second tap closes.
    void toggleNotifs();

    const QList<Product> &lowStock() const { return m_lowStock; }
    const std::optional<BackupRecord> &latestBackup() const { return m_latestBackup; }

    // A time as "الآن", "قبل 5 د", "قبل 3 س" or "قبل 2 يوم"; no time gives an empty text.
    static QString fmtAgo(const std::optional<QDateTime> &time,
                          const QDateTime &now = QDateTime::currentDateTime());

private:
    QList<Product> m_lowStock;
    std::optional<BackupRecord> m_latestBackup;
    QSet<QString> m_seen;
    bool m_panelOpen = false;
};

} // namespace zelvanor
