#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace zelvanor {

// Where the report looks for its two faces, first found wins.
struct ReportFontFiles
{
    QStringList regular;
    QStringList bold;

    // Windows: Tahoma, then Arial, from the fonts folder. Elsewhere the same faces where the
    // system has them, then the Arabic faces the set-up installs.
    static ReportFontFiles platformDefault();
};

// The report's two faces. `boldFound` is false when no bold file exists and bold text is set
// in the regular face.
struct ReportFonts
{
    QString regularFamily;
    QString boldFamily;
    bool boldFound = false;

    // At a size in points; bold only where a bold face exists.
    QFont regular(qreal points) const;
    QFont bold(qreal points) const;

    // Reads the first existing file of each list whole and loads it. No file of a list is no
    // error (the writer's own Helvetica serves); a file that cannot be read or loaded throws.
    // Safe on any thread; each file's family is loaded once per content.
    static ReportFonts load(const ReportFontFiles &files);
};

} // namespace zelvanor
