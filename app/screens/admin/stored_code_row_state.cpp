#include "app/screens/admin/stored_code_row_state.h"

#include <QList>

namespace zelvanor {

StoredCodeRowState::Kind StoredCodeRowState::kind() const
{
    if (m_loading)
        return Kind::loading;
    if (hasCode())
        return m_hidden ? Kind::hidden : Kind::shown;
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
    case Kind::hidden:
        return QString(m_code->toUcs4().size(), QChar(0x2022));
    case Kind::shown:
        return *m_code;
    }
    return {};
}

void StoredCodeRowState::loaded(std::optional<QString> code)
{
    m_code = std::move(code);
    m_loading = false;
    m_unreadable = false;
}

void StoredCodeRowState::loadFailed()
{
    m_code.reset();
    m_loading = false;
    m_unreadable = true;
}

void StoredCodeRowState::saved(QString code)
{
    m_code = std::move(code);
    m_loading = false;
    m_unreadable = false;
}

} // namespace zelvanor
