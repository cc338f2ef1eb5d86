#!/usr/bin/env bash
# Times the interval kernels and their scipy peer in one go, on the same machine state.
#   bench/compare_hdi.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
"$build/bench/kernels_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_filter='^BM_(beta|gamma)_(hdi|credible)' | grep -E 'median|Benchmark'
/usr/bin/python3 "$root/bench/hdi_peer.py"  # Debian's python3 with python3-scipy
