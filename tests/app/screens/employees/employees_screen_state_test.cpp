#include "app/models/auth_failure.h"
#include "app/screens/employees/employees_screen_state.h"
#include "app/widgets/validators.h"
#include "plugins/document_db/error.h"
#include "plugins/identity/auth.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace zelvanor;

TEST(EmployeesScreenState, WaitsForTheFirstListThenShowsItOrSaysItIsEmpty)
{
    EmployeesScreenState state;
    EXPECT_EQ(state.status(), EmployeesScreenState::Status::loading);
    state.setEmployees({});
    EXPECT_EQ(state.status(), EmployeesScreenState::Status::empty);
    AppUser shahad;
    shahad.fullName = "شهد";
    state.setEmployees({shahad, AppUser{}});
    EXPECT_EQ(state.status(), EmployeesScreenState::Status::list);
    EXPECT_EQ(EmployeesScreenState::tileLetter(state.employees()[0]), "ش");
    EXPECT_EQ(EmployeesScreenState::tileLetter(state.employees()[1]), "؟");
}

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
    EXPECT_EQ(requiredFieldValidator(""), QString("مطلوب"));
    EXPECT_EQ(signInPhoneValidator(""), QString("مطلوب — يستخدمه العامل للدخول"));
    EXPECT_EQ(minSixCharsValidator("12345"), QString("6 أحرف على الأقل"));
    EXPECT_EQ(minSixCharsValidator("123456"), std::nullopt);
    EXPECT_EQ(signInPhoneValidator("0770 111 2222"), std::nullopt);
}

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

TEST(AddEmployeeState, EveryOtherFailureSaysTheEmployeeWasNotAdded)
{
    const std::exception_ptr failures[] = {
        std::make_exception_ptr(identity::AuthError(identity::AuthErrorCode::InvalidEmail)),
        std::make_exception_ptr(identity::AuthError(identity::AuthErrorCode::NetworkRequestFailed)),
        std::make_exception_ptr(identity::AuthError(identity::AuthErrorCode::Internal)),
        std::make_exception_ptr(docdb::DbError(docdb::ErrorCode::Unavailable, "offline")),
        std::make_exception_ptr(std::runtime_error("boom")),
    };
    QSet<QString> texts;
    for (const std::exception_ptr &failure : failures) {
        const QString text = AddEmployeeState::failureText(failure);
        EXPECT_TRUE(text.startsWith("ما انضاف العامل")) << text.toStdString();
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 5); // each says why
    EXPECT_TRUE(AddEmployeeState::failureText(failures[0]).contains("أرقام"));
}
