#pragma once

#include <QString>

#include <optional>

namespace zelvanor {

// The account-details row with the administrator's stored copy of the manager's code.
class StoredCodeRowState
{
public:
    enum class Kind {
        loading,  // "..." and no icon
        absent,   // "-" and edit
        hidden,   // a dot per character, reveal, copy and edit
        shown,    // the code, conceal, copy and edit
        unreadable, // the read failed: a note and edit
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
    void toggleHidden() { m_hidden = !m_hidden; }
    // A completed save: the row shows the new code; hidden or shown stays as it was.
    void saved(QString code);

    static inline const QString kUnreadableText = QStringLiteral("تعذّر قراءة الرمز");

private:
    bool hasCode() const { return !m_loading && m_code && !m_code->isEmpty(); }

    std::optional<QString> m_code;
    bool m_loading = true;
    bool m_unreadable = false;
    bool m_hidden = true;
};

} // namespace zelvanor
