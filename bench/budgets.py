#!/usr/bin/env python3
"""The frame, start-up and loading budgets, measured side by side on the demo level.

    bench/budgets.py frames   [--rounds N] [--callgrind]   level and empty-scene frames against the bare frame
    bench/budgets.py startup  [--rounds N]                 a windowed start to the first frame against a headless one
                                                           (and whole runs, start to exit, for comparison)
    bench/budgets.py headless                              what drawing costs a headless frame (valgrind)
    bench/budgets.py loading  [--rounds N]                 loading the level against parsing the JSON files it opens
    bench/budgets.py steps    [--rounds N] [--callgrind]   level 01 headless at a fixed step: steps a second, times real time
    bench/budgets.py build    [--jobs N]                   a fresh clone built with N jobs and no compiler cache: the
                                                           game alone, then everything else; wall and CPU time

Every figure is a ratio of two things measured in one run, alternated round by round, so that a
machine whose speed drifts still gives a fair comparison: quote the medians. Windowed runs use
Xvfb at 1280x720 when xvfb-run is installed and no display is set, else SDL's offscreen driver.
--callgrind counts instructions with valgrind instead (software GL on one thread): slow, but the
same on every run. Needs a built tree (make build); --build names another build folder.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH, HEIGHT = 1280, 720
FRAME_BENCHMARKS = ("BM_BareFrame", "BM_EmptySceneFrame", "BM_LevelFrame")
FRAME_BUDGETS = {"BM_LevelFrame": 2.5, "BM_EmptySceneFrame": 1.2}
STARTUP_BUDGET = 3.0
LOADING_BUDGET = 1.25
STEPS_BUDGET = 200.0          # level 01 headless at a fixed step, times real time
GAME_BUILD_BUDGET = 120.0     # wall seconds for the game alone on 4 idle cores
LEVEL = "scenes/levels/Level01"
EMPTY_SCENE = {"type": "Node3D", "name": "Empty", "children": [{"type": "Camera", "name": "Camera"}]}


def ensure_display():
    """Re-runs this script under Xvfb when there is no display and xvfb-run exists."""
    if os.environ.get("DISPLAY") or os.environ.get("WOOLBANE_BUDGETS_NO_XVFB"):
        return
    if shutil.which("xvfb-run"):
        env = dict(os.environ, WOOLBANE_BUDGETS_NO_XVFB="1")
        cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24", sys.executable] + sys.argv
        sys.exit(subprocess.call(cmd, env=env))


def windowed_env():
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    env["SDL_VIDEODRIVER"] = "x11" if env.get("DISPLAY") else "offscreen"
    return env


def display_name():
    return "Xvfb (x11)" if os.environ.get("DISPLAY") else "SDL offscreen"


def timed(cmd, env):
    """Runs a whole process; returns (wall seconds, user + system CPU seconds)."""
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=SOURCE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(cmd)} failed with status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


# What the game prints once its last frame is over (the screenshot, if any, written): with --frames 1,
# the end of the first frame.
FRAMES_DONE = "Ran "


def timed_to_first_frame(cmd, env):
    """Runs a whole process; returns (wall seconds to the end of its first frame, wall seconds to its exit)."""
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, cwd=SOURCE, text=True)
    first = None
    for line in proc.stdout:
        if first is None and line.startswith(FRAMES_DONE):
            first = time.monotonic() - start
    status = proc.wait()
    total = time.monotonic() - start
    if status != 0 or first is None:
        sys.exit(f"{' '.join(cmd)} failed with status {status}, or never finished a frame")
    return first, total


def verdict(ratio, bound):
    return "within" if ratio <= bound else "OVER"


def frames(args):
    bench = os.path.join(args.build, "bench", "bench_frame")
    env = windowed_env()
    if args.callgrind:
        env["LP_NUM_THREADS"] = "0"   # the rasteriser on the calling thread, so every instruction is counted
        counts = {}
        for name in FRAME_BENCHMARKS:
            function = {"BM_BareFrame": "bare_frame", "BM_EmptySceneFrame": "empty_frame", "BM_LevelFrame": "level_frame"}[name]
            counts[name] = callgrind_per_call([bench, f"--benchmark_filter=^{name}/", "--benchmark_min_time=0.01"], env,
                                              f"Stage::{function}")
            print(f"{name:20s} {counts[name] / 1e6:10.2f} M instructions a frame")
        for name, bound in FRAME_BUDGETS.items():
            ratio = counts[name] / counts["BM_BareFrame"]
            print(f"{name} / bare frame: {ratio:.2f} (at most {bound}: {verdict(ratio, bound)})")
        return
    real, cpu = interleaved(bench, env, args.rounds, 0.3)
    print(f"{display_name()}, {WIDTH}x{HEIGHT}, {args.rounds} interleaved rounds; medians, milliseconds a frame")
    for name in FRAME_BENCHMARKS:
        print(f"{name:20s} wall {statistics.median(real[name]):7.3f}   process CPU {statistics.median(cpu[name]):7.3f}")
    for name, bound in FRAME_BUDGETS.items():
        wall = statistics.median(real[name]) / statistics.median(real["BM_BareFrame"])
        proc = statistics.median(cpu[name]) / statistics.median(cpu["BM_BareFrame"])
        print(f"{name} / bare frame: wall {wall:.2f}, CPU {proc:.2f} (at most {bound}: {verdict(wall, bound)}, {verdict(proc, bound)})")


def interleaved(bench, env, rounds, min_time):
    """Runs every benchmark of `bench` `rounds` times, interleaved; each one's wall and CPU times."""
    out_file = f"/tmp/woolbane_budgets_{os.getpid()}.json"
    out = subprocess.run([bench, f"--benchmark_repetitions={rounds}", "--benchmark_enable_random_interleaving=true",
                          f"--benchmark_out={out_file}", "--benchmark_out_format=json", f"--benchmark_min_time={min_time}"],
                         env=env, cwd=SOURCE, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(out.stderr)
    with open(out_file) as f:
        runs = [b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"]
    os.remove(out_file)
    real, cpu = {}, {}
    for b in runs:
        name = b["run_name"].split("/")[0]
        if b.get("error_occurred"):
            sys.exit(f"{name}: {b.get('error_message')}")
        real.setdefault(name, []).append(b["real_time"])
        cpu.setdefault(name, []).append(b["cpu_time"])
    return real, cpu


def callgrind_per_call(cmd, env, function):
    """Instructions one call of `function` costs in the run of `cmd`, from valgrind's call counts."""
    out_file = f"/tmp/woolbane_budgets_{os.getpid()}.callgrind"
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}", f"--toggle-collect=*{function}*"]
                   + cmd, env=env, cwd=SOURCE, capture_output=True, check=True)
    report = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--tree=caller", out_file],
                            capture_output=True, text=True, check=True).stdout
    os.remove(out_file)
    # A block "<cost> (<share>)  < caller (<calls>x)" ... "<cost> (<share>)  *  file:function": the
    # function's callers with what each spent in it and how often it called it.
    callers = []
    for line in report.splitlines():
        calls = re.search(r"\(([\d,]+)x\)", line)
        if "  < " in line and calls:
            callers.append((int(line.split()[0].replace(",", "")), int(calls.group(1).replace(",", ""))))
        elif "  *  " in line and function in line:
            if callers:
                return sum(c for c, _ in callers) / sum(n for _, n in callers)
        elif not line.strip():
            callers = []
    sys.exit(f"no instruction count found for {function}")


def headless(args):
    game = os.path.join(args.build, "woolbane")
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    cmd = [game, "--scene", LEVEL, "--headless", "--fixed-step", "--frames", "300"]
    frame = callgrind_per_call(cmd, env, "SceneTree::advance_fixed")
    render = callgrind_per_call(cmd, env, "RenderModule::present")
    print("headless demo level, 300 frames under valgrind; instructions a frame")
    print(f"whole frame   {frame:12,.0f}")
    print(f"render module {render:12,.0f}  ({100.0 * render / frame:.1f} % of the frame)")


def startup(args):
    game = os.path.join(args.build, "woolbane")
    env = windowed_env()
    windowed = [game, "--scene", LEVEL, "--fixed-step", "--frames", "1", "--width", str(WIDTH), "--height", str(HEIGHT)]
    headless = [game, "--scene", LEVEL, "--headless", "--fixed-step", "--frames", "1"]
    timed(windowed, env)   # warm the file cache
    timed(headless, env)
    firsts = {"windowed": [], "headless": []}
    totals = {"windowed": [], "headless": []}
    ratios, total_ratios = [], []
    for _ in range(args.rounds):
        w = timed_to_first_frame(windowed, env)
        h = timed_to_first_frame(headless, env)
        for kind, (first, total) in (("windowed", w), ("headless", h)):
            firsts[kind].append(first)
            totals[kind].append(total)
        ratios.append(w[0] / h[0])
        total_ratios.append(w[1] / h[1])
    print(f"{display_name()}, {args.rounds} alternated rounds of whole processes; medians")
    for kind in ("windowed", "headless"):
        print(f"{kind:9s} to the end of frame 1 {statistics.median(firsts[kind]):6.3f} s   "
              f"to exit {statistics.median(totals[kind]):6.3f} s")
    ratio = statistics.median(ratios)
    print(f"windowed / headless start to the first frame (median of the pairs' ratios): {ratio:.2f} "
          f"(at most {STARTUP_BUDGET}: {verdict(ratio, STARTUP_BUDGET)}); pairs ranged {min(ratios):.2f}-{max(ratios):.2f}")
    print(f"whole runs, start to exit, for comparison: {statistics.median(total_ratios):.2f}")


def opened_json(game, scene, env):
    """The JSON files of the source folder that a headless start of `scene` opens (strace)."""
    trace = f"/tmp/woolbane_budgets_{os.getpid()}.strace"
    subprocess.run(["strace", "-f", "-e", "trace=openat", "-o", trace, game, "--headless", "--fixed-step", "--frames", "0",
                    "--scene", scene], env=env, cwd=SOURCE, capture_output=True, check=True)
    files = set()
    with open(trace) as f:
        for line in f:
            m = re.search(r'openat\([^,]+, "([^"]+\.json)".*\) = (\d+)', line)
            if m and os.path.abspath(m.group(1)).startswith(SOURCE + os.sep):
                files.add(os.path.relpath(os.path.abspath(m.group(1)), SOURCE))
    os.remove(trace)
    return files


def loading(args):
    game = os.path.join(args.build, "woolbane")
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    empty = f"/tmp/woolbane_budgets_{os.getpid()}_empty.scene.json"
    with open(empty, "w") as f:
        json.dump(EMPTY_SCENE, f)
    files = sorted(opened_json(game, LEVEL, env) - opened_json(game, empty, env))
    os.remove(empty)
    size = sum(os.path.getsize(os.path.join(SOURCE, f)) for f in files)
    env["WOOLBANE_LEVEL_JSON"] = "\n".join(files)
    _, cpu = interleaved(os.path.join(args.build, "bench", "bench_loading"), env, args.rounds, 0.5)
    print(f"{LEVEL}: {len(files)} JSON files opened for the level ({size / 1024:.0f} KiB); "
          f"{args.rounds} interleaved rounds, medians of process CPU, milliseconds")
    load, parse = statistics.median(cpu["BM_LoadLevel"]), statistics.median(cpu["BM_ParseLevelFiles"])
    print(f"BM_LoadLevel        {load:8.2f}")
    print(f"BM_ParseLevelFiles  {parse:8.2f}")
    ratio = load / parse
    print(f"load / parse: {ratio:.2f} (at most {LOADING_BUDGET}: {verdict(ratio, LOADING_BUDGET)})")


def steps(args):
    bench = os.path.join(args.build, "bench", "bench_headless")
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    if args.callgrind:
        count = callgrind_per_call([bench, "--benchmark_repetitions=1"], env, "HeadlessLevel::step")
        print(f"level 01 headless at a fixed step, the recorded visit: {count / 1e6:.3f} M instructions a step")
        return
    out_file = f"/tmp/woolbane_budgets_{os.getpid()}.json"
    subprocess.run([bench, f"--benchmark_repetitions={args.rounds}", f"--benchmark_out={out_file}",
                    "--benchmark_out_format=json"], env=env, cwd=SOURCE, capture_output=True, check=True)
    with open(out_file) as f:
        runs = [b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"]
    os.remove(out_file)
    for b in runs:
        if b.get("error_occurred"):
            sys.exit(f"{b['run_name']}: {b.get('error_message')}")
    rate = statistics.median(b["steps_per_second"] for b in runs)
    times = statistics.median(b["times_real_time"] for b in runs)
    print(f"level 01 headless at a fixed step, {len(runs)} runs of {runs[0]['iterations']} steps; medians of CPU time")
    print(f"steps a second {rate:10.0f}   ({1000.0 / rate:.3f} ms a step)")
    print(f"times real time {times:9.1f} (at least {STEPS_BUDGET:.0f}: {'within' if times >= STEPS_BUDGET else 'UNDER'})")


def build(args):
    """Clones the source tree's committed state afresh and builds it as a new player would (make game),
    then everything else (make build), with no compiler cache; prints each step's wall and CPU time."""
    import tempfile
    work = tempfile.mkdtemp(prefix="woolbane_build_")
    clone = os.path.join(work, "woolbane")
    subprocess.run(["git", "clone", "-q", SOURCE, clone], check=True)
    env = {k: v for k, v in os.environ.items() if not k.endswith("_COMPILER_LAUNCHER") and not k.startswith("CCACHE")}
    subprocess.run(["cmake", "--preset", "dev"], cwd=clone, env=env, check=True, stdout=subprocess.DEVNULL)
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    print(f"fresh clone of {SOURCE} at {subprocess.run(['git', 'rev-parse', '--short', 'HEAD'], cwd=clone, capture_output=True, text=True).stdout.strip()}; "
          f"{args.jobs} jobs, {os.cpu_count()} cores, load average {load} at the start")
    total_wall = total_cpu = 0.0
    for name, target in (("game alone (make game)", ["--target", "woolbane"]), ("everything else (make build)", [])):
        start = time.monotonic()
        proc = subprocess.Popen(["cmake", "--build", "--preset", "dev", "-j", str(args.jobs)] + target, cwd=clone, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.monotonic() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"the build of {clone} failed ({name})")
        cpu = usage.ru_utime + usage.ru_stime
        total_wall += wall
        total_cpu += cpu
        bound = f"   (at most {GAME_BUILD_BUDGET:.0f} s on 4 idle cores)" if target else ""
        print(f"{name:30s} wall {wall:7.1f} s   CPU {cpu / 60:6.1f} min{bound}")
    print(f"{'whole build (make test)':30s} wall {total_wall:7.1f} s   CPU {total_cpu / 60:6.1f} min")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"kept {clone}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["frames", "startup", "headless", "loading", "steps", "build"])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"), help="the build folder (default: build)")
    parser.add_argument("--rounds", type=int, default=10, help="rounds of each measurement (default: 10)")
    parser.add_argument("--callgrind", action="store_true", help="frames, steps: count instructions under valgrind")
    parser.add_argument("--jobs", type=int, default=4, help="build: parallel jobs (default: 4)")
    parser.add_argument("--keep", action="store_true", help="build: keep the fresh clone and its build")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    if args.what in ("frames", "startup") and not args.callgrind:
        ensure_display()
    {"frames": frames, "startup": startup, "headless": headless, "loading": loading, "steps": steps,
     "build": build}[args.what](args)


if __name__ == "__main__":
    main()
