#!/usr/bin/env bash
# Without the emulators the hosted suites skip on a developer's machine but fail in CI.
#   missing_emulators_test.sh SOURCE_DIR HOSTED_TEST_BINARY
set -uo pipefail
source_dir=$1
hosted_binary=$2
unset FIRESTORE_EMULATOR_HOST FIREBASE_AUTH_EMULATOR_HOST ZELVANOR_EMULATOR_PROJECT

failures=0
# expect STATUS WHAT SAYS COMMAND...: the command's exit status must be STATUS (0, or
# "non-zero") and its output must hold the text SAYS.
expect() {
    local want=$1 what=$2 says=$3
    shift 3
    local output got
    output=$("$@" 2>&1)
    got=$?
    if { [ "$want" = 0 ] && [ "$got" -ne 0 ]; } || { [ "$want" != 0 ] && [ "$got" -eq 0 ]; }; then
        echo "FAILED: $what: exit status $got, expected $want; output: $output"
        failures=$((failures + 1))
    elif [[ "$output" != *"$says"* ]]; then
        echo "FAILED: $what: output lacks \"$says\": $output"
        failures=$((failures + 1))
    else
        echo "ok: $what (exit status $got)"
    fi
}

no_jar=(env -u CI ZELVANOR_FIRESTORE_EMULATOR_JAR=/nonexistent/emulator.jar)
# A PATH holding every tool the script needs before its check, but no java.
tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT
for tool in bash dirname; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done
no_java=(env PATH="$tools")
marker="$tools/ran"
expect non-zero "CI, emulator jar missing" "cannot run" \
    "${no_jar[@]}" CI=true "$source_dir/scripts/with-emulators" touch "$marker"
expect 0 "no CI, emulator jar missing" "skipped" \
    "${no_jar[@]}" "$source_dir/scripts/with-emulators" touch "$marker"
expect non-zero "CI, Java missing" "cannot run" \
    "${no_java[@]}" CI=true bash "$source_dir/scripts/with-emulators" touch "$marker"
if [ -e "$marker" ]; then
    echo "FAILED: the command ran without the emulators"
    failures=$((failures + 1))
fi
expect non-zero "CI, hosted suite outside the emulators" "emulators not running in CI" \
    env CI=true "$hosted_binary"
expect 0 "no CI, hosted suite outside the emulators" "emulators not running" \
    env -u CI "$hosted_binary"

[ "$failures" -eq 0 ]
