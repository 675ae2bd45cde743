#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace zelvanor {
class CircularProgress;
}

namespace zelvanor::reports {

// The page's title, its line of explanation and the outlined "تصدير PDF" button, whose icon
// turns into a small spinner, and the button off, while an export runs.
class ReportsHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ReportsHeader(std::function<void()> onExport, QWidget *parent = nullptr);

    void setExporting(bool exporting);
    QPushButton *exportButton() const { return m_export; }
    CircularProgress *spinner() const { return m_spinner; }

private:
    QPushButton *m_export;
    CircularProgress *m_spinner;
};

} // namespace zelvanor::reports
