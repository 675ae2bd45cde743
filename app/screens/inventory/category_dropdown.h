#pragma once

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;

namespace zelvanor {

// "التصنيف" above a drop-down of the fixed product categories, "اختر تصنيف" while nothing is
// chosen, and the form's message under it.
class CategoryDropdown : public QWidget
{
    Q_OBJECT
public:
    explicit CategoryDropdown(const std::optional<QString> &chosen, QWidget *parent = nullptr);

    std::optional<QString> chosen() const;
    void setErrorText(const QString &message);
    QComboBox *comboBox() const { return m_combo; }

signals:
    void chosenChanged();

private:
    QComboBox *m_combo;
    QLabel *m_error;
};

} // namespace zelvanor
