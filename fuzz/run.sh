#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz/) and runs
# each for the given number of seconds, two at a time by default:
#
#   fuzz/run.sh SECONDS [TARGET...]      (targets: descriptor chapter reference
#                                         search dict key_value strings xref pages
#                                         dict_search settings toolbar utf8_case
#                                         sword_conf rtf lists html_nesting command
#                                         repository unicode_search utf8_text;
#                                         all when none)
#
# The corpora grow in build-fuzz/corpus/<target>/ (started from the bundled
# library; fuzz/dicts/<target>.dict, when there is one, gives words to try),
# crash inputs land in build-fuzz/artifacts/<target>/, and each run's output
# in build-fuzz/logs/<target>.log. A crash input worth keeping
# goes to fuzz/regressions/<target>/, where the replay test runs it.
# JOBS sets how many targets run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
targets=("$@")
((${#targets[@]})) || targets=(descriptor chapter reference search dict key_value strings xref pages dict_search
    settings toolbar utf8_case sword_conf rtf lists html_nesting command repository unicode_search
    utf8_text)
jobs=${JOBS:-2}
out=build-fuzz

CC=clang-14 CXX=clang++-14 cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLECTORIX_FUZZ=ON > /dev/null
cmake --build "$out" -j2 --target "${targets[@]/#/fuzz_}" > /dev/null
[ -d "$out/corpus" ] || fuzz/make_corpus.py "$out/corpus"
mkdir -p "$out/logs"

run_one() {
    local target=$1
    mkdir -p "$out/corpus/$target" "$out/artifacts/$target"
    local dict=()
    [ -f "fuzz/dicts/$target.dict" ] && dict=(-dict="fuzz/dicts/$target.dict")
    "$out/fuzz/fuzz_$target" "$out/corpus/$target" "fuzz/seeds/$target" "${dict[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -print_final_stats=1 -artifact_prefix="$out/artifacts/$target/" \
        > "$out/logs/$target.log" 2>&1 || true
    local execs crashes
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$target.log" | tail -1)
    crashes=$(find "$out/artifacts/$target" -type f | wc -l)
    printf '%-10s %6ss  execs %-10s crash inputs %s\n' "$target" "$seconds" "${execs:-?}" "$crashes"
}

running=0
for target in "${targets[@]}"; do
    run_one "$target" &
    running=$((running + 1))
    if ((running >= jobs)); then
        wait -n
        running=$((running - 1))
    fi
done
wait
