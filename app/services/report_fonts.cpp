/*
 * Resolves the report's regular and bold font families from lists of candidate font files, taking
 * the first file that exists in each list. Each chosen file's bytes are registered with the
 * application font database. A mutex-guarded cache keyed by path avoids registering the same
 * content twice, which matters because loading runs on worker threads. When no regular file is
 * found, a built-in family name is used. When no bold file is found, the regular family stands in
 * and bold() draws it at normal weight.
 */
#include "app/services/report_fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

#include <mutex>
#include <optional>
#include <stdexcept>

namespace zelvanor {

namespace {

const QString kBuiltInFamily = QStringLiteral("Helvetica");

struct LoadedFont
{
    QByteArray bytes;
    QString family;
};

// The first family of the file's bytes, loaded into the font database once per content.
QString familyOf(const QString &path, const QByteArray &bytes)
{
    static std::mutex mutex;
    static QHash<QString, LoadedFont> loaded;
    const std::lock_guard lock(mutex);
    const auto found = loaded.constFind(path);
    // A cached path is reused only if its bytes are identical. A file changed on disk is
    // registered again, and its new family replaces the cache entry.
    if (found != loaded.cend() && found->bytes == bytes)
        return found->family;
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    // addApplicationFontFromData returns a negative id for data it cannot load, which is treated
    // like a font with no families.
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        throw std::runtime_error("not a usable font: " + path.toStdString());
    loaded.insert(path, {bytes, families.first()});
    return families.first();
}

std::optional<QString> firstFont(const QStringList &paths)
{
    for (const QString &path : paths) {
        // A missing path moves on to the next candidate, but a file that exists and cannot be read
        // throws rather than falling back.
        if (!QFileInfo(path).isFile())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read font " + path.toStdString() + ": " +
                                     file.errorString().toStdString());
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error("cannot read font " + path.toStdString());
        return familyOf(path, bytes);
    }
    return std::nullopt;
}

QFont faceAt(const QString &family, qreal points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setKerning(true);
    return font;
}

} // namespace

ReportFontFiles ReportFontFiles::platformDefault()
{
#ifdef Q_OS_WIN
    return {{QStringLiteral("C:\\Windows\\Fonts\\tahoma.ttf"),
             QStringLiteral("C:\\Windows\\Fonts\\arial.ttf")},
            {QStringLiteral("C:\\Windows\\Fonts\\tahomabd.ttf"),
             QStringLiteral("C:\\Windows\\Fonts\\arialbd.ttf")}};
#else
    const QString core = QStringLiteral("/usr/share/fonts/truetype/msttcorefonts/");
    const QString noto = QStringLiteral("/usr/share/fonts/truetype/noto/");
    return {{core + "tahoma.ttf", core + "arial.ttf", noto + "NotoSansArabic-Regular.ttf"},
            {core + "tahomabd.ttf", core + "arialbd.ttf", noto + "NotoSansArabic-Bold.ttf"}};
#endif
}

QFont ReportFonts::regular(qreal points) const
{
    return faceAt(regularFamily, points, false);
}

QFont ReportFonts::bold(qreal points) const
{
    // Without a bold face the regular one is used as it is, not thickened.
    return faceAt(boldFamily, points, boldFound);
}

ReportFonts ReportFonts::load(const ReportFontFiles &files)
{
    ReportFonts fonts;
    // An empty or all-missing list leaves firstFont with no value, and the built-in family name
    // takes its place.
    fonts.regularFamily = firstFont(files.regular).value_or(kBuiltInFamily);
    const std::optional<QString> bold = firstFont(files.bold);
    fonts.boldFound = bold.has_value();
    fonts.boldFamily = bold.value_or(fonts.regularFamily);
    return fonts;
}

} // namespace zelvanor
