"""Prints the whole client's intake and footprint figures on the shared MUD corpus.

Every run starts a fresh corpus server and a fresh client under its own Xvfb, waits
for the connection, samples the client idle (CPU from /proc over --idle seconds,
anonymous and private memory), then lets the server send the whole corpus plus
its marker line and stops the clock when the marker reaches VARNHOLM_TRANSCRIPT.

usage: python3 bench/e2e/intake.py [--build build] [--kit ../shared/peers-bench]
                                   [--reps 3] [--mb 20] [--idle 10] [--flood-mb 50]

The corpus server, the /proc readers and the corpus generator are the kit's own
(imported from --kit), so these figures compare with the kit's other clients.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")


def smaps(pid):
    out = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            k, _, v = line.partition(":")
            if v.strip().endswith("kB"):
                out[k] = int(v.split()[0])
    return out


def start_xvfb():
    r, w = os.pipe()
    xv = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                           "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    os.close(w)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        display += chunk
    os.close(r)
    return xv, ":" + display.decode().strip()


def one_run(rb, binary, corpus, display, xpid, idle, timeout):
    work = tempfile.mkdtemp(prefix="vh-intake-")
    try:
        srv = rb.Server(work, corpus, "varnholm")
        home = os.path.join(srv.d, "home")
        os.makedirs(home)
        tr = os.path.join(srv.d, "transcript.txt")
        env = dict(os.environ, DISPLAY=display, HOME=home, NO_AT_BRIDGE="1",
                   VARNHOLM_HOST="127.0.0.1", VARNHOLM_PORT=str(srv.port),
                   VARNHOLM_TRANSCRIPT=tr)
        p = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        try:
            if not rb.wait_for(srv.acc, 30):
                raise RuntimeError("client never connected")
            time.sleep(1.5)  # settle: first paint, layout, fonts
            i0, t_i0 = rb.cpu_of(p.pid), time.monotonic()
            time.sleep(idle)
            idle_cpu = (rb.cpu_of(p.pid) - i0) / (time.monotonic() - t_i0)
            mem0 = smaps(p.pid)
            c0, (r0, _) = rb.cpu_of(p.pid), rb.mem_of(p.pid)
            h0 = rb.cpu_of(xpid)
            t0 = time.monotonic()
            open(srv.go, "w").close()
            ok, pos, tail = False, 0, b""
            while time.monotonic() - t0 < timeout:
                if os.path.exists(tr):
                    with open(tr, "rb") as f:
                        f.seek(pos)
                        new = f.read()
                    pos += len(new)
                    tail = (tail + new)[-64:]
                    if b"BENCH-END-OF-CORPUS" in tail:
                        ok = True
                        break
                time.sleep(0.01)
            wall = time.monotonic() - t0
            c1, (r1, hwm) = rb.cpu_of(p.pid), rb.mem_of(p.pid)
            return {"ok": ok, "cpu": c1 - c0, "wall": wall, "idle_cpu": idle_cpu,
                    "anon_kb": mem0.get("Anonymous", 0),
                    "private_kb": mem0.get("Private_Clean", 0) + mem0.get("Private_Dirty", 0),
                    "rss0_kb": r0, "rss1_kb": r1, "hwm_kb": hwm,
                    "x_cpu": rb.cpu_of(xpid) - h0,
                    "bytes": os.path.getsize(corpus) + len(b"BENCH-END-OF-CORPUS\r\n")}
        finally:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(20)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
            srv.record(5)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def med(rows, key):
    vals = [r[key] for r in rows]
    return statistics.median(vals), min(vals), max(vals)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--kit", default=os.path.join(ROOT, "..", "shared", "peers-bench"))
    ap.add_argument("--data", default="/tmp/vh-intake", help="where the corpus is generated")
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--mb", type=int, default=20)
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of idle sampling")
    ap.add_argument("--corpora", default="color,plain")
    ap.add_argument("--timeout", type=float, default=600)
    ap.add_argument("--flood-mb", type=int, default=0,
                    help="also run flood.py with this many MB for the typing latency (0: skip)")
    a = ap.parse_args()
    sys.path.insert(0, os.path.abspath(a.kit))
    import run_bench  # the kit's server wrapper and /proc readers

    binary = os.path.abspath(os.path.join(a.build, "varnholm"))
    os.makedirs(a.data, exist_ok=True)
    corpora = {}
    for v in a.corpora.split(","):
        path = os.path.join(a.data, "%s%d.txt" % (v, a.mb))
        if not (os.path.exists(path) and os.path.getsize(path)):
            subprocess.run([sys.executable, os.path.join(a.kit, "gen_corpus.py"), "--variant", v,
                            "--mb", str(a.mb), "--seed", "1", "-o", path], check=True)
        corpora[v] = path

    xv, display = start_xvfb()
    rows = {v: [] for v in corpora}
    try:
        for rep in range(a.reps):
            order = list(corpora) if rep % 2 == 0 else list(reversed(list(corpora)))
            for v in order:
                r = one_run(run_bench, binary, corpora[v], display, xv.pid, a.idle, a.timeout)
                print("rep %d %-5s ok=%s cpu=%.2fs wall=%.2fs idle=%.2f%% rss %d->%d MB" % (
                    rep, v, r["ok"], r["cpu"], r["wall"], r["idle_cpu"] * 100,
                    r["rss0_kb"] // 1024, r["rss1_kb"] // 1024), flush=True)
                if r["ok"]:
                    r["mb_cpu"] = r["bytes"] / 1e6 / r["cpu"]
                    r["mb_wall"] = r["bytes"] / 1e6 / r["wall"]
                    r["wall_ratio"] = r["mb_wall"] / r["mb_cpu"]
                    r["per_byte"] = (r["rss1_kb"] - r["rss0_kb"]) * 1024 / r["bytes"]
                    rows[v].append(r)
    finally:
        xv.terminate()
        xv.wait(10)

    print("\nmedian [min-max] of %d runs, %d MB corpus" % (a.reps, a.mb))
    def line(name, figures):
        print("  %-44s %8.2f [%.2f-%.2f]" % ((name,) + tuple(figures)))

    for v, rs in rows.items():
        if not rs:
            print("  %s: no run finished" % v)
            continue
        line("intake %s, MB per CPU-second" % v, med(rs, "mb_cpu"))
        line("intake %s, MB per wall-second" % v, med(rs, "mb_wall"))
        line("wall intake / CPU intake (%s)" % v, med(rs, "wall_ratio"))
        line("RSS growth per byte received (%s)" % v, med(rs, "per_byte"))
        line("X server CPU-s during intake (%s)" % v, med(rs, "x_cpu"))
    every = [r for rs in rows.values() for r in rs]
    if every:
        line("CPU while connected and idle, % of a core",
             (x * 100 for x in med(every, "idle_cpu")))
        line("anonymous memory idle connected, MB", (x / 1024 for x in med(every, "anon_kb")))
        line("private memory idle connected, MB", (x / 1024 for x in med(every, "private_kb")))
    if a.flood_mb:
        xv, display = start_xvfb()
        try:
            env = dict(os.environ, DISPLAY=display)
            subprocess.run([sys.executable, os.path.join(HERE, "flood.py"), a.build,
                            str(a.flood_mb)], env=env)
        finally:
            xv.terminate()
            xv.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
