#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace zelvanor {

class CountUpAnimation;
class HoverPop;
class TapScale;

struct KpiCardOptions
{
    QString title;
    double value = 0;
    QString suffix;
    bool rawNumber = false; // plain digits, no grouping, no suffix
    QIcon icon;
    QColor iconColor;
    QColor tint; // the icon tile's fill
    std::optional<double> changePct;
    std::optional<QString> hint;
    std::optional<QColor> hintColor; // muted grey when not given
    bool locked = false;
    QString lockedLabel = QStringLiteral("خاص بالمدير");
    int delayMs = 0;
    std::function<void()> onTap;
};

// A dashboard figure card: icon tile and change badge on top, the title, the number counting
// up, an optional hint. With onTap (and not locked) a click runs it and the card shrinks a
// little while pressed. A locked card is drawn under a blurred, darkened veil with a padlock
// and "خاص بالمدير", and ignores the pointer.
//
//   KpiCardOptions o;
//   o.title = QStringLiteral("مبيعات اليوم");
//   o.value = todaySales; o.suffix = currencySuffix();
//   o.icon = icon; o.iconColor = p.accent; o.tint = p.accentSoft;
//   o.changePct = change; o.onTap = [this] { onNavigate(...); };
//   auto *card = new KpiCard(o);
class KpiCard : public QWidget
{
    Q_OBJECT
public:
    explicit KpiCard(KpiCardOptions options, QWidget *parent = nullptr);

    // Later figures show at once once the count has ended.
    void setValue(double value);
    void setChangePct(std::optional<double> pct);
    void setHint(std::optional<QString> hint, std::optional<QColor> color = std::nullopt);
    // For a card whose accent follows its figure (a debt that turns into a surplus).
    void setIconColors(const QColor &iconColor, const QColor &tint);

    const KpiCardOptions &options() const { return m_options; }
    QString numberText() const;
    bool countFinished() const;
    HoverPop *hoverPop() const { return m_hover; }
    TapScale *tapScale() const { return m_tap; }

    static QString numberTextFor(qint64 n, bool rawNumber, const QString &suffix);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintFace(QPainter &painter) const;
    void paintVeil(QPainter &painter);
    void paintRipple(QPainter &painter) const;
    bool tappable() const;

    KpiCardOptions m_options;
    CountUpAnimation *m_count;
    HoverPop *m_hover;
    TapScale *m_tap;
    bool m_pressedInside = false;
    QVariantAnimation *m_ripple;
    QPointF m_rippleCentre;
    QImage m_veilCache;
    QString m_veilKey;
};

} // namespace zelvanor
