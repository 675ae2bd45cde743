#pragma once

#include "app/widgets/surface_card.h"

#include <QIcon>

class QLabel;
class QVBoxLayout;

namespace zelvanor {

// The surface card with 20 px of padding and a title line (an optional violet icon, the title in
// bold, an optional note at the end) above the content added to body().
class TitledCard : public SurfaceCard
{
    Q_OBJECT
public:
    TitledCard(const QIcon &icon, const QString &title, const QString &note = {},
               QWidget *parent = nullptr);

    QVBoxLayout *body() const { return m_body; }
    QString title() const;

    static constexpr int kPadding = 20;

private:
    QLabel *m_title;
    QVBoxLayout *m_body;
};

} // namespace zelvanor
