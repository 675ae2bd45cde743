/*
 * Runs the two commands that export or import the key sealing the stored password copies, through
 * a StoredPasswordSeal and without any backend. Each prints a confirmation to out and returns 0. A
 * SealError prints its message to err and returns 1.
 */
#include "tools/zelvanor-admin/password_key_commands.h"

#include "app/services/stored_password_seal.h"

namespace zelvanor::admintool {

namespace {

const QString kExport = QStringLiteral("export-password-key");
const QString kImport = QStringLiteral("import-password-key");

} // namespace

bool isPasswordKeyCommand(const QString &command)
{
    // Compares against the same names as the command table, so main can divert these commands
    // before building the engine.
    return command == kExport || command == kImport;
}

int runPasswordKeyCommand(const CommandLine &line, FILE *out, FILE *err)
{
    const StoredPasswordSeal seal;
    try {
        // Any command other than the export one is treated as the import, so callers must check
        // isPasswordKeyCommand first.
        if (line.command == kExport) {
            seal.exportKey(line.option(QStringLiteral("to")));
            std::fprintf(out,
                         "Exported the key to %s (readable by you only). Keep it as safe as a "
                         "password and import it on the other machine.\n",
                         line.option(QStringLiteral("to")).toUtf8().constData());
        } else {
            seal.importKey(line.option(QStringLiteral("from")));
            std::fprintf(out,
                         "This machine's key is now %s: the copies sealed under it open here. "
                         "Delete the exported file.\n",
                         seal.keyFile().toUtf8().constData());
        }
        return 0;
    } catch (const SealError &error) {
        std::fprintf(err, "zelvanor-admin: %s\n", error.what());
        return 1;
    }
}

} // namespace zelvanor::admintool
