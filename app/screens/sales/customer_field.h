#pragma once

#include <QLineEdit>

namespace zelvanor::sales {

// One field of the customer card: an icon, the hint, the text aligned right and a red border
// while the field is marked missing.
class CustomerField : public QLineEdit
{
    Q_OBJECT
public:
    CustomerField(const QIcon &icon, const QString &hint, bool numeric = false,
                  QWidget *parent = nullptr);

    void setError(bool error);
    bool hasError() const { return m_error; }
    // Shows the state's text without moving the cursor when it is already shown.
    void showText(const QString &text);

private:
    void restyle();

    bool m_error = false;
};

} // namespace zelvanor::sales
