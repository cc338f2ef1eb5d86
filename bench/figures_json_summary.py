#!/usr/bin/env python3
"""Worst, median and 90th percentile of figures_json_bench's JSON output (read from stdin)."""
import json
import statistics
import sys

runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
times = sorted((b["real_time"], b["cpu_time"], b["name"].split("/", 1)[1]) for b in runs)
wall = [t[0] for t in times]
print(f"{len(times)} examples: median {statistics.median(wall):.2f} ms wall, "
      f"90th percentile {wall[int(0.9 * (len(wall) - 1))]:.2f} ms, worst {wall[-1]:.2f} ms ({times[-1][2]})")
for real, cpu, name in times[-5:]:
    print(f"  {name}: {real:.2f} ms wall, {cpu:.2f} ms cpu")
