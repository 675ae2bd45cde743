#pragma once

#include <QComboBox>

namespace zelvanor {

// A dialog's drop-down drawn like its text fields: 14 px text, 44 px high, the raised surface
// with a faint border and corners of 12 px. Its text (or placeholder, muted) starts at the
// reading start: a styled combo box would put Arabic text at the far end in right to left.
class DialogComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DialogComboBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zelvanor
