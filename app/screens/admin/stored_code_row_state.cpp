/*
 * Derives what a stored-code row shows from its flags and the optional code. kind() ranks loading
 * first, then hasCode() (hidden or shown), then the locked-here failure, then unreadable or
 * absent. Each load outcome sets the code and the three load flags, so an earlier failure does not
 * linger into a later success. The hidden flag is left as it was.
 */
#include "app/screens/admin/stored_code_row_state.h"

#include <QList>

namespace zelvanor {

StoredCodeRowState::Kind StoredCodeRowState::kind() const
{
    if (m_loading)
        return Kind::loading;
    if (hasCode())
        return m_hidden ? Kind::hidden : Kind::shown;
    if (m_lockedHere)
        return Kind::lockedHere;
    return m_unreadable ? Kind::unreadable : Kind::absent;
}

QString StoredCodeRowState::valueText() const
{
    switch (kind()) {
    case Kind::loading:
        return QStringLiteral("...");
    case Kind::absent:
        return QStringLiteral("-");
    case Kind::unreadable:
        return kUnreadableText;
    case Kind::lockedHere:
        return kLockedHereText;
    case Kind::hidden:
        // One bullet per code point. For example, "ab€" gives three bullets, and a character
        // outside the BMP counts once, not twice.
        return QString(m_code->toUcs4().size(), QChar(0x2022));
    case Kind::shown:
        return *m_code;
    }
    // Reached only if kind() returns a value outside these cases.
    return {};
}

void StoredCodeRowState::loaded(std::optional<QString> code)
{
    m_code = std::move(code);
    m_loading = false;
    m_unreadable = false;
    m_lockedHere = false;
}

void StoredCodeRowState::loadFailed()
{
    m_code.reset();
    m_loading = false;
    m_unreadable = true;
    m_lockedHere = false;
}

void StoredCodeRowState::lockedHere()
{
    // Goes through loadFailed, so the code is cleared and unreadable is set too. kind() tests
    // lockedHere first, so the locked text wins.
    loadFailed();
    m_lockedHere = true;
}

QString StoredCodeRowState::noteText() const
{
    return kind() == Kind::lockedHere ? kLockedHereNote : QString();
}

void StoredCodeRowState::saved(QString code)
{
    m_code = std::move(code);
    m_loading = false;
    m_unreadable = false;
    m_lockedHere = false;
}

} // namespace zelvanor
