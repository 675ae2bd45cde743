/*
 * Tests the small state objects behind the admin dialogs for creating a store, managing employees,
 * showing a stored code and confirming a store's deletion. Each test drives one state through
 * calls such as begin, succeed, fail, loaded and saved, then checks its busy flag, view, texts and
 * icons. Errors reach fail() as std::exception_ptr. The expected texts show how errors are turned
 * into messages: an AuthFailure's own text is shown unchanged, a DbError is chosen by its code and
 * not its message, and any other exception gets one generic message.
 */
#include "app/models/auth_failure.h"
#include "app/screens/admin/create_store_form_state.h"
#include "app/screens/admin/delete_confirm_state.h"
#include "app/screens/admin/employees_dialog_state.h"
#include "app/screens/admin/stored_code_row_state.h"
#include "plugins/document_db/error.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zelvanor;

namespace {

// Wraps any exception value in an exception_ptr, so that one case table can hold AuthFailure,
// DbError and std exceptions together in the form fail() accepts.
template<typename E> std::exception_ptr errorOf(E error)
{
    return std::make_exception_ptr(std::move(error));
}

// An AuthFailure's text is expected to be shown exactly, without the prefix the other errors get,
// so tests compare against this same value.
const QString kUsedPhone = QStringLiteral("هذا الرقم مستخدم من قبل بحساب ثاني");

} // namespace

TEST(CreateStoreFormState, SuccessKeepsTheNumberAndCodeExactlyAsTyped)
{
    CreateStoreFormState state;
    ASSERT_TRUE(state.begin());
    EXPECT_TRUE(state.isBusy());
    // begin() returns false while a creation is running, which is how the form refuses a second
    // submit.
    EXPECT_FALSE(state.begin()) << "a second creation while one runs";
    // The phone has leading and trailing spaces, a dash and an inner space on purpose; the check
    // below expects all of them kept, so the success view must not trim or normalize it.
    state.succeed({"محل", "علي", "a@b", " 0770-123 45 ", "ali", "abc123"});
    EXPECT_FALSE(state.isBusy());
    EXPECT_EQ(state.view(), CreateStoreFormState::View::success);
    EXPECT_EQ(state.createdPhone(), QStringLiteral(" 0770-123 45 "));
    EXPECT_EQ(state.createdCode(), QStringLiteral("abc123"));
    // After success, begin() keeps returning false, so starting another creation needs a new
    // state.
    EXPECT_FALSE(state.begin()) << "the success view is the end";
}

TEST(CreateStoreFormState, FailuresShowTheirTextAndAnotherAttemptClearsIt)
{
    // One case for each error path: AuthFailure text passes through, the DbError message "refused"
    // is ignored in favour of its code, and a plain runtime_error gets the generic text.
    const struct
    {
        std::exception_ptr error;
        QString expected;
    } cases[] = {
        {errorOf(AuthFailure(kUsedPhone)), kUsedPhone},
        {errorOf(docdb::DbError(docdb::ErrorCode::PermissionDenied, "refused")),
         QStringLiteral("صار خطأ: الخادم رفض الطلب، هذا الحساب ما عنده صلاحية")},
        {errorOf(std::runtime_error("disk full")),
         QStringLiteral("صار خطأ: خلل غير متوقع، حاول مرة ثانية")},
    };
    for (const auto &c : cases) {
        // A new state for each case keeps one case's error text from reaching the next.
        CreateStoreFormState state;
        ASSERT_TRUE(state.begin());
        state.fail(c.error);
        EXPECT_FALSE(state.isBusy());
        EXPECT_EQ(state.view(), CreateStoreFormState::View::form);
        EXPECT_EQ(state.errorText(), c.expected);
        // Starting another attempt must clear the earlier error.
        ASSERT_TRUE(state.begin());
        EXPECT_TRUE(state.errorText().isEmpty());
    }
}

TEST(EmployeesDialogState, FormHidesOnSuccessAndKeepsItsErrorOnFailure)
{
    EmployeesDialogState state;
    EXPECT_FALSE(state.hasEmployees());
    EXPECT_FALSE(state.isFormVisible());
    state.showForm();
    ASSERT_TRUE(state.begin());
    EXPECT_FALSE(state.begin());
    // Cancel is allowed while the save runs.
    state.hideForm();
    // Reopening the form does not reset the running save; the failure that arrives next still ends
    // it and leaves the form open with its error.
    state.showForm();
    state.fail(errorOf(AuthFailure(kUsedPhone)));
    EXPECT_FALSE(state.isBusy());
    EXPECT_TRUE(state.isFormVisible());
    EXPECT_EQ(state.errorText(), kUsedPhone);
    ASSERT_TRUE(state.begin());
    EXPECT_TRUE(state.errorText().isEmpty());
    // Unlike a failure, a success hides the form.
    state.succeed();
    EXPECT_FALSE(state.isBusy());
    EXPECT_FALSE(state.isFormVisible());

    // Removal errors are kept apart from the form's errorText, and starting another removal clears
    // them.
    state.removalFailed(errorOf(std::runtime_error("offline")));
    EXPECT_EQ(state.removalErrorText(), QStringLiteral("صار خطأ: خلل غير متوقع، حاول مرة ثانية"));
    state.removalStarted();
    EXPECT_TRUE(state.removalErrorText().isEmpty());
}

TEST(EmployeesDialogState, TileLetterIsTheFirstCharacterOrAQuestionMark)
{
    // An empty name falls back to a placeholder; the emoji case expects a whole code point (two
    // UTF-16 units), not half of a surrogate pair.
    EXPECT_EQ(EmployeesDialogState::tileLetter(QString()), QStringLiteral("؟"));
    EXPECT_EQ(EmployeesDialogState::tileLetter(QStringLiteral("سارة")), QStringLiteral("س"));
    EXPECT_EQ(EmployeesDialogState::tileLetter(QStringLiteral("ali")), QStringLiteral("a"));
    EXPECT_EQ(EmployeesDialogState::tileLetter(QStringLiteral("😀x")), QStringLiteral("😀"));
}

TEST(StoredCodeRowState, TheFourStatesAndTheirIcons)
{
    using Kind = StoredCodeRowState::Kind;
    // A new row starts in loading with no icons, until loaded(), loadFailed() or lockedHere() is
    // called.
    StoredCodeRowState row;
    EXPECT_EQ(row.kind(), Kind::loading);
    EXPECT_EQ(row.valueText(), QStringLiteral("..."));
    EXPECT_FALSE(row.hasRevealIcon() || row.hasCopyIcon() || row.hasEditIcon());

    // Both nullopt and an empty string count as no code, which leaves only the edit icon.
    for (const std::optional<QString> &none :
         {std::optional<QString>(), std::optional(QString())}) {
        StoredCodeRowState absent;
        absent.loaded(none);
        EXPECT_EQ(absent.kind(), Kind::absent);
        EXPECT_EQ(absent.valueText(), QStringLiteral("-"));
        EXPECT_TRUE(absent.hasEditIcon());
        EXPECT_FALSE(absent.hasRevealIcon() || absent.hasCopyIcon());
    }

    row.loaded(QStringLiteral("abcd1234"));
    EXPECT_EQ(row.kind(), Kind::hidden);
    // When hidden, the row shows one bullet (U+2022) per character, so the 8 characters of
    // "abcd1234" give 8 bullets.
    EXPECT_EQ(row.valueText(), QString(8, QChar(0x2022)));
    EXPECT_TRUE(row.hasRevealIcon() && row.hasCopyIcon() && row.hasEditIcon());
    // toggleHidden() switches between hidden and shown and keeps all three icons both ways.
    row.toggleHidden();
    EXPECT_EQ(row.kind(), Kind::shown);
    EXPECT_EQ(row.valueText(), QStringLiteral("abcd1234"));
    EXPECT_TRUE(row.hasRevealIcon() && row.hasCopyIcon() && row.hasEditIcon());
    row.toggleHidden();
    EXPECT_EQ(row.valueText(), QString(8, QChar(0x2022)));
}

TEST(StoredCodeRowState, ASavedCodeReplacesTheShownOneAndKeepsHiddenOrShown)
{
    StoredCodeRowState row;
    row.loaded(std::nullopt);
    // Saving over an absent code lands in hidden, so "new123" shows as 6 bullets.
    row.saved(QStringLiteral("new123"));
    EXPECT_EQ(row.valueText(), QString(6, QChar(0x2022)));
    row.toggleHidden();
    // Saving while shown stays shown and shows the new value.
    row.saved(QStringLiteral("other-code"));
    EXPECT_EQ(row.kind(), StoredCodeRowState::Kind::shown);
    EXPECT_EQ(row.valueText(), QStringLiteral("other-code"));
    // A dot per character, not per UTF-16 unit.
    row.toggleHidden();
    row.saved(QStringLiteral("رمز😀٣"));
    // The code is 6 UTF-16 units long, since the emoji takes two, but 5 characters long, so 5
    // bullets are expected.
    EXPECT_EQ(row.valueText(), QString(5, QChar(0x2022)));
}

TEST(StoredCodeRowState, AFailedReadLeavesEditAndNoCode)
{
    StoredCodeRowState row;
    // A failed read has its own kind and fixed text, and code() stays empty, so nothing can be
    // copied or revealed.
    row.loadFailed();
    EXPECT_EQ(row.kind(), StoredCodeRowState::Kind::unreadable);
    EXPECT_EQ(row.valueText(), StoredCodeRowState::kUnreadableText);
    EXPECT_TRUE(row.hasEditIcon());
    EXPECT_FALSE(row.hasCopyIcon() || row.hasRevealIcon());
    EXPECT_FALSE(row.code().has_value());
}

TEST(StoredCodeRowState, ACopyLockedHereSaysSoUntilANewCodeIsSaved)
{
    StoredCodeRowState row;
    EXPECT_TRUE(row.noteText().isEmpty());
    // lockedHere() also sets a note; the later save must clear it and move the row to hidden.
    row.lockedHere();
    EXPECT_EQ(row.kind(), StoredCodeRowState::Kind::lockedHere);
    EXPECT_EQ(row.valueText(), StoredCodeRowState::kLockedHereText);
    EXPECT_EQ(row.noteText(), StoredCodeRowState::kLockedHereNote);
    EXPECT_EQ(row.code(), std::nullopt);
    EXPECT_FALSE(row.hasRevealIcon());
    EXPECT_FALSE(row.hasCopyIcon());
    EXPECT_TRUE(row.hasEditIcon());
    row.saved(QStringLiteral("new-code"));
    EXPECT_EQ(row.kind(), StoredCodeRowState::Kind::hidden);
    EXPECT_TRUE(row.noteText().isEmpty());
    // A failed read afterwards is no copy locked elsewhere.
    row.loadFailed();
    EXPECT_EQ(row.kind(), StoredCodeRowState::Kind::unreadable);
    EXPECT_TRUE(row.noteText().isEmpty());
}

TEST(DeleteConfirmState, OnlyTheExactTrimmedPhoneMatches)
{
    const struct
    {
        const char *phone;
        const char *typed;
        bool matches;
    } cases[] = {
        {"0770 123", "0770 123", true},
        {"0770 123", "  0770 123\t", true}, // surrounding white space is ignored
        {"0770 123", "0770123", false},     // the inner space counts
        {"0770 123", "0770  123", false},
        {"0770-123", "0770123", false},
        {"0770123", "٠٧٧٠١٢٣", false}, // another way of writing the digits
        {"0770123", "", false},
        {"0770123", "077012", false},
        {"", "", true}, // an empty phone is matched by an empty field
        {"", "   ", true},
        {"", "0", false},
    };
    // Both checks are made because, while no deletion runs, canDelete() follows matches().
    for (const auto &c : cases) {
        DeleteConfirmState state(QString::fromUtf8(c.phone));
        state.setConfirmationText(QString::fromUtf8(c.typed));
        EXPECT_EQ(state.matches(), c.matches) << c.phone << " / " << c.typed;
        EXPECT_EQ(state.canDelete(), c.matches) << c.phone << " / " << c.typed;
    }
}

TEST(DeleteConfirmState, AFailedDeletionShowsTheErrorAndCanBeRetried)
{
    DeleteConfirmState state(QStringLiteral("0770"));
    // begin() refuses until the typed text matches the phone.
    EXPECT_FALSE(state.begin()) << "not confirmed";
    state.setConfirmationText(QStringLiteral("0770"));
    ASSERT_TRUE(state.begin());
    EXPECT_TRUE(state.isBusy());
    // While the deletion runs, both delete and cancel are disabled.
    EXPECT_FALSE(state.canDelete());
    EXPECT_FALSE(state.canCancel());
    EXPECT_FALSE(state.begin());
    // A collection name with a count gives a message for each collection; an empty name with 0
    // switches to the final step's message.
    state.progress(QStringLiteral("invoices"), 800);
    EXPECT_EQ(state.progressText(), QStringLiteral("جاري حذف الفواتير... (800)"));
    state.progress(QString(), 0);
    EXPECT_EQ(state.progressText(), QStringLiteral("جاري حذف المحل وحساب المدير..."));

    // A failure clears the progress text and enables both buttons again, so the same confirmed
    // text can be used to retry.
    state.fail(errorOf(docdb::DbError(docdb::ErrorCode::Unavailable, "no connection")));
    EXPECT_FALSE(state.isBusy());
    EXPECT_EQ(state.errorText(),
              QStringLiteral("صار خطأ: ما أكو اتصال بالخادم، تأكد من الإنترنت وحاول مرة ثانية"));
    EXPECT_TRUE(state.progressText().isEmpty());
    EXPECT_TRUE(state.canDelete());
    EXPECT_TRUE(state.canCancel());
    ASSERT_TRUE(state.begin());
    EXPECT_TRUE(state.errorText().isEmpty());
}

TEST(DeleteConfirmState, TitleAndPromptQuoteTheShopAndPhone)
{
    // Both helpers are static and wrap the given text in double quotes inside a fixed sentence.
    EXPECT_EQ(DeleteConfirmState::titleText(QStringLiteral("محل النور")),
              QStringLiteral("حذف \"محل النور\" نهائياً"));
    EXPECT_EQ(DeleteConfirmState::promptText(QStringLiteral("0770 1")),
              QStringLiteral("اكتب رقم هاتف صاحب المحل \"0770 1\" بالضبط للتأكيد:"));
}
