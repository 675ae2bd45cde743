/*
 * Widget-free checks of the employees list state, the add-employee field validators and the
 * add-employee save state. The list state starts at loading and, on each setEmployees, moves to
 * empty or list. It also gives a row's tile letter and its entrance delay. The save state lets
 * only one save run at a time. It keeps the reason for the last failure and maps each kind of
 * exception to the text the dialog shows.
 */
#include "app/models/auth_failure.h"
#include "app/screens/employees/employees_screen_state.h"
#include "app/widgets/validators.h"
#include "plugins/document_db/error.h"
#include "plugins/identity/auth.h"

#include <gtest/gtest.h>

using namespace zelvanor;

TEST(EmployeesScreenState, WaitsForTheFirstListThenShowsItOrSaysItIsEmpty)
{
    // No list has arrived yet, so the status is loading; an empty list means empty, not loading.
    EmployeesScreenState state;
    EXPECT_EQ(state.status(), EmployeesScreenState::Status::loading);
    state.setEmployees({});
    EXPECT_EQ(state.status(), EmployeesScreenState::Status::empty);
    AppUser shahad;
    shahad.fullName = "شهد";
    // The second employee has no name, so its tile letter is the question-mark placeholder.
    state.setEmployees({shahad, AppUser{}});
    EXPECT_EQ(state.status(), EmployeesScreenState::Status::list);
    EXPECT_EQ(EmployeesScreenState::tileLetter(state.employees()[0]), "ش");
    EXPECT_EQ(EmployeesScreenState::tileLetter(state.employees()[1]), "؟");
}

// The delay is 50 ms per row index until index 8 (400 ms); every later row uses the same 400 ms.
TEST(EmployeesScreenState, RowEntrancesStopGrowingAtTheNinthRow)
{
    EXPECT_EQ(EmployeesScreenState::rowDelayMs(0), 0);
    EXPECT_EQ(EmployeesScreenState::rowDelayMs(1), 50);
    EXPECT_EQ(EmployeesScreenState::rowDelayMs(8), 400);
    EXPECT_EQ(EmployeesScreenState::rowDelayMs(9), 400);
    EXPECT_EQ(EmployeesScreenState::rowDelayMs(40), 400);
}

TEST(EmployeesScreenState, TheFourFieldsRefuseWithTheirMessages)
{
    // An empty password is not listed here; the length rule alone gives its message.
    EXPECT_EQ(requiredFieldValidator(""), QString("مطلوب"));
    EXPECT_EQ(signInPhoneValidator(""), QString("مطلوب — يستخدمه العامل للدخول"));
    EXPECT_EQ(minSixCharsValidator("12345"), QString("6 أحرف على الأقل"));
    EXPECT_EQ(minSixCharsValidator("123456"), std::nullopt);
    EXPECT_EQ(signInPhoneValidator("0770 111 2222"), std::nullopt);
}

// An AuthFailure's own message is shown as it is, with no prefix, unlike the failures in the next
// test.
TEST(AddEmployeeState, AFailureEndsTheBusyStateWithItsReason)
{
    AddEmployeeState dialog;
    ASSERT_TRUE(dialog.begin());
    EXPECT_FALSE(dialog.begin()); // one save at a time
    dialog.fail(std::make_exception_ptr(AuthFailure("هذا الرقم مستخدم من قبل بحساب ثاني")));
    EXPECT_FALSE(dialog.isBusy());
    EXPECT_EQ(dialog.errorText(), "هذا الرقم مستخدم من قبل بحساب ثاني");
    ASSERT_TRUE(dialog.begin());
    EXPECT_TRUE(dialog.errorText().isEmpty()); // a new save clears the old reason
    dialog.succeed();
    EXPECT_FALSE(dialog.isBusy());
}

// Every failure that is not an AuthFailure gets the prefix saying the employee was not added,
// followed by a reason. An auth network failure and an unavailable database both give the same
// connection text. Any other standard exception falls back to the generic text.
TEST(AddEmployeeState, EveryOtherFailureSaysTheEmployeeWasNotAddedAndWhy)
{
    struct Case
    {
        std::exception_ptr failure;
        QString text;
    } cases[] = {
        {std::make_exception_ptr(identity::AuthError(identity::AuthErrorCode::InvalidEmail)),
         "ما انضاف العامل: رقم الهاتف لازم يكون بيه أرقام"},
        {std::make_exception_ptr(
             identity::AuthError(identity::AuthErrorCode::NetworkRequestFailed)),
         "ما انضاف العامل: ما أكو اتصال بالخادم، تأكد من الإنترنت وحاول مرة ثانية"},
        {std::make_exception_ptr(identity::AuthError(identity::AuthErrorCode::Internal)),
         "ما انضاف العامل: الخادم ما كمّل الطلب، حاول مرة ثانية"},
        {std::make_exception_ptr(docdb::DbError(docdb::ErrorCode::PermissionDenied, "refused")),
         "ما انضاف العامل: الخادم رفض الطلب، هذا الحساب ما عنده صلاحية"},
        {std::make_exception_ptr(docdb::DbError(docdb::ErrorCode::Unavailable, "offline")),
         "ما انضاف العامل: ما أكو اتصال بالخادم، تأكد من الإنترنت وحاول مرة ثانية"},
        {std::make_exception_ptr(std::runtime_error("boom")),
         "ما انضاف العامل: خلل غير متوقع، حاول مرة ثانية"},
    };
    // Each case is checked separately, so a wrong mapping names its own expected text in the
    // report.
    for (const Case &c : cases)
        EXPECT_EQ(AddEmployeeState::failureText(c.failure), c.text);
}
