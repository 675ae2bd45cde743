/*
 * Parses the program's arguments into a CommandLine, checking them against a fixed table that
 * gives each command its required and its allowed options. parseCommandLine looks the first
 * argument up in that table and passes the rest to readOptions. It then checks that every required
 * option has a non-blank value and that a command with allowed options got exactly one option.
 * usageText holds the help text.
 */
#include "tools/zelvanor-admin/command_line.h"

namespace zelvanor::admintool {

namespace {

// Every name in required must appear with a non-blank value. The names in allowed form a group of
// which exactly one must be given; parseCommandLine enforces this whenever allowed is non-empty.
struct CommandShape
{
    const char *name;
    QStringList required;
    QStringList allowed;
};

const QList<CommandShape> &commands()
{
    // A function-local static, built once on the first call, so the pointers findCommand returns
    // stay valid for the rest of the program.
    static const QList<CommandShape> shapes = {
        {"create-admin",
         {QStringLiteral("username"), QStringLiteral("phone"), QStringLiteral("full-name")},
         {}},
        {"reset-password", {}, {QStringLiteral("email"), QStringLiteral("phone")}},
        {"list", {}, {}},
        {"disable", {}, {QStringLiteral("email"), QStringLiteral("phone")}},
        {"enable", {}, {QStringLiteral("email"), QStringLiteral("phone")}},
        {"export-password-key", {QStringLiteral("to")}, {}},
        {"import-password-key", {QStringLiteral("from")}, {}},
    };
    return shapes;
}

const CommandShape *findCommand(const QString &name)
{
    for (const auto &shape : commands()) {
        if (name == QLatin1String(shape.name))
            return &shape;
    }
    return nullptr;
}

bool readOptions(const QStringList &arguments, const CommandShape &shape, CommandLine &line,
                 QString *error)
{
    // Starts at 1 because the first argument is the command itself.
    for (int i = 1; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        if (!name.startsWith(QStringLiteral("--"))) {
            *error = QStringLiteral("unexpected argument \"%1\"").arg(name);
            return false;
        }
        name = name.mid(2);
        QString value;
        // Both "--name=value" and "--name value" are accepted: "--phone=+1 555" gives the name
        // phone and the value "+1 555". In the separate form the next argument is always taken as
        // the value, so "--email --phone" sets email to "--phone".
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
        } else {
            *error = QStringLiteral("--%1 needs a value").arg(name);
            return false;
        }
        // An empty value passes here; only required options are checked for blanks later.
        if (!shape.required.contains(name) && !shape.allowed.contains(name)) {
            *error = QStringLiteral("%1 takes no option --%2").arg(line.command, name);
            return false;
        }
        // A repeat is refused rather than overwritten, so "--email a --email b" fails.
        if (line.options.contains(name)) {
            *error = QStringLiteral("--%1 is given twice").arg(name);
            return false;
        }
        line.options.insert(name, value);
    }
    return true;
}

} // namespace

std::optional<CommandLine> parseCommandLine(const QStringList &arguments, QString *error)
{
    if (arguments.isEmpty()) {
        *error = QStringLiteral("no command given");
        return std::nullopt;
    }
    CommandLine line;
    line.command = arguments.first();
    const CommandShape *shape = findCommand(line.command);
    if (!shape) {
        *error = QStringLiteral("unknown command \"%1\"").arg(line.command);
        return std::nullopt;
    }
    if (!readOptions(arguments, *shape, line, error))
        return std::nullopt;
    // A value of only spaces counts as missing, so create-admin with "--username ' '" fails with
    // "create-admin needs --username".
    for (const QString &name : shape->required) {
        if (line.option(name).trimmed().isEmpty()) {
            *error = QStringLiteral("%1 needs --%2").arg(line.command, name);
            return std::nullopt;
        }
    }
    // Commands with allowed options take exactly one option in total, so reset-password with both
    // --email and --phone, or with neither, fails. Commands with an empty allowed list skip this
    // check.
    if (!shape->allowed.isEmpty() && line.options.size() != 1) {
        *error = QStringLiteral("%1 needs exactly one of --email or --phone").arg(line.command);
        return std::nullopt;
    }
    return line;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: zelvanor-admin COMMAND [OPTIONS]\n"
        "The console of the embedded accounts (the local database of this machine).\n"
        "\n"
        "  create-admin --username U --phone P --full-name N\n"
        "      Create the administrator's account and profile; he signs in with U (or the\n"
        "      phone's digits) and the password asked for.\n"
        "  reset-password (--email E | --phone P)   Set a new sign-in password.\n"
        "  list                                     List the accounts.\n"
        "  disable (--email E | --phone P)          Refuse the account's sign-ins.\n"
        "  enable (--email E | --phone P)           Accept them again.\n"
        "  export-password-key --to FILE\n"
        "      Copy the key that seals the console's stored copies of the managers' passwords\n"
        "      to a new FILE, to take to another machine. Keep it as safe as a password.\n"
        "  import-password-key --from FILE\n"
        "      Make the exported key this machine's, so those copies open here; a different\n"
        "      key already here is never replaced.\n"
        "\n"
        "Passwords are asked for on the terminal without echo, or read as one line from\n"
        "standard input when it is not a terminal; never from the command line.\n"
        "ZELVANOR_DATA_DIR moves the data folder, as for zelvanor itself.\n");
}

} // namespace zelvanor::admintool
