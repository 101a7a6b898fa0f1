#!/usr/bin/env python3
"""Cold start of pellorin to its first painted frame, against a minimal Qt
Widgets program in the same run.

Starts a private Xvfb with openbox, then runs both programs alternately
(PELLORIN_QUIT_AFTER_FIRST_FRAME=1 makes each exit right after its first
frame) and reports the median and the spread of the wall-clock times.

Usage: startup_bench.py [BUILD_DIR] [--runs N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TARGET_MS = 400


def time_run(program, env):
    start = time.perf_counter()
    done = subprocess.run([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    elapsed = (time.perf_counter() - start) * 1000
    if done.returncode != 0:
        raise RuntimeError(f"{program} exited with {done.returncode}")
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(__file__), "../../build/release"))
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    pellorin = os.path.join(args.build, "bin", "pellorin")
    peer = os.path.join(args.build, "bin", "startup_peer_minimal_window")
    for p in (pellorin, peer):
        if not os.access(p, os.X_OK):
            sys.exit(f"startup_bench: {p} not built")

    scratch = tempfile.mkdtemp()
    # Xvfb picks a free display itself and writes its number to the pipe.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1440x960x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    os.close(write_end)
    wm = None
    try:
        with os.fdopen(read_end) as pipe:
            line = pipe.readline().strip()
        if not line:
            sys.exit("startup_bench: Xvfb did not start")
        number = int(line)
        env = dict(os.environ, DISPLAY=f":{number}", HOME=scratch, XDG_CONFIG_HOME=f"{scratch}/config",
                   XDG_CACHE_HOME=f"{scratch}/cache", XDG_DATA_HOME=f"{scratch}/data",
                   XDG_RUNTIME_DIR=f"{scratch}/runtime", PELLORIN_QUIT_AFTER_FIRST_FRAME="1")
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        # Warm the page cache once for each, so "cold" means a new process,
        # not a disk read.
        time_run(pellorin, env)
        time_run(peer, env)
        ours, theirs = [], []
        for _ in range(args.runs):
            ours.append(time_run(pellorin, env))
            theirs.append(time_run(peer, env))
    finally:
        if wm:
            wm.terminate()
        xvfb.terminate()
        shutil.rmtree(scratch, ignore_errors=True)

    load = os.getloadavg()
    m_ours, m_peer = statistics.median(ours), statistics.median(theirs)
    print(f"start-up to first frame, {args.runs} runs each (load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}):")
    print(f"  pellorin        median {m_ours:7.1f} ms  min {min(ours):7.1f}  max {max(ours):7.1f}")
    print(f"  minimal Qt app  median {m_peer:7.1f} ms  min {min(theirs):7.1f}  max {max(theirs):7.1f}")
    print(f"  pellorin costs {m_ours - m_peer:+.1f} ms over the minimal program; target < {TARGET_MS} ms: "
          f"{'met' if m_ours < TARGET_MS else 'NOT met'}")


if __name__ == "__main__":
    main()
