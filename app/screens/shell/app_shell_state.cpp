/*
 * Holds the shell's rules without widgets: the width threshold for the layout mode, the current
 * section (the dashboard at start), the set and order of built sections, and which focus holder a
 * navigation targets.
 */
#include "app/screens/shell/app_shell_state.h"

#include "app/screens/shell/section_key.h"

namespace zelvanor {

ShellLayout shellLayoutFor(int width)
{
    // For example, a width of 699 gives compact and 700 gives wide.
    return width < kCompactShellBelow ? ShellLayout::compact : ShellLayout::wide;
}

AppShellState::AppShellState() : m_current(SectionKey::dashboard) {}

std::optional<AppShellState::FocusWrite>
AppShellState::navigateTo(const QString &section, const std::optional<QString> &focusId)
{
    // The current section changes even when no focus write results.
    m_current = section;
    if (!focusId)
        return std::nullopt;
    if (section == SectionKey::inventory)
        return FocusWrite{true, *focusId};
    if (section == SectionKey::debts)
        return FocusWrite{false, *focusId};
    // A focus id sent with any other section is dropped.
    return std::nullopt;
}

void AppShellState::markBuilt(const QString &key)
{
    // Duplicate keys are ignored, so builtOrder lists each key once.
    if (m_built.contains(key))
        return;
    m_built.insert(key);
    m_builtOrder.append(key);
}

std::optional<QString> AppShellState::nextToPrewarm() const
{
    // Walks the keys in SectionKey::all() order, so prewarming follows that order.
    for (const QString &key : SectionKey::all()) {
        if (!m_built.contains(key))
            return key;
    }
    return std::nullopt;
}

} // namespace zelvanor
