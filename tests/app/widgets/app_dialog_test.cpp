/*
 * Checks the dialog widgets by opening them over a real window. AppDialogFrame must cover the
 * window, draw only a rounded card, and close on an outside click, on Escape and on closeDialog.
 * It must also keep the keyboard focus inside and limit its height. AppDialogActions runs its
 * primary action and ignores clicks while busy. AppDialogField shows validator messages, and
 * AppLoading centres its spinner. OpenDialog builds the standard dialog most of these tests use.
 */
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/circular_progress.h"

#include <QApplication>
#include <QImage>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// Builds a shown 900×700 window and opens over it a dialog with one required field and Save and
// Cancel buttons. saved counts how many times the save action ran.
struct OpenDialog
{
    QWidget window;
    // A QPointer becomes null when the frame is deleted, which the close-by-click test waits for.
    QPointer<AppDialogFrame> frame;
    AppDialogField *field = nullptr;
    AppDialogActions *actions = nullptr;
    int saved = 0;

    OpenDialog()
    {
        window.resize(900, 700);
        window.show();
        auto *body = new QWidget;
        auto *form = new QVBoxLayout(body);
        form->setContentsMargins(0, 0, 0, 0);
        field = new AppDialogField(QStringLiteral("الاسم"), requiredFieldValidator);
        form->addWidget(field);
        actions = new AppDialogActions(QStringLiteral("حفظ"), [this] { ++saved; });
        form->addWidget(actions);
        // The body, with the field and buttons laid out in it, is given to the frame, which is
        // opened over the window.
        frame = new AppDialogFrame(&window, QIcon(), QStringLiteral("زبون جديد"), body);
        frame->open();
        // Events are processed so the frame is laid out and has the keyboard focus before the test
        // reads it.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(AppDialogFrame, CoversTheWindowWithACardOfAtMost420)
{
    OpenDialog d;
    ASSERT_TRUE(d.frame->isVisible());
    EXPECT_EQ(d.frame->geometry(), d.window.rect());
    const QRect card = d.frame->cardGeometry();
    // The 900 px window is wider than the card, so the card is capped at 420.
    EXPECT_EQ(card.width(), 420);
    EXPECT_LE(card.height(), AppDialogFrame::kMaxHeight);
    EXPECT_EQ(card.center(), d.frame->rect().center());
    // While the frame is open, it is the top dialog of its window.
    EXPECT_EQ(topDialogOf(&d.window), d.frame.data());
    // The first field takes the keyboard.
    EXPECT_TRUE(d.field->lineEdit()->hasFocus());
}

// The card is all that is drawn over the dimmed window: its rounded corners show the dim
// around them, and nothing square fills it edge to edge (the lines of its border stood out
// above and below such a fill).
TEST(AppDialogFrame, OnlyTheRoundedCardIsDrawnOverTheDimmedWindow)
{
    OpenDialog d;
    const QImage shot = d.window.grab().toImage();
    const QRect card = d.frame->cardGeometry();
    // The dim colour is sampled 8 px outside the card's top-left corner.
    const QColor dimmed = shot.pixelColor(card.topLeft() - QPoint(8, 8));
    // Points 2 px inside each corner lie outside the rounded edge, so they must still show the dim
    // colour. name() compares #rrggbb only.
    for (const QPoint corner :
         {card.topLeft() + QPoint(2, 2), card.topRight() + QPoint(-2, 2),
          card.bottomLeft() + QPoint(2, -2), card.bottomRight() + QPoint(-2, -2)})
        EXPECT_EQ(shot.pixelColor(corner).name(), dimmed.name()) << corner.x() << "," << corner.y();
    const QColor surface = AppTheme::of(d.frame.data()).surface;
    // Points 4 px inside the top, left and bottom edges must show the card's surface colour.
    for (const QPoint inside :
         {QPoint(card.center().x(), card.top() + 4), QPoint(card.left() + 4, card.center().y()),
          QPoint(card.center().x(), card.bottom() - 4)})
        EXPECT_EQ(shot.pixelColor(inside).name(), surface.name())
            << inside.x() << "," << inside.y();
}

TEST(AppDialogFrame, AClickOutsideTheCardClosesItAndOneInsideDoesNot)
{
    OpenDialog d;
    const QRect card = d.frame->cardGeometry();
    // A click in the centre of the card must not close it.
    QTest::mouseClick(d.frame, Qt::LeftButton, {}, card.center());
    EXPECT_TRUE(d.frame && d.frame->isVisible());
    QSignalSpy rejected(d.frame.data(), &QDialog::rejected);
    // A click 10 px to the left of the card rejects the dialog once.
    QTest::mouseClick(d.frame, Qt::LeftButton, {}, QPoint(card.left() - 10, card.top()));
    EXPECT_EQ(rejected.size(), 1);
    // The frame is deleted later, so the test waits up to 2 s for the pointer to become null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.frame.isNull(); }, 2000));
    EXPECT_EQ(topDialogOf(&d.window), nullptr);
}

TEST(AppDialogFrame, CloseDialogClosesFromInsideAndFromTheScreen)
{
    for (const bool fromScreen : {false, true}) {
        OpenDialog d;
        auto *screen = new QLabel(&d.window);
        QSignalSpy finished(d.frame.data(), &QDialog::finished);
        // closeDialog is given either a widget inside the dialog or a sibling widget in the
        // window. Both must close the dialog as Rejected.
        closeDialog(fromScreen ? static_cast<QWidget *>(screen) : d.field);
        ASSERT_EQ(finished.size(), 1) << fromScreen;
        EXPECT_EQ(finished.first().first().toInt(), int(QDialog::Rejected));
        EXPECT_FALSE(d.frame->isVisible());
    }
}

TEST(AppDialogFrame, ContentTallerThanTheCardScrolls)
{
    QWidget window;
    window.resize(900, 900);
    window.show();
    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    for (int i = 0; i < 20; ++i)
        form->addWidget(new AppDialogField(QStringLiteral("حقل %1").arg(i)));
    auto *frame = new AppDialogFrame(&window, QIcon(), QStringLiteral("طويل"), body);
    frame->open();
    // Twenty fields are taller than the maximum, so the card stops at exactly kMaxHeight and the
    // content scrolls.
    EXPECT_EQ(frame->cardGeometry().height(), AppDialogFrame::kMaxHeight);
    frame->reject();
}

TEST(AppDialogActions, RunsItsActionsAndTheCancelButtonClosesTheDialog)
{
    OpenDialog d;
    QTest::mouseClick(d.actions->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(d.saved, 1);
    // Right to left: the primary button on the right.
    EXPECT_GT(d.actions->primaryButton()->x(), d.actions->cancelButton()->x());
    EXPECT_EQ(d.actions->primaryButton()->width(), d.actions->cancelButton()->width());
    EXPECT_EQ(d.actions->cancelButton()->text(), QStringLiteral("إلغاء"));
    QTest::mouseClick(d.actions->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(d.frame->isVisible());
}

TEST(AppDialogActions, WhileBusyNeitherButtonReacts)
{
    OpenDialog d;
    // While busy, both buttons are disabled and the primary button shows a spinner instead of its
    // label.
    d.actions->setBusy(true);
    EXPECT_FALSE(d.actions->primaryButton()->isEnabled());
    EXPECT_FALSE(d.actions->cancelButton()->isEnabled());
    EXPECT_TRUE(d.actions->primaryButton()->text().isEmpty())
        << "the spinner takes the label's place";
    QTest::mouseClick(d.actions->primaryButton(), Qt::LeftButton);
    QTest::mouseClick(d.actions->cancelButton(), Qt::LeftButton);
    // click() does nothing on a disabled button, just like a mouse click.
    d.actions->primaryButton()->click();
    d.actions->cancelButton()->click();
    EXPECT_EQ(d.saved, 0);
    EXPECT_TRUE(d.frame->isVisible());

    d.actions->setBusy(false);
    // Leaving the busy state puts the original label back.
    EXPECT_EQ(d.actions->primaryButton()->text(), QStringLiteral("حفظ"));
    QTest::mouseClick(d.actions->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(d.saved, 1);
}

TEST(AppDialogField, ShowsTheValidatorsMessageUnderTheField)
{
    AppDialogField field(QStringLiteral("كلمة المرور"), minSixCharsValidator, {.obscure = true});
    // The obscure option hides what is typed, as in a password field.
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Password);
    field.show();
    EXPECT_FALSE(field.validate());
    EXPECT_EQ(field.errorText(), QStringLiteral("6 أحرف على الأقل"));
    // Typed one key at a time, Arabic included.
    for (const QChar ch : QStringLiteral("سر1234"))
        QTest::sendKeyEvent(QTest::Click, field.lineEdit(), Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
    EXPECT_EQ(field.text(), QStringLiteral("سر1234"));
    EXPECT_TRUE(field.validate());
    EXPECT_TRUE(field.errorText().isEmpty());

    AppDialogField numeric(QStringLiteral("السعر"), decimalFieldValidator, {.numeric = true});
    EXPECT_TRUE(numeric.lineEdit()->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
    // The decimal validator rejects "1,5" because of its comma.
    numeric.setText(QStringLiteral("1,5"));
    AppDialogField name(QStringLiteral("الاسم"), requiredFieldValidator);
    name.setText(QStringLiteral("أحمد"));
    // validateFields checks every field it is given, so each one gets its own message. The result
    // is false if any field fails.
    EXPECT_FALSE(validateFields({&numeric, &name}));
    EXPECT_EQ(numeric.errorText(), QStringLiteral("رقم غير صحيح"));
    EXPECT_TRUE(name.errorText().isEmpty());
}

TEST(AppDialogFrame, EscapeClosesItAndTheKeyboardStaysInside)
{
    OpenDialog d;
    auto *underneath = new QLineEdit(&d.window);
    underneath->show();
    d.frame->raise();
    underneath->setFocus();
    // The line edit under the dialog takes the focus, and the frame must take it back within 2 s.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return d.frame->isAncestorOf(QApplication::focusWidget()); }, 2000))
        << "the focus goes back into the open dialog";

    QSignalSpy rejected(d.frame.data(), &QDialog::rejected);
    // Escape pressed in the field rejects the dialog once and hides it.
    QTest::keyClick(d.field->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(rejected.size(), 1);
    EXPECT_FALSE(d.frame->isVisible());
}

TEST(AppLoading, CentresItsSpinnerInTheSpaceItIsGiven)
{
    AppLoading loading;
    loading.resize(400, 300);
    loading.show();
    auto *spinner = loading.findChild<CircularProgress *>();
    ASSERT_NE(spinner, nullptr);
    // The spinner's centre must be the centre of the 400×300 space the widget is given.
    EXPECT_EQ(spinner->geometry().center(), loading.rect().center());
}
