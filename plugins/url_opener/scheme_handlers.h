#pragma once

#include <QString>
#include <QStringList>

namespace zelvanor::urlopener {

// Whether the freedesktop associations name an application for "x-scheme-handler/<scheme>":
// mimeapps.list ([Default Applications], [Added Associations]) in the config folders and the
// applications folders, mimeinfo.cache and the .desktop files of the applications folders.
// Reads files: call it off the GUI thread.
bool xdgHasSchemeHandler(const QString &scheme, const QStringList &configDirs,
                         const QStringList &applicationDirs);

// The same with this user's folders (XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME, XDG_DATA_DIRS).
bool systemHasSchemeHandler(const QString &scheme);

} // namespace zelvanor::urlopener
