#!/usr/bin/env bash
# Runs the libFuzzer targets side by side for a set time, seeded from the shipped content, the
# test fixtures and the kept findings. Usage: scripts/fuzz.sh BUILD_DIR SECONDS TARGET...
# A finding (a crash, a sanitizer report, a leak, a hang) is saved under BUILD_DIR/findings/
# and fails the run: keep it in tests/fixtures/fuzz/<target>/ once mended, so the ordinary
# tests replay it.
set -uo pipefail

build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
summary=()
targets=("$@")
pids=()

for target in "${targets[@]}"; do
  binary="$build/fuzz_$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $binary is missing" >&2
    exit 1
  fi
  corpus="$build/corpus/$target"  # grows across runs
  seeds="$build/seeds/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  cp "$root/tests/fixtures/fuzz/$target/"* "$seeds/" 2>/dev/null || true
  extra=()
  case "$target" in
    content)
      # Every scene, template and settings file, shipped or broken on purpose.
      n=0
      while IFS= read -r -d '' f; do
        n=$((n + 1))
        cp "$f" "$seeds/seed-$n.json"
      done < <(find "$root/assets" "$root/tests/fixtures" -name '*.json' -print0)
      extra=(-max_len=262144)
      ;;
    save)
      printf '{"LevelCount": 3}\n' >"$seeds/seed-plain.json"
      ;;
    input)
      cp "$root/tests/fixtures/levels/"*.txt "$root/docs/"*-input.txt "$seeds/" 2>/dev/null || true
      ;;
    options)
      printf '%s\0' --headless --frames 120 --start 1 --seed 42 >"$seeds/seed-run.bin"
      printf '%s\0' --override Settings/GameSettings:mobileBuild=true --size 390x844 \
        >"$seeds/seed-override.bin"
      ;;
  esac
  log="$build/fuzz-$target.log"
  echo "fuzz: $target for ${seconds}s (log: $log)"
  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$binary" "$corpus" "$seeds" -dict="$root/fuzz/rivulet.dict" -max_total_time="$seconds" \
    -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    "${extra[@]}" >"$log" 2>&1 &
  pids+=("$!")
done

for i in "${!targets[@]}"; do
  target=${targets[$i]}
  wait "${pids[$i]}"
  code=$?
  log="$build/fuzz-$target.log"
  findings="$build/findings/$target"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  kept=$(find "$findings" -type f | wc -l)
  if [ "$code" -ne 0 ] || [ "$kept" -ne 0 ]; then
    status=1
    summary+=("$target: ${runs:-?} executions, FINDING (exit $code, $kept file(s) in $findings)")
    tail -40 "$log" >&2
  else
    summary+=("$target: ${runs:-?} executions in ${seconds}s, no finding")
  fi
done

echo "fuzz summary:"
printf '  %s\n' "${summary[@]}"
exit $status
