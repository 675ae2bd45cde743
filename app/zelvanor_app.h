#pragma once

#include <QWidget>

class QApplication;

namespace zelvanor {

namespace backend {
struct BackendOptions;
}

// The root: the theme over the authentication gate, Arabic, right to left.
class ZelvanorApp : public QWidget
{
    Q_OBJECT
public:
    explicit ZelvanorApp(QWidget *parent = nullptr);

    // The UI binding: Arabic locale, right to left, the theme's style, palette and font.
    static void initializeUi(QApplication &application);
    // The compiled-in backend options; ZELVANOR_DATA_DIR moves the embedded data folder.
    static backend::BackendOptions compiledOptions();
};

} // namespace zelvanor
