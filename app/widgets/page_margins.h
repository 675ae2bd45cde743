#pragma once

namespace zelvanor {

// A section page's padding on every side, clear of the window's edges and of the sidebar; a
// narrow (compact) window keeps less of its width for it.
inline constexpr int kPageMargin = 26;
inline constexpr int kCompactPageMargin = 16;

inline int pageMargin(bool compact)
{
    return compact ? kCompactPageMargin : kPageMargin;
}

} // namespace zelvanor
