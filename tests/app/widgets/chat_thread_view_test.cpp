/*
 * Widget tests of ChatThreadView over the fixture's refusable backend. Each test stores messages
 * directly or through ChatService, shows a view, and then polls the model, the stored documents or
 * the view's state. They cover read flags per side, the empty line, sending and failed sends, how
 * bubbles are drawn, returning to the end, staged loading of long threads, recovery from
 * unreadable data, and measuring only the rows near the view.
 */
#include "app/theme/app_palette.h"
#include "app/widgets/chat_bubble_delegate.h"
#include "app/widgets/chat_list_view.h"
#include "app/widgets/chat_thread_model.h"
#include "tests/app/widgets/chat_thread_fixture.h"

#include <QImage>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QToolButton>

using namespace zelvanor;
using namespace zelvanor::testing;

namespace {

class ChatThreadViewTest : public ChatThreadTest
{
protected:
    // Waits until the window is exposed so painting and scroll ranges are real.
    std::unique_ptr<ChatThreadView> show(bool asAdmin, const QString &senderName = "سارة")
    {
        auto view = std::make_unique<ChatThreadView>(kStore, asAdmin, senderName);
        view->resize(460, 520);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }
    static bool waitForRows(ChatThreadView &view, int rows)
    {
        return QTest::qWaitFor([&] { return view.messageList()->model()->rowCount() == rows; },
                               5000);
    }
    QList<ChatMessage> stored()
    {
        QList<ChatMessage> messages;
        for (const auto &doc : all(kThread))
            messages.append(ChatMessage::fromDoc(doc));
        return messages;
    }
    bool waitForStored(qsizetype count)
    {
        return QTest::qWaitFor([&] { return all(kThread).size() == count; }, 5000);
    }
    // The flags of one stored message.
    std::pair<bool, bool> flags(const QString &id)
    {
        // first is readByAdmin, second is readByStore.
        const docdb::DocumentSnapshot doc = get(kThread + "/" + id);
        return {doc.data["readByAdmin"].booleanValue(), doc.data["readByStore"].booleanValue()};
    }
};

// The parameter is asAdmin: true runs as the administrator, false as the shop.
class ChatThreadViewSideTest : public ChatThreadViewTest, public ::testing::WithParamInterface<bool>
{
};

} // namespace

TEST_P(ChatThreadViewSideTest, MarksOnlyTheOtherSidesMessagesReadOnceWhenCreated)
{
    const bool asAdmin = GetParam();
    putMessage("a1", true, "من الإدارة");
    putMessage("s1", false, "من المحل", "محمد", false, false, 1);
    auto view = show(asAdmin);
    // The other side's message gets this side's flag; this side's own message is left alone.
    const QString other = asAdmin ? "s1" : "a1";
    const QString own = asAdmin ? "a1" : "s1";
    auto readHere = [&](const QString &id) { return asAdmin ? flags(id).first : flags(id).second; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return readHere(other); }, 5000));
    EXPECT_FALSE(readHere(own));
    EXPECT_EQ(flags(other), asAdmin ? std::pair(true, false) : std::pair(false, true));

    // A message arriving while the view lives is shown but stays unread for this side.
    putMessage("late", !asAdmin, "جديدة", {}, false, false, 2);
    ASSERT_TRUE(waitForRows(*view, 3));
    // Gives any wrong mark-as-read write time to land before the check.
    QTest::qWait(200);
    EXPECT_FALSE(readHere("late"));
    // The next view of this side marks it.
    auto again = show(asAdmin);
    EXPECT_TRUE(QTest::qWaitFor([&] { return readHere("late"); }, 5000));
}

// Names the two instances after the side they run as.
INSTANTIATE_TEST_SUITE_P(BothSides, ChatThreadViewSideTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "admin" : "shop"; });

TEST_F(ChatThreadViewTest, AnEmptyThreadShowsItsLineAndTheFirstMessageReplacesIt)
{
    auto view = show(false, "سارة");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->shownArea() == view->emptyLine(); }, 5000));
    EXPECT_EQ(view->emptyLine()->text(), "ماكو رسائل بعد — اكتب أول رسالة بالأسفل");
    EXPECT_TRUE(view->field()->isVisible());

    view->field()->setFocus();
    type(view->field(), "  مرحبا  ");
    pressEnter(view->field());
    // The field clears on Enter, before the backend write has finished.
    EXPECT_TRUE(view->field()->text().isEmpty()); // at once, before the write completes
    EXPECT_TRUE(view->state().isSending());
    ASSERT_TRUE(waitForRows(*view, 1));
    EXPECT_EQ(view->shownArea(), view->messageList());
    const QList<ChatMessage> messages = stored();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "مرحبا");
    EXPECT_FALSE(messages[0].fromAdmin);
    // The sender name is the one given to the view, and the text is stored trimmed.
    EXPECT_EQ(messages[0].senderName, "سارة");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->state().isSending(); }, 5000));
}

TEST_F(ChatThreadViewTest, BlankTextStaysInTheFieldAndASecondEnterWhileSendingKeepsItsText)
{
    auto view = show(true, "المدير");
    view->field()->setFocus();
    type(view->field(), "   ");
    pressEnter(view->field());
    EXPECT_EQ(view->field()->text(), "   ");
    EXPECT_FALSE(view->state().isSending());

    view->field()->clear();
    type(view->field(), "أولى");
    pressEnter(view->field());
    type(view->field(), "ثانية");
    // A second Enter while the first write runs neither sends nor clears the field.
    pressEnter(view->field()); // while the first is being written
    EXPECT_EQ(view->field()->text(), "ثانية");
    QTest::mouseClick(view->sendButton(), Qt::LeftButton); // the button does nothing either
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->state().isSending(); }, 5000));
    // Leaves time for any wrongly started second write to show up in the store.
    QTest::qWait(100);
    const QList<ChatMessage> messages = stored();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "أولى");
    EXPECT_TRUE(messages[0].fromAdmin);
    EXPECT_EQ(view->field()->text(), "ثانية");
}

TEST_F(ChatThreadViewTest, AFailedSendPutsTheTextBackWithAMessageUnderTheField)
{
    auto view = show(false);
    refuseThreadWrites(true);
    view->field()->setFocus();
    type(view->field(), "طلب بضاعة");
    pressEnter(view->field());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->state().isSending(); }, 5000));
    EXPECT_EQ(view->field()->text(), "طلب بضاعة");
    EXPECT_TRUE(view->sendErrorLine()->isVisible());
    // The reason in brackets is the backend's refusal, added after the fixed prefix.
    EXPECT_EQ(view->sendErrorLine()->text(),
              "ما انرسلت الرسالة، حاول مرة ثانية (الخادم رفض الطلب، هذا الحساب ما عنده صلاحية)");
    EXPECT_TRUE(all(kThread).isEmpty());

    refuseThreadWrites(false);
    // The restored text is sent again once writes are allowed.
    QTest::mouseClick(view->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForStored(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->state().isSending(); }, 5000));
    EXPECT_FALSE(view->sendErrorLine()->isVisible());
    EXPECT_TRUE(view->field()->text().isEmpty());
}

TEST_F(ChatThreadViewTest, BubblesNameTheirSenderAndStandOnTheirSidesLine)
{
    putMessage("m1", true, "أهلاً", "علي");
    putMessage("m2", false, "شكراً", "", false, false, 1);
    putMessage("m3", false, "تمام", "محمد", false, false, 2);
    auto view = show(true, "علي");
    ASSERT_TRUE(waitForRows(*view, 3));
    const QAbstractItemModel *model = view->messageList()->model();
    auto line = [&](int row) { return model->index(row, 0).data(ChatThreadModel::senderLineRole); };
    // The stored name "علي" is ignored for the admin message. The nameless shop message gets the
    // owner line, and a named one shows its name.
    EXPECT_EQ(line(0).toString(), "مطور البرنامج");
    EXPECT_EQ(line(1).toString(), "صاحب المحل");
    EXPECT_EQ(line(2).toString(), "محمد");

    // As drawn: the administrator's own bubble is violet on the left, the shop's on the right.
    QTest::qWait(100);
    QListView *list = view->messageList();
    const QImage picture = list->viewport()->grab().toImage();
    const AppPalette p = AppPalette::dark();
    auto colourAt = [&](int row, bool left) {
        const QRect rect = list->visualRect(model->index(row, 0));
        // Samples 6 px inside the list padding, on the chosen side, a little above the row's
        // middle. Coordinates are scaled by devicePixelRatio because the grab is in device pixels.
        const int x = left ? rect.left() + ChatBubbleDelegate::kListPadding + 6
                           : rect.right() - ChatBubbleDelegate::kListPadding - 6;
        return picture.pixelColor(x * picture.devicePixelRatio(),
                                  (rect.top() + rect.height() / 2 - 4) *
                                      picture.devicePixelRatio());
    };
    // The view runs as admin, so its own bubble is accent-coloured on the left; the shop bubble is
    // surfaceHigh on the right.
    EXPECT_EQ(colourAt(0, true), p.accent);
    EXPECT_NE(colourAt(0, false), p.accent);
    EXPECT_EQ(colourAt(1, false), p.surfaceHigh);
    EXPECT_NE(colourAt(1, true), p.surfaceHigh);
}

TEST_F(ChatThreadViewTest, AMessageArrivingWhileScrolledUpBringsTheListBackToItsEnd)
{
    // Ids are zero-padded so they sort in order. Sides alternate, and both read flags are set so
    // the view writes no marks.
    for (int i = 0; i < 60; ++i)
        putMessage(QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0')), i % 2, "رسالة", {}, true,
                   true, i);
    auto view = show(false);
    ASSERT_TRUE(waitForRows(*view, 60));
    QScrollBar *bar = view->messageList()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 5000));
    // Scrolls to the top before another party's message comes in.
    bar->setValue(0);
    run(ChatService(kStore).sendMessage(true, "المدير", "رد جديد"));
    ASSERT_TRUE(waitForRows(*view, 61));
    QListView *list = view->messageList();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QRect last = list->visualRect(list->model()->index(60, 0));
            return bar->value() == bar->maximum() && last.bottom() <= list->viewport()->height();
        },
        5000));
}

// A long thread shows its end first, read without the rest, then the whole of it, at its end
// both times.
TEST_F(ChatThreadViewTest, ALongThreadShowsItsEndBeforeTheWholeOfItIsIn)
{
    constexpr int kCount = 400;
    docdb::WriteBatch batch = db().batch();
    for (int i = 0; i < kCount; ++i)
        batch.set(db().document(kThread + QStringLiteral("/m%1").arg(i, 4, 10, QLatin1Char('0'))),
                  {{"text", QStringLiteral("رسالة %1").arg(i)},
                   {"fromAdmin", i % 3 == 0},
                   {"senderName", QString()},
                   {"readByAdmin", true},
                   {"readByStore", true},
                   {"createdAt", docdb::Timestamp{1700000000 + i, 0}}});
    run(batch.commit());
    // The view is not shown yet, so the signal hooks are in place before any loading starts.
    auto view = std::make_unique<ChatThreadView>(kStore, false, QStringLiteral("سارة"));
    view->resize(460, 520);
    QAbstractItemModel *model = view->messageList()->model();
    QList<std::pair<int, QString>> lists; // rows and the last one's text, at every change
    auto note = [&] {
        const int rows = model->rowCount();
        lists.append({rows, rows ? model->index(rows - 1, 0).data().toString() : QString()});
    };
    QObject::connect(model, &QAbstractItemModel::modelReset, note);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, note);
    view->show();
    ASSERT_TRUE(waitForRows(*view, kCount));
    ASSERT_GE(lists.size(), 2);
    // The first list is partial, yet it already ends with the newest message, m0399.
    EXPECT_LT(lists.first().first, kCount);
    EXPECT_GT(lists.first().first, 0);
    EXPECT_EQ(lists.first().second, QStringLiteral("رسالة 399"));
    // The final list has every row and still ends with the newest.
    EXPECT_EQ(lists.last(), std::make_pair(kCount, QStringLiteral("رسالة 399")));
    QScrollBar *bar = view->messageList()->verticalScrollBar();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 5000));
}

TEST_F(ChatThreadViewTest, AThreadThatCannotBeReadShowsWhyAndRecoversByItself)
{
    // The text is stored as an integer, so the thread cannot be read and the stream reports an
    // error.
    put(kThread + "/bad", {{"text", qint64(5)}, {"fromAdmin", true}});
    auto view = show(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->shownArea() == view->errorLine(); }, 5000));
    EXPECT_TRUE(view->errorLine()->text().startsWith(
        "تعذر تحميل الرسائل — تأكد إن صلاحيات Firestore منشورة\n("));
    // Replacing the bad document with a readable one brings the list back with no user action.
    run(db().document(kThread + "/bad").set({{"text", "صارت مقروءة"}, {"fromAdmin", true}}));
    ASSERT_TRUE(waitForRows(*view, 1));
    EXPECT_EQ(view->shownArea(), view->messageList());
}

// Texts whose guessed heights are wrong in both directions: short, long Arabic, several
// paragraphs, Latin letters (taller lines).
TEST_F(ChatThreadViewTest, ALongThreadMeasuresOnlyTheRowsNearTheViewAndNoBubblesOverlap)
{
    const QStringList kinds{
        QStringLiteral("تمام %1"),
        QStringLiteral("رسالة %1 طويلة عن الطلبية والبضاعة الواصلة اليوم وعن الحساب القديم "
                       "اللي لازم ينسد قبل آخر الشهر حتى نرتب الدفاتر ونبدي من جديد"),
        QStringLiteral("سطر أول %1\nسطر ثاني\n\nسطر رابع"),
        QStringLiteral("Order %1 is ready, pick it up before 5 pm please"),
    };
    // Four text kinds in rotation make the guessed heights too small for some rows and too large
    // for others.
    constexpr int kCount = 800;
    docdb::WriteBatch batch = db().batch();
    for (int i = 0; i < kCount; ++i)
        batch.set(db().document(kThread + QStringLiteral("/m%1").arg(i, 4, 10, QLatin1Char('0'))),
                  {{"text", kinds[i % kinds.size()].arg(i)},
                   {"fromAdmin", i % 3 == 0},
                   {"senderName", QString()},
                   {"readByAdmin", true},
                   {"readByStore", true},
                   {"createdAt", docdb::Timestamp{1700000000 + i, 0}}});
    run(batch.commit());
    auto view = show(false);
    ChatListView *list = view->messageList();
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_TRUE(waitForRows(*view, kCount));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }, 5000));

    // Every row shown is as tall as its bubble, so bubbles neither overlap nor leave gaps, and
    // the newest one ends at the bottom of the view.
    const QAbstractItemModel *model = list->model();
    // Each visible row must be exactly its bubble's height plus kGapBelow and must start one pixel
    // below the previous row.
    auto expectShownRowsExact = [&](const char *where) {
        SCOPED_TRACE(where);
        const QModelIndex top = list->indexAt(QPoint(1, 0));
        const QModelIndex bottom = list->indexAt(QPoint(1, list->viewport()->height() - 1));
        ASSERT_TRUE(top.isValid());
        // An invalid bottom index means the rows end above the viewport's bottom, so checking runs
        // to the last row.
        const int last = bottom.isValid() ? bottom.row() : kCount - 1;
        for (int row = top.row(); row <= last; ++row) {
            const QModelIndex index = model->index(row, 0);
            const QSize bubble = list->bubbles()->bubbleSize(
                index.data().toString(), index.data(ChatThreadModel::senderLineRole).toString());
            EXPECT_EQ(list->visualRect(index).height(),
                      bubble.height() + ChatBubbleDelegate::kGapBelow)
                << row;
            if (row > top.row()) {
                EXPECT_EQ(list->visualRect(index).top(),
                          list->visualRect(model->index(row - 1, 0)).bottom() + 1);
            }
        }
    };
    expectShownRowsExact("at the end");
    const QRect newest = list->visualRect(model->index(kCount - 1, 0));
    EXPECT_EQ(newest.bottom(), list->viewport()->height() - 1);
    // Fewer than 120 measured out of 800 shows that only rows near the view were laid out exactly.
    EXPECT_LT(list->bubbles()->measuredCount(), 120);

    bar->setValue(bar->maximum() / 2);
    expectShownRowsExact("in the middle");
    bar->setValue(0);
    expectShownRowsExact("at the top");
    // After visiting the middle and the top, the measured count still stays well below the 800
    // rows.
    EXPECT_LT(list->bubbles()->measuredCount(), 300);
}
