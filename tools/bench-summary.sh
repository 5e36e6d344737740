#!/bin/bash
# Runs the benchmarks behind the speed goals once (repeated, medians, both
# sides of every comparison in the same run) and prints the goal table.
# Usage: tools/bench-summary.sh [BUILD_DIR] [REPETITIONS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
reps=${2:-3}
bench="$build/vantel_bench"
[ -x "$bench" ] || { echo "not built: $bench" >&2; exit 1; }
out=$(mktemp /tmp/vantel-bench-summary.XXXXXX.json)
trap 'rm -f "$out"' EXIT

filter='BM_RunProgramTightLoop|BM_RunProgramRegLoop|BM_InterpreterHiddenWindow|BM_PlainLoopSameArithmetic'
filter="$filter|BM_RunProgramTraced|BM_TraceBytesFwrite"
filter="$filter|BM_SumG|BM_ExportGif|BM_WriteGif|BM_GiflibPutLine|BM_ExportBmp|BM_PlainWrite"
filter="$filter|BM_StartupBesideGalculator|BM_Ascii"
echo "== running vantel_bench ($reps repetitions, interleaved; takes a minute or two)" >&2
"$bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null

# The output bytes of the GIF writer against those recorded before.
same_bytes="not checked (vantel_tests not built)"
if [ -x "$build/vantel_tests" ]; then
    if QT_QPA_PLATFORM=offscreen "$build/vantel_tests" --gtest_filter='GifGolden.*:GifLzw.*' >/dev/null 2>&1; then
        same_bytes="yes (GifGolden and GifLzw tests pass)"
    else
        same_bytes="NO: GifGolden or GifLzw tests fail"
    fi
fi

py=python3
for cand in python3 /usr/bin/python3; do "$cand" -c 'import json' 2>/dev/null && { py=$cand; break; }; done
"$py" - "$out" "$same_bytes" <<'PY'
import json, re, sys
data = json.load(open(sys.argv[1]))
same_bytes = sys.argv[2]
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
med = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") != "median" or b.get("error_occurred"):
        continue
    name = re.sub(r"/(iterations:\d+|manual_time|real_time)", "", b["run_name"])
    med[name] = b

def secs(name):
    b = med.get(name)
    return b["real_time"] * scale[b["time_unit"]] if b else None

def counter(name, key):
    b = med.get(name)
    return b.get(key) if b else None

rows = []
def row(goal, figure, ok):
    rows.append((goal, figure, "not measured" if ok is None else ("met" if ok else "NOT met")))

def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b

def ms(s):
    return "-" if s is None else f"{s * 1e3:.2f} ms"

shown = counter("BM_RunProgramTightLoop/30000/1", "lines/s")
hidden = counter("BM_RunProgramTightLoop/30000/0", "lines/s")
row("tight loop, both listings shown >= 500,000 lines/s",
    "-" if shown is None else f"{shown:,.0f} lines/s", None if shown is None else shown >= 500000)
r = ratio(shown, hidden)
row("tight loop shown >= 0.8x hidden",
    "-" if r is None else f"{r:.2f}x ({shown:,.0f} / {hidden:,.0f} lines/s)", None if r is None else r >= 0.8)

# SumG (the graph's benchmarks; rows stay "not measured" without them).
s = secs("BM_SumGProgram")
row("SumG 12,800 points from a program, graph visible <= 0.15 s",
    "-" if s is None else f"{s:.3f} s", None if s is None else s <= 0.15)
full = secs("BM_SumGFullRepaintEachPoint")
r = ratio(full, s)
row("SumG program >= 60x faster than a full repaint after every point",
    "-" if r is None else f"{r:.0f}x ({full:.2f} s / {s:.3f} s)", None if r is None else r >= 60)
per = [(n, secs(f"BM_SumGProgramPoints/{n}")) for n in (1600, 12800, 51200)]
if all(t for _, t in per):
    us = [t / n * 1e6 for n, t in per]
    grow = us[2] / us[0]
    row("SumG cost per point flat over 1,600 / 12,800 / 51,200 points",
        " / ".join(f"{u:.2f} us" for u in us) + f" per point (last/first {grow:.2f}x)", grow <= 1.25)
else:
    row("SumG cost per point flat over 1,600 / 12,800 / 51,200 points", "-", None)

exp = secs("BM_ExportGif/noise:0")
gsafe = secs("BM_GiflibPutLine/noise:0/sink:2")
gfile = secs("BM_GiflibPutLine/noise:0/sink:1")
r = ratio(exp, gsafe)
row("GIF export 1600x1600 graph <= 1.5x giflib to a file",
    "-" if r is None else f"{r:.2f}x ({ms(exp)} / {ms(gsafe)}, both into the safe file; "
    f"{ratio(exp, gfile):.2f}x against giflib to a plain file)", None if r is None else r <= 1.5)
for noise, limit, what in ((0, 0.8, "plot"), (1, 0.5, "noise")):
    rm = ratio(secs(f"BM_WriteGif/noise:{noise}/sink:0"), secs(f"BM_GiflibPutLine/noise:{noise}/sink:0"))
    rf = ratio(secs(f"BM_WriteGif/noise:{noise}/sink:1"), secs(f"BM_GiflibPutLine/noise:{noise}/sink:1"))
    row(f"LZW alone <= {limit}x giflib on {what}",
        "-" if rm is None else f"{rm:.2f}x into memory, {rf:.2f}x into a file", None if rm is None else rm <= limit)
row("GIF: same bytes as before", same_bytes, same_bytes.startswith("yes") if "not checked" not in same_bytes else None)

# In alternation (both meet the same disk state); the separate runs beside.
r = counter("BM_ExportBmpBesidePlainWrite", "ratio")
pb = counter("BM_ExportBmpBesidePlainWrite", "plain_ms")
bmp = secs("BM_ExportBmp24")
plain = secs("BM_PlainWrite/fsync:1")
row("BMP export <= 1.1x plain write + fsync",
    "-" if r is None else f"{r:.2f}x ({ms(secs('BM_ExportBmpBesidePlainWrite'))} / {pb:.2f} ms in alternation; "
    f"{ratio(bmp, plain):.2f}x run apart)", None if r is None else r <= 1.1)

# To the first drawing into the window, both programs started in
# alternation; the mapping beside it.
r = counter("BM_StartupBesideGalculator", "ratio")
v = counter("BM_StartupBesideGalculator", "vantel_ms")
g = counter("BM_StartupBesideGalculator", "galculator_ms")
vm = counter("BM_StartupBesideGalculator", "vantel_mapped_ms")
gm = counter("BM_StartupBesideGalculator", "galculator_mapped_ms")
rm = ratio(vm, gm)
row("start-up to the usable window <= 0.6x galculator (Xvfb, in alternation)",
    "-" if r is None else f"{r:.2f}x drawn ({v:.2f} ms / {g:.2f} ms); "
    + ("-" if rm is None else f"{rm:.2f}x mapped ({vm:.2f} ms / {gm:.2f} ms)"), None if r is None else r <= 0.6)

# The interpreter, window hidden, per line beside plain C++ doing the same arithmetic.
ns = counter("BM_InterpreterHiddenWindow", "ns/line")
plain = counter("BM_PlainLoopSameArithmetic", "ns/line")
r = ratio(ns, plain)
row("counting loop, window hidden <= 40x a plain C++ loop per line",
    "-" if r is None else f"{r:.1f}x ({ns:.1f} ns / {plain:.2f} ns a line)", None if r is None else r <= 40)

# Loops touching 1, 2 and 5 registers.
one_hidden = counter("BM_RunProgramRegLoop/regs:1/shown:0", "lines/s")
for n in (1, 2, 5):
    shown = counter(f"BM_RunProgramRegLoop/regs:{n}/shown:1", "lines/s")
    hidden = counter(f"BM_RunProgramRegLoop/regs:{n}/shown:0", "lines/s")
    r = ratio(shown, hidden)
    row(f"{n}-register loop, listings shown >= 0.8x hidden",
        "-" if r is None else f"{r:.2f}x ({shown:,.0f} / {hidden:,.0f} lines/s)", None if r is None else r >= 0.8)
    r = ratio(hidden, one_hidden)
    row(f"{n}-register loop hidden >= 0.5x the 1-register loop hidden",
        "-" if r is None else f"{r:.2f}x ({hidden:,.0f} / {one_hidden:,.0f} lines/s)", None if r is None else r >= 0.5)

# A traced run beside fwrite of the same bytes (and the run untraced).
traced = counter("BM_RunProgramTraced/1", "lines/s")
untraced = counter("BM_RunProgramTraced/0", "lines/s")
fw = counter("BM_TraceBytesFwrite", "lines/s")
r = ratio(traced, fw)
row("traced run >= 0.25x fwrite of the same lines",
    "-" if r is None else f"{r:.2f}x ({traced:,.0f} / {fw:,.0f} lines/s; untraced {untraced:,.0f} lines/s)",
    None if r is None else r >= 0.25)

# The data file reader beside numpy.loadtxt.
rd = secs("BM_AsciiReadFromFile")
npy = secs("BM_AsciiNumpyLoadtxt")
r = ratio(rd, npy)
row("data file 12,800 x 8 <= 0.7x numpy.loadtxt",
    "-" if r is None else f"{r:.2f}x ({ms(rd)} / {ms(npy)})", None if r is None else r <= 0.7)

w = max(len(a) for a, _, _ in rows)
print(f"{'goal'.ljust(w)}  {'status':12}  figure")
for goal, figure, status in rows:
    print(f"{goal.ljust(w)}  {status:12}  {figure}")

print("\ndata file, 12800 rows x 8 columns, its peers:")
for name, label in (("BM_AsciiReadFromFile", "ReadFromFile"), ("BM_AsciiFromChars", "std::from_chars"),
                    ("BM_AsciiFscanfLoop", "fscanf loop"), ("BM_AsciiNumpyLoadtxt", "numpy.loadtxt")):
    print(f"  {label:16} {ms(secs(name))}")
PY
