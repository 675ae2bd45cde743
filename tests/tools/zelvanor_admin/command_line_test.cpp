/*
 * Tests parseCommandLine and signInAddressOfPhone directly, without starting the tool. The tests
 * check which argument lists are accepted, that every refused list comes with an error message,
 * and how a phone number becomes a sign-in address.
 */
#include "tools/zelvanor-admin/admin_console.h"
#include "tools/zelvanor-admin/command_line.h"

#include "zelvanor/deployment_config.h"

#include <gtest/gtest.h>

using namespace zelvanor::admintool;

TEST(AdminCommandLine, AcceptsEachCommandWithItsOptions)
{
    QString error;
    // Options are accepted both as "--name value" and as "--name=value", and a value containing a
    // space is kept whole.
    const auto create = parseCommandLine(
        {"create-admin", "--username", "Boss", "--phone=0770 123", "--full-name", "مدير"}, &error);
    ASSERT_TRUE(create) << error.toStdString();
    EXPECT_EQ(create->command, "create-admin");
    EXPECT_EQ(create->option("username"), "Boss");
    EXPECT_EQ(create->option("phone"), "0770 123");
    EXPECT_EQ(create->option("full-name"), "مدير");

    // Each command is accepted with its own selector or path option, in either option form.
    for (const QStringList &ok :
         {QStringList{"list"}, QStringList{"reset-password", "--email", "a@b.c"},
          QStringList{"reset-password", "--phone", "0770"},
          QStringList{"disable", "--phone", "0770"}, QStringList{"enable", "--email=a@b.c"},
          QStringList{"export-password-key", "--to", "/media/usb/key"},
          QStringList{"import-password-key", "--from=/media/usb/key"}})
        EXPECT_TRUE(parseCommandLine(ok, &error)) << ok.join(' ').toStdString();
}

TEST(AdminCommandLine, RefusesWhatItCannotUse)
{
    // Refused lists include: none, an unknown command, a missing or blank required option, a
    // password given as an option, a repeated option, both or neither of email and phone, an
    // option with no value, extra options or words, and the wrong path option.
    const QStringList cases[] = {
        {},
        {"destroy-everything"},
        {"create-admin", "--username", "Boss", "--phone", "0770"},
        {"create-admin", "--username", " ", "--phone", "0770", "--full-name", "N"},
        {"create-admin", "--username", "Boss", "--phone", "0770", "--full-name", "N", "--password",
         "secret-1"},
        {"create-admin", "--username", "Boss", "--username", "Other", "--phone", "0770",
         "--full-name", "N"},
        {"reset-password"},
        {"reset-password", "--email", "a@b.c", "--phone", "0770"},
        {"reset-password", "--email"},
        {"list", "--all"},
        {"list", "extra"},
        {"disable", "--password=x", "--email", "a@b.c"},
        {"export-password-key"},
        {"import-password-key", "--to", "/media/usb/key"},
    };
    for (const QStringList &arguments : cases) {
        QString error;
        EXPECT_FALSE(parseCommandLine(arguments, &error)) << arguments.join(' ').toStdString();
        // Every refusal must explain itself in `error`.
        EXPECT_FALSE(error.isEmpty()) << arguments.join(' ').toStdString();
    }
}

TEST(AdminCommandLine, SignInAddressesKeepOnlyThePhonesAsciiDigits)
{
    const QString domain = QString::fromUtf8(zelvanor::deployment::kSignInDomain);
    // Only ASCII digits survive, leading zero included. The Arabic-Indic digits in the third case
    // are dropped, leaving "12".
    EXPECT_EQ(signInAddressOfPhone("+964 770-123 4567"), "9647701234567@" + domain);
    EXPECT_EQ(signInAddressOfPhone("07701234567"), "07701234567@" + domain);
    // Arabic-Indic digits are not ASCII digits.
    EXPECT_EQ(signInAddressOfPhone("٠٧٧٠ 12"), "12@" + domain);
}
