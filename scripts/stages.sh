# Stages of a test command, sourced by scripts/test.sh.
#
#   stage NAME COMMAND [ARG...]   runs one stage: its output shows as it comes and is kept in the
#                                 run's folder; a failure is noted and the next stage still runs
#   stages_end                    prints one line per stage (ok or FAILED, its time, the last line
#                                 of its output that counts passes or failures), then the closing
#                                 line "stages: N passed, N failed"; returns 1 when one failed
#
# The whole run keeps its temporary files in one fresh folder (TMPDIR points there for every stage,
# so the game, the tests, the browser and the compilers all write inside it). It is removed when
# every stage passed, and kept, and named, when one failed.

stage_names=()
stage_results=()
stage_seconds=()
stage_counts=()

stages_tmp=$(mktemp -d "${TMPDIR:-/tmp}/starwisp-test-run.XXXXXX")
mkdir -p "$stages_tmp/logs"
export TMPDIR=$stages_tmp
# A run stopped half-way (Ctrl-C) leaves nothing behind either.
trap 'rm -rf "$stages_tmp"; exit 130' INT TERM

stage() {
  local name=$1
  shift
  local log
  log=$stages_tmp/logs/$(printf '%02d' "${#stage_names[@]}")-${name//[^A-Za-z0-9]/_}.log
  echo "== $name: $*"
  local started=$SECONDS status=0
  "$@" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
  # A count such as "100% tests passed, 0 tests failed out of 528" or "browser: 7 passed, 0 failed".
  local count
  count=$({ grep -aE '[0-9]+ (tests )?passed|[0-9]+ (tests )?failed' "$log" || true; } | tail -1 | sed -E 's/^[[:space:]]+//')
  stage_names+=("$name")
  stage_results+=("$status")
  stage_seconds+=($((SECONDS - started)))
  stage_counts+=("$count")
  [ "$status" -eq 0 ] || echo "== $name FAILED (exit $status)"
  return 0
}

stages_end() {
  local i passed=0 failed=0 result
  echo
  for i in "${!stage_names[@]}"; do
    if [ "${stage_results[$i]}" -eq 0 ]; then
      result=ok
      passed=$((passed + 1))
    else
      result="FAILED (exit ${stage_results[$i]})"
      failed=$((failed + 1))
    fi
    printf '%-22s %-16s %5ss  %s\n' "${stage_names[$i]}" "$result" "${stage_seconds[$i]}" "${stage_counts[$i]}"
  done
  if [ "$failed" -eq 0 ]; then
    rm -rf "$stages_tmp"
  else
    echo "the logs and temporary files of this run are kept in $stages_tmp"
  fi
  echo "stages: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
