#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`: clang with address and undefined-behaviour
# sanitizers) and runs each over its seeds: the real files of content/ and the small hand-made
# damaged files of fuzz/seeds/TARGET/.
#
#   bash scripts/fuzz.sh                  the long run: up to 10 million inputs or 15 minutes per
#                                         target, 4 targets at a time; the corpus each target
#                                         grows is kept in build/fuzz-corpus/TARGET for next time
#   bash scripts/fuzz.sh --ci             the short run of the test command: a fixed number of
#                                         inputs per target from the seeds alone, with a fixed seed
#   --runs N / --time S                   inputs / seconds per target
#   --jobs J                              targets run at a time
#   TARGET...                             only these (save, preferences, scene, prefab, anim_clip,
#                                         anim_controller, sound_synth, wav, texts, replay,
#                                         command_line, sorting_layers, page_options, data_folder)
#
# A failing input is saved as build/fuzz-crashes/TARGET/crash-...; run it again with
# ./build/fuzz/fuzz/TARGET_fuzzer FILE (add FUZZ_VERBOSE=1 to see the game's log lines).
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(save preferences scene prefab anim_clip anim_controller sound_synth wav texts replay command_line
  sorting_layers page_options data_folder ghost)

# Seeds of each target beyond fuzz/seeds/TARGET: files or folders of content/.
seeds_of() {
  case "$1" in
    scene) echo content/scenes samples/content/scenes ;;
    prefab) echo content/prefabs ;;
    anim_clip | anim_controller) echo content/anims ;;
    sound_synth) echo content/sounds ;;
    texts) echo content/texts.json ;;
    replay) echo content/replays/world1.replay ;;
    sorting_layers) echo content/sorting_layers.json ;;
  esac
}

# The JSON readers get a dictionary of JSON tokens and field names.
dict_of() {
  case "$1" in
    preferences | scene | prefab | anim_clip | anim_controller | sound_synth | texts | sorting_layers) echo -dict=fuzz/json.dict ;;
  esac
}

# Inputs per target in the short run: a few seconds of one core each.
ci_runs_of() {
  case "$1" in
    scene) echo 4000 ;;
    data_folder) echo 3000 ;;
    prefab | sound_synth) echo 5000 ;;
    preferences | replay) echo 10000 ;;
    anim_controller | texts | sorting_layers) echo 20000 ;;
    anim_clip | command_line | page_options) echo 50000 ;;
    *) echo 100000 ;;
  esac
}
# Targets left out of the short run while a fault they find is being mended, with the reason.
declare -A ci_skip=()

mode=long runs=10000000 seconds=900 jobs=4 targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) mode=ci ;;
    --runs) runs=$2 seconds=0; shift ;;
    --time) seconds=$2 runs=-1; shift ;;
    --jobs) jobs=$2; shift ;;
    -h | --help) sed -n '2,20p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* ]] || { echo "fuzz.sh: no target \"$t\"" >&2; exit 2; }
done
[ "$mode" = ci ] && jobs=$(nproc)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

work=$(mktemp -d "${TMPDIR:-/tmp}/starwisp-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The targets' scratch files (data and content folders), in memory when there is /dev/shm.
scratch_base=/dev/shm
[ -d "$scratch_base" ] && [ -w "$scratch_base" ] || scratch_base=$work
export FUZZ_SCRATCH
FUZZ_SCRATCH=$(mktemp -d "$scratch_base/starwisp-fuzz-scratch.XXXXXX")
trap 'rm -rf "$work" "$FUZZ_SCRATCH"' EXIT
mkdir -p build/fuzz-crashes

run_target() {
  local t=$1 corpus args=()
  if [ "$mode" = ci ]; then
    corpus=$work/corpus-$t
    args=(-runs="$(ci_runs_of "$t")" -seed=1)
  else
    corpus=build/fuzz-corpus/$t
    [ "$runs" -ge 0 ] && args+=(-runs="$runs")
    [ "$seconds" -gt 0 ] && args+=(-max_total_time="$seconds")
  fi
  mkdir -p "$corpus" "build/fuzz-crashes/$t"
  cp -r fuzz/seeds/"$t"/. "$corpus"/
  for s in $(seeds_of "$t"); do
    if [ -d "$s" ]; then cp "$s"/* "$corpus"/; else cp "$s" "$corpus"/; fi
  done
  local log=$work/$t.log status=0
  # shellcheck disable=SC2046
  "./build/fuzz/fuzz/${t}_fuzzer" "${args[@]}" $(dict_of "$t") -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="build/fuzz-crashes/$t/" "$corpus" >"$log" 2>&1 || status=$?
  local inputs secs
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    printf '%-16s %10s inputs %6ss  ok\n' "$t" "${inputs:-?}" "${secs:-?}" >"$work/$t.result"
  else
    {
      printf '%-16s %10s inputs         FAILED (exit %s)\n' "$t" "${inputs:-?}" "$status"
      grep -E 'ERROR: |SUMMARY: |fuzz property broken|Test unit written' "$log" | head -5 | sed 's/^/    /'
    } >"$work/$t.result"
  fi
}

pids=()
for t in "${targets[@]}"; do
  if [ "$mode" = ci ] && [ -n "${ci_skip[$t]:-}" ]; then
    printf '%-16s left out of the short run: %s\n' "$t" "${ci_skip[$t]}" >"$work/$t.result"
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$t" &
  pids+=($!)
done
wait

failed=0 skipped=0
echo "fuzz ($mode):"
for t in "${targets[@]}"; do
  cat "$work/$t.result"
  grep -q FAILED "$work/$t.result" && failed=$((failed + 1))
  grep -q 'left out' "$work/$t.result" && skipped=$((skipped + 1))
done
echo "fuzz: $((${#targets[@]} - failed - skipped)) passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
