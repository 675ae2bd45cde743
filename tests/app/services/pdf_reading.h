#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace zelvanor::testing {

// Runs one of poppler's tools on a file; its standard output as text.
inline QString popplerOutput(const QString &tool, QStringList arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdftotext writes Arabic as presentation forms inside direction marks: brought back to plain
// letters without the marks, so that it compares with the texts the report was given.
inline QString plainText(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}"
                                                         "\\x{2066}-\\x{2069}]"));
    return text.remove(marks);
}

// The text of the pages first..last (1-based; 0 = to the end).
inline QString pdfText(const QString &pdf, int first = 1, int last = 0)
{
    QStringList args{QStringLiteral("-f"), QString::number(first)};
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << pdf << QStringLiteral("-");
    return plainText(popplerOutput(QStringLiteral("pdftotext"), args));
}

inline int pdfPages(const QString &pdf)
{
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The embedded fonts' names ("ABCDEF+NotoSansArabic-Bold" without the subset prefix).
inline QStringList embeddedFonts(const QString &pdf)
{
    QStringList names;
    const QStringList lines = popplerOutput(QStringLiteral("pdffonts"), {pdf}).split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].split(' ', Qt::SkipEmptyParts);
        if (columns.size() < 5 || !lines[i].contains(QStringLiteral(" yes ")))
            continue;
        QString name = columns.first();
        names << name.mid(name.indexOf('+') + 1);
    }
    return names;
}

// Each word of page 1 with the left edge of its box, in the order pdftotext found them.
struct PdfWord
{
    QString text;
    QString reversed; // an Arabic word may come in the order its glyphs stand on the page
    double xMin;
    double yMin;

    bool is(const QString &word) const { return text == word || reversed == word; }
};
inline QList<PdfWord> pdfWords(const QString &pdf)
{
    const QString html =
        popplerOutput(QStringLiteral("pdftotext"),
                      {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                       QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    QList<PdfWord> words;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        const QString raw = m.captured(3);
        QString backwards(raw.size(), Qt::Uninitialized);
        std::reverse_copy(raw.cbegin(), raw.cend(), backwards.begin());
        words.append({plainText(raw), plainText(backwards), m.captured(1).toDouble(),
                      m.captured(2).toDouble()});
    }
    return words;
}

} // namespace zelvanor::testing
