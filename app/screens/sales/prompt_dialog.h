#pragma once

#include "app/widgets/modal_layer.h"

#include <QIcon>

class QPushButton;
class QVBoxLayout;

namespace zelvanor::sales {

// A short question over the window: an icon in a round tile, a centred title, a line of text
// and the answer buttons, on a card at most 380 px wide. Like every dialog it is a modal layer
// of the window: a click outside the card or Escape closes it. Deletes itself once closed.
class PromptDialog : public ModalLayer
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 380;

    PromptDialog(QWidget *context, const QIcon &icon, const QColor &circle, const QString &title,
                 const QString &text);

    // Buttons one above the other at full width, or side by side in equal parts.
    void addButtons(const QList<QPushButton *> &buttons, bool sideBySide);
    QString title() const { return m_title; }

    // The look of the answers: filled violet, outlined, or a plain text button.
    static QPushButton *filledButton(const QString &text, const QIcon &icon = {});
    static QPushButton *outlinedButton(const QString &text, const QColor &textColour);
    static QPushButton *textButton(const QString &text, const QColor &textColour);

    void setVisible(bool visible) override;

protected:
    void relayout() override;

private:
    QString m_title;
    QVBoxLayout *m_column;
};

} // namespace zelvanor::sales
