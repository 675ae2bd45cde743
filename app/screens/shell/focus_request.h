#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace zelvanor {

// A record id that the shell asks a section screen to reveal (a product for the inventory, a
// customer for the debts). The shell only writes an id; the screen listens to changed(), acts
// once it has found the record and sets the value back to none, so asking twice for the same
// record works. changed() fires only when the value really changes, and a screen sees only the
// changes made after it connected.
class FocusRequest : public QObject
{
    Q_OBJECT
public:
    explicit FocusRequest(QObject *parent = nullptr) : QObject(parent) {}

    const std::optional<QString> &value() const { return m_value; }
    void setValue(std::optional<QString> value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        emit changed();
    }
    void clear() { setValue(std::nullopt); }

signals:
    void changed();

private:
    std::optional<QString> m_value;
};

} // namespace zelvanor
