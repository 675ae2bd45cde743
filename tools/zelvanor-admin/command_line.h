#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelvanor::admintool {

// One invocation: the command and its --name value options.
struct CommandLine
{
    QString command;
    QMap<QString, QString> options;

    QString option(const QString &name) const { return options.value(name); }
    bool has(const QString &name) const { return options.contains(name); }
};

// Reads "command --name value --other=value"; fills error and returns nothing when the
// command or an option is unknown, an option is repeated or a value is missing.
std::optional<CommandLine> parseCommandLine(const QStringList &arguments, QString *error);

QString usageText();

} // namespace zelvanor::admintool
