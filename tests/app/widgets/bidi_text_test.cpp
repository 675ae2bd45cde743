#include "app/widgets/bidi_text.h"
#include "tests/support/visual_order.h"

#include <QFont>

#include <gtest/gtest.h>

using namespace zelvanor;
using zelvanor::testing::drawnLeftToRight;
using zelvanor::testing::drawnX;

// Every kind of run the screens place between Arabic words keeps its written order, and the
// Arabic on either side stays where a right-to-left reader expects it.
TEST(LeftToRightRun, EveryKindOfRunKeepsItsOrderBetweenArabicWords)
{
    struct Case
    {
        QString before, run, after;
        QStringList pieces; // each must read left to right
    };
    const Case cases[] = {
        {"أخذ بتاريخ ", "2026-12-11 - 02:05 م", "", {"2026-12-11", "02:05"}},
        {"كهرباء وخدمات . ", "2026-03-07", "", {"2026-03-07"}},
        {"شغّل بجهاز الإدارة الأمر ",
         "zelvanor-admin reset-password --phone \"0771 234\"",
         "، وحط رمز جديد وعطيه للزبون.",
         {"zelvanor-admin reset-password --phone \"0771 234\""}},
        {"راجع الملف: ", "/tmp/zv-1/password-key.bin", "", {"/tmp/zv-1/password-key.bin"}},
        {"راجع الملف: ", "C:\\Users\\Ali 2\\zelvanor\\key.bin", "", {"C:\\Users\\Ali 2"}},
    };
    QFont font;
    font.setPixelSize(13);
    for (const Case &c : cases) {
        const QString text = c.before + leftToRightRun(c.run) + c.after;
        for (const QString &piece : c.pieces)
            EXPECT_TRUE(drawnLeftToRight(text, piece, font)) << text.toStdString();
        // The words before it start the line on the right; the words after it end it on the left.
        const qsizetype runStart = text.indexOf(c.run);
        EXPECT_GT(drawnX(text, 0, font), drawnX(text, int(runStart), font)) << text.toStdString();
        if (!c.after.isEmpty()) {
            EXPECT_LT(drawnX(text, int(text.size() - 1), font),
                      drawnX(text, int(runStart + c.run.size() - 1), font))
                << text.toStdString();
        }
    }
}

// The half of the day is read after the clock: in right-to-left text, on its left.
TEST(LeftToRightRun, TheHalfOfTheDayFollowsTheClock)
{
    const QString text = QStringLiteral("أخذ بتاريخ ") + leftToRightRun("2026-12-11 - 02:05 م");
    EXPECT_LT(drawnX(text, int(text.indexOf(QStringLiteral("م"))), QFont()),
              drawnX(text, int(text.indexOf(QStringLiteral("02:05"))), QFont()));
}
