#!/usr/bin/env bash
# Builds the tree with a sanitizer into a folder of its own (build-address or
# build-thread, beside build/) and runs the tests there under a virtual
# display. Arguments after the kind go to ctest, for example:
#
#   bash scripts/sanitize.sh address                 # every test, ASan + UBSan
#   bash scripts/sanitize.sh thread threaded         # the threaded parts, TSan
#   bash scripts/sanitize.sh thread -R PortmuxTest   # any ctest selection
#
# "threaded" stands for the tests of the parts that run threads: the
# transport and the drive protocol, trace acquisition, whole-set transfers,
# and the shell's polling, periodic worker and progress dialog.
#
# clang is taken when it is installed (it also checks references to packed
# fields, which g++ copies instead), else g++. Findings end the test that
# made them. The suppressions in scripts/sanitizers/ name only system
# libraries; each file says why.
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-}"
case "$kind" in
  address | thread) shift ;;
  *)
    echo "usage: bash scripts/sanitize.sh address|thread [ctest arguments]" >&2
    exit 2
    ;;
esac

bash scripts/deps.sh
folder="build-$kind"
# clang comes without its sanitizer runtimes on Debian (libclang-rt-*-dev is
# only recommended), while g++ always brings them (libgcc-12-dev depends on
# libasan8, libubsan1 and libtsan2): take clang only when a program built
# with the sanitizer links.
flags=thread
[ "$kind" = address ] && flags=address,undefined
links_with_sanitizer() {
  local probe
  probe="$(mktemp -d)"
  printf 'int main() { return 0; }\n' >"$probe/probe.cpp"
  "$1" -fsanitize="$flags" "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null
  local status=$?
  rm -rf "$probe"
  return $status
}
compilers=()
if command -v clang++ >/dev/null && command -v clang >/dev/null && links_with_sanitizer clang++; then
  compilers=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)
fi
echo "Sanitizer build ($kind) with ${compilers[0]:-the default compiler}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# The fuzz targets carry their own sanitizers, and benchmarks measure
# nothing useful here. -O1 with line tables only: the reports still name
# file and line, and the build takes about a third less time, which CI pays
# on every run.
optimise="-O1 -g1 -DNDEBUG"
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimise" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimise" -DTAVREL_SANITIZE="$kind" -DTAVREL_FUZZ=OFF \
  -DTAVREL_BUILD_BENCH=OFF "${compilers[@]}" "${launcher[@]}" >/dev/null
# The threaded selection needs only its own suites (and what they depend
# on: the program folder with hubvox); building every windowed suite under
# the sanitizer as well would double the time CI takes.
targets=()
if [ "${1:-}" = threaded ]; then
  targets=(--target portmux_tests linqor_tests tracvel_tests tracvel_tracelock_tests tracvel_tracesim_tests
    parvio_tests shell_tests shell_window_tests)
fi
cmake --build "$folder" -j"$(nproc)" "${targets[@]}"

suppressions="$PWD/scripts/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$suppressions/ubsan.supp"
export TSAN_OPTIONS="suppressions=$suppressions/tsan.supp:halt_on_error=1:second_deadlock_stack=1:print_suppressions=0"
# Sanitized programs run several times slower: allow the tests more time.
# A test that waits for a window or a drive can still miss its time when the
# whole suite runs at once; such a test gets one more run alone. A finding
# of a sanitizer never does: any report in the output fails the stage.
ctest_log="$folder/Testing/Temporary/LastTest.log"
findings() {
  grep -E '^SUMMARY: [A-Za-z]*Sanitizer' "$ctest_log" >/dev/null 2>&1
}
show_findings() {
  echo "Sanitizer findings (whole reports in $ctest_log):" >&2
  grep -E 'runtime error|^(WARNING|ERROR): [A-Za-z]*Sanitizer|^SUMMARY: [A-Za-z]*Sanitizer' "$ctest_log" >&2 || true
}
run_tests() {
  local status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$folder" --output-on-failure -j"$(nproc)" --timeout 900 "$@" || status=$?
  if findings; then show_findings; return 1; fi
  [ $status = 0 ] && return 0
  echo "Running the tests that failed once more, one at a time:"
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$folder" --output-on-failure --timeout 900 --rerun-failed || status=$?
  if findings; then show_findings; return 1; fi
  return $status
}
if [ "${1:-}" = threaded ]; then
  shift
  run_tests -L 'portmux|linqor|tracvel' "$@"
  run_tests -R '^(WholeSetTest|TimedWholeSetTest|LongRunTest|SerialSettings/FrozenManagerTest|StationPollingTest|PollingFrameTest|AlarmIndicationTest|WorkerSlotTest|ProgressTest|ProgressAnimationTest)\.' "$@"
else
  run_tests "$@"
fi
