/*
 * Renders real widgets with the dark theme applied to the whole application, then reads their
 * pixels to check the layout. For fields, it checks that text and placeholder start on the right.
 * For a right-to-left button, it checks that the icon sits to the right of its label and that the
 * pair is centred. The helper shot shows a widget and grabs it as an image; columnsWhere finds the
 * leftmost and rightmost columns that contain a matching pixel.
 */
#include "app/screens/sales/customer_field.h"
#include "app/theme/app_palette.h"
#include "app/theme/app_style.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zelvanor;

namespace {

// The leftmost and rightmost columns whose pixels match, or {-1, -1}; the outer `edge` pixels
// (a field's frame) are left out.
std::pair<int, int> columnsWhere(const QImage &image, const std::function<bool(QColor)> &match,
                                 int edge = 0)
{
    // first is set at the first column with a match, and last moves to every later column with a
    // match. Matches in columns 5 and 90 give {5, 90}.
    int first = -1;
    int last = -1;
    for (int x = edge; x < image.width() - edge; ++x) {
        for (int y = edge; y < image.height() - edge; ++y) {
            if (match(image.pixelColor(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                // One match is enough to mark a column, so the rest of the column is skipped.
                break;
            }
        }
    }
    return {first, last};
}

bool bright(QColor c)
{
    // Lightness runs from 0 to 255, so this keeps only pixels near white.
    return c.lightness() > 150;
}

QImage shot(QWidget *widget)
{
    // Events are processed after show so the widget is laid out and styled before it is grabbed.
    widget->show();
    QApplication::processEvents();
    return widget->grab().toImage();
}

class AppStyleTest : public ::testing::Test
{
protected:
    // The theme is applied to the whole application before each test, so every widget made here
    // uses it.
    void SetUp() override { AppTheme::applyTo(*qApp, AppPalette::dark()); }
};

} // namespace

// Arabic, digits and the placeholder all start at the right of every kind of field.
TEST_F(AppStyleTest, EveryTextFieldStartsItsTextAtTheRight)
{
    // Each builder returns the widget that owns the field and points *edit at the QLineEdit to
    // fill and grab. The last one is left-to-right but must still put its text on the right.
    const std::function<std::unique_ptr<QWidget>(QLineEdit **)> fields[] = {
        [](QLineEdit **edit) {
            auto field = std::make_unique<QLineEdit>(); // a field a screen builds plainly
            field->setLayoutDirection(Qt::RightToLeft);
            *edit = field.get();
            return field;
        },
        [](QLineEdit **edit) {
            auto field = std::make_unique<AppDialogField>(QStringLiteral("اسم المنتج"));
            *edit = field->lineEdit();
            return field;
        },
        [](QLineEdit **edit) {
            auto field =
                std::make_unique<sales::CustomerField>(QIcon(), QStringLiteral("اسم الزبون"));
            field->setLayoutDirection(Qt::RightToLeft);
            *edit = field.get();
            return field;
        },
        [](QLineEdit **edit) {
            auto field = std::make_unique<QLineEdit>(); // typed left to right, as user names are
            field->setLayoutDirection(Qt::LeftToRight);
            *edit = field.get();
            return field;
        },
    };
    // With empty text, the field draws the placeholder instead, so the placeholder is checked too.
    const QString texts[] = {QStringLiteral("علي"), QStringLiteral("0770"), QString()};
    int n = 0;
    for (const auto &make : fields) {
        for (const QString &text : texts) {
            SCOPED_TRACE(::testing::Message()
                         << "field " << n << " text '" << text.toStdString() << "'");
            QLineEdit *edit = nullptr;
            std::unique_ptr<QWidget> field = make(&edit);
            // At 320 px wide, the checks below require the first lit column to be past 160 and the
            // last past 276.
            field->resize(320, field->sizeHint().height());
            edit->setPlaceholderText(QStringLiteral("اكتب هنا"));
            edit->setText(text);
            // Only the line edit is grabbed, not the widget around it.
            const QImage image = shot(edit);
            if (qEnvironmentVariableIsSet("ZELVANOR_SHOTS_DIR"))
                image.save(qEnvironmentVariable("ZELVANOR_SHOTS_DIR") +
                           QStringLiteral("/field_%1_%2.png").arg(n).arg(text.size()));
            const auto [first, last] = columnsWhere(
                image, [](QColor c) { return c.lightness() > 110; }, 4);
            ASSERT_GE(first, 0) << "nothing drawn";
            EXPECT_GT(first, image.width() / 2) << "text starts on the left";
            EXPECT_GT(last, image.width() - 44) << "text stops short of the right edge";
        }
        ++n;
    }
}

TEST_F(AppStyleTest, AnIconAndItsLabelSitTogetherInTheMiddleIconFirst)
{
    QPixmap red(18, 18);
    red.fill(Qt::red);
    // The same layout must hold with and without a style sheet on the button.
    for (const bool sheet : {true, false}) {
        SCOPED_TRACE(sheet ? "styled" : "plain");
        QWidget row;
        row.setLayoutDirection(Qt::RightToLeft);
        // The button is a child of the right-to-left row, so it takes that direction.
        auto *button = new QPushButton(QIcon(red), QStringLiteral("تسجيل البيع"), &row);
        button->setIconSize(QSize(18, 18));
        if (sheet)
            button->setStyleSheet(QStringLiteral("QPushButton { background: #8B5CF6; color: white;"
                                                 " border: none; padding: 0 18px; }"));
        button->setGeometry(0, 0, 360, 46);
        // The image is cropped to the button's own rectangle, so its columns run from 0 to 359.
        const QImage image = shot(&row).copy(button->geometry());
        const auto icon = columnsWhere(
            image, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; });
        const auto label =
            columnsWhere(image, [](QColor c) { return bright(c) && c.saturation() < 60; });
        ASSERT_GE(icon.first, 0);
        ASSERT_GE(label.first, 0);
        EXPECT_LT(label.second, icon.first) << "the icon comes first, on the right";
        EXPECT_LE(icon.first - label.second, 14) << "icon and label apart";
        // The centre of the span from the label's left edge to the icon's right edge must be
        // within 4 px of 180.
        const int middle = (label.first + icon.second) / 2;
        EXPECT_NEAR(middle, image.width() / 2, 4) << "the pair is not centred";
    }
}
