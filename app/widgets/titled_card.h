#pragma once

#include "app/widgets/surface_card.h"

#include <QIcon>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace zelvanor {

// The surface card with 20 px of padding and a title line (an optional violet icon, the title in
// bold, an optional note at the end) above the content added to body(). Each screen keeps its
// cards in one look: corners, title size and the gaps between the parts.
class TitledCard : public SurfaceCard
{
    Q_OBJECT
public:
    struct Look
    {
        qreal cornerRadius = 16;
        qreal titlePx = 15;
        int titleGap = 16;   // between the title line and the body
        int bodySpacing = 0; // between the body's parts
    };

    TitledCard(const QIcon &icon, const QString &title, const QString &note = {},
               QWidget *parent = nullptr);
    TitledCard(const QIcon &icon, const QString &title, const QString &note, const Look &look,
               QWidget *parent = nullptr);

    QVBoxLayout *body() const { return m_body; }
    QString title() const;
    // Puts a part at the end of the title line (a toggle, a count).
    void addToTitleLine(QWidget *part);

    static constexpr int kPadding = 20;

private:
    QLabel *m_title;
    QHBoxLayout *m_head;
    QVBoxLayout *m_body;
};

} // namespace zelvanor
