#!/usr/bin/env bash
# --help and --version of the programs in BIN_DIR, with no display:
#   tests/install/options_test.sh BIN_DIR VERSION
# alone, the usage or "NAME VERSION" on standard output and status 0; among
# other arguments, one line on standard error and status 2.
set -euo pipefail
bin=${1:?usage: options_test.sh BIN_DIR VERSION}
version=${2:?usage: options_test.sh BIN_DIR VERSION}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
check() { # description command...
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}
run() { # program arguments... -> $status, $scratch/out, $scratch/err
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/$1" "${@:2}" \
        > "$scratch/out" 2> "$scratch/err" < /dev/null || status=$?
}
for program in lectorix lectorix-cli lectorix-install; do
    for help in --help -h; do
        run "$program" "$help"
        check "$program $help: status $status" test "$status" -eq 0
        check "$program $help: no usage on standard output" grep -q "^usage: $program" "$scratch/out"
        check "$program $help: standard error not empty" test ! -s "$scratch/err"
    done
    run "$program" --version
    check "$program --version: status $status" test "$status" -eq 0
    check "$program --version: printed '$(cat "$scratch/out")'" \
        test "$(cat "$scratch/out")" = "$program $version"
    for args in "--version --program-folder /tmp" "--to /tmp --version" "--help --list"; do
        # shellcheck disable=SC2086
        run "$program" $args
        check "$program $args: status $status, not 2" test "$status" -eq 2
        check "$program $args: printed on standard output" test ! -s "$scratch/out"
        check "$program $args: not one line on standard error" \
            test "$(wc -l < "$scratch/err")" -eq 1
        check "$program $args: no reason given" grep -q "takes no other arguments" "$scratch/err"
    done
done
if ((failures)); then
    echo "$failures failed" >&2
    exit 1
fi
echo "options of the three programs: all checks passed"
