#pragma once

#include "app/widgets/bidi_text.h"

#include <QString>

#include <optional>

namespace zelvanor {

// The account-details row with the administrator's stored copy of the manager's code.
class StoredCodeRowState
{
public:
    enum class Kind {
        loading,    // "..." and no icon
        absent,     // "-" and edit
        hidden,     // a dot per character, reveal, copy and edit
        shown,      // the code, conceal, copy and edit
        unreadable, // the read failed: a note and edit
        lockedHere, // a copy exists that this machine cannot open: says so, and edit
    };

    Kind kind() const;
    QString valueText() const;
    bool hasRevealIcon() const { return hasCode(); }
    bool hasCopyIcon() const { return hasCode(); }
    bool hasEditIcon() const { return !m_loading; }

    // The code to copy; only while there is one.
    const std::optional<QString> &code() const { return m_code; }
    bool isHidden() const { return m_hidden; }

    void loaded(std::optional<QString> code);
    void loadFailed();
    void lockedHere();
    // What the administrator can do about the row's state; empty when nothing is to be said.
    QString noteText() const;
    void toggleHidden() { m_hidden = !m_hidden; }
    // A completed save: the row shows the new code; hidden or shown stays as it was.
    void saved(QString code);

    static inline const QString kUnreadableText = QStringLiteral("تعذّر قراءة الرمز");
    static inline const QString kLockedHereText = QStringLiteral("محفوظ، بس ما ينفتح هنا");
    static inline const QString kLockedHereNote =
        QStringLiteral(
            "الرمز محفوظ بمفتاح جهاز ثاني أو بمفتاح ضاع، فما ينفتح على هذا الجهاز. انقل المفتاح من "
            "الجهاز اللي حفظه، أو حط رمز جديد:\n"
            "هناك: ") +
        leftToRightRun(QStringLiteral("zelvanor-admin export-password-key")) +
        QStringLiteral("\nوهنا: ") +
        leftToRightRun(QStringLiteral("zelvanor-admin import-password-key"));

private:
    bool hasCode() const { return !m_loading && m_code && !m_code->isEmpty(); }

    std::optional<QString> m_code;
    bool m_loading = true;
    bool m_unreadable = false;
    bool m_lockedHere = false;
    bool m_hidden = true;
};

} // namespace zelvanor
