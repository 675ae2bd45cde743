#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace zelvanor {

// Below this width the shell puts its sidebar in a drawer.
constexpr int kCompactShellBelow = 700;
// The pause between two pre-built sections.
constexpr std::chrono::milliseconds kPrewarmInterval{350};

enum class ShellLayout { compact, wide };
ShellLayout shellLayoutFor(int width);

// The shell's rules without its widgets: the current section, the collapsed flag, which
// sections have their screen built and what a navigation asks of the two focus holders.
class AppShellState
{
public:
    AppShellState();

    // Which holder a navigation writes, and the id it writes.
    struct FocusWrite
    {
        bool inventory = false; // else the debts holder
        QString id;
    };

    const QString &current() const { return m_current; }
    bool collapsed() const { return m_collapsed; }
    void toggleCollapsed() { m_collapsed = !m_collapsed; }

    // Switches to the section (also when it is current). A focus id counts only with the
    // inventory or the debts; the caller writes it into that holder.
    std::optional<FocusWrite> navigateTo(const QString &section,
                                         const std::optional<QString> &focusId = std::nullopt);

    bool isBuilt(const QString &key) const { return m_built.contains(key); }
    void markBuilt(const QString &key);
    // Every key with a built screen, in the order they were built.
    const QList<QString> &builtOrder() const { return m_builtOrder; }
    // The first section in key order not built yet; none when all are.
    std::optional<QString> nextToPrewarm() const;

private:
    QString m_current;
    bool m_collapsed = false;
    QSet<QString> m_built;
    QList<QString> m_builtOrder;
};

} // namespace zelvanor
