/*
 * Holds the delete confirmation's state: whether the retyped phone matches, the busy flag, and the
 * progress and error texts. begin, progress and fail drive it through one deletion attempt, and
 * static helpers build the title and the prompt text.
 */
#include "app/screens/admin/delete_confirm_state.h"

#include "app/screens/admin/admin_failure_text.h"

namespace zelvanor {

namespace {

// Maps a known collection name to its display label; an unknown name is shown as it is.
QString collectionLabel(const QString &collection)
{
    static const std::pair<const char *, const char *> kLabels[] = {
        {"products", "المنتجات"},    {"customers", "الزبائن"},
        {"invoices", "الفواتير"},    {"payments", "الديون"},
        {"backups", "النسخ الاحتياطية"}, {"employees", "الموظفين"},
    };
    for (const auto &[name, label] : kLabels) {
        if (collection == QLatin1String(name))
            return QString::fromUtf8(label);
    }
    return collection;
}

} // namespace

bool DeleteConfirmState::matches() const
{
    // Only the typed text is trimmed: " 07701234567 " matches "07701234567", but text with inner
    // spaces does not.
    return m_confirmation.trimmed() == m_ownerPhone;
}

// begin succeeds only when the text matches and no deletion is running.
bool DeleteConfirmState::begin()
{
    if (!canDelete())
        return false;
    m_busy = true;
    m_errorText.clear();
    m_progressText = QStringLiteral("جاري الحذف...");
    return true;
}

void DeleteConfirmState::progress(const QString &collection, qsizetype deleted)
{
    if (collection.isEmpty()) {
        m_progressText = QStringLiteral("جاري حذف المحل وحساب المدير...");
        return;
    }
    // For example, ("invoices", 40) shows the invoices label followed by (40).
    m_progressText = QStringLiteral("جاري حذف %1... (%2)")
                         .arg(collectionLabel(collection))
                         .arg(deleted);
}

void DeleteConfirmState::fail(const std::exception_ptr &error)
{
    // The confirmation text is kept, so canDelete is true again right after a failure and the
    // attempt can be retried.
    m_busy = false;
    m_progressText.clear();
    m_errorText = zelvanor::errorText(error);
}

QString DeleteConfirmState::titleText(const QString &storeName)
{
    return QStringLiteral("حذف \"") + storeName + QStringLiteral("\" نهائياً");
}

QString DeleteConfirmState::promptText(const QString &ownerPhone)
{
    return QStringLiteral("اكتب رقم هاتف صاحب المحل \"") + ownerPhone +
           QStringLiteral("\" بالضبط للتأكيد:");
}

} // namespace zelvanor
