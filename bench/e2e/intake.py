"""Prints the whole client's intake and footprint figures on the shared MUD corpus.

Every run starts a fresh corpus server and a fresh client under its own Xvfb, waits
for the connection, samples the client idle (CPU from /proc over --idle seconds,
anonymous and private memory), then lets the server send the whole corpus plus
its marker line and stops the clock when the marker reaches VARNHOLM_TRANSCRIPT.

Each run's home holds a settings profile: "on" shows every pane (map, bars, group,
buttons, status bar, channel window, popup buttons), "off" none of them. The
hostile streams (--hostile) are a 20 MB line without a line feed, a stream of
nothing but escape sequences and a stream of nothing but tags; they run with the
panes on. Memory is also given above a bare wx frame with one text control
(bare_frame.cpp, built here with wx-config) sampled under the same X server.

usage: python3 bench/e2e/intake.py [--build build] [--kit ../shared/peers-bench]
                                   [--reps 3] [--mb 20] [--idle 10] [--panes on,off]
                                   [--hostile] [--flood-mb 50]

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


def run_queue_wait(pid):
    """Seconds the client's main thread has spent ready to run but waiting for
    a processor: other load on a shared machine, not the client idling."""
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[1]) / 1e9


def cpu_precise(pid):
    """CPU seconds of all the client's threads, to the nanosecond (the
    scheduler's own count; /proc/<pid>/stat counts in 10 ms ticks, too coarse
    for an idle client)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def smaps(pid):
    out = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            k, _, v = line.partition(":")
            if v.strip().endswith("kB"):
                out[k] = int(v.split()[0])
    return out


HOSTILE = ("longline", "escapes", "tags")

# The pane settings of a profile, all on or all off.
PANE_KEYS = ["hint_button_enable", "direction_button_enable", "fkey_button_display",
             "status_bar", "sky_bar", "exp_display", "hpbar_enable", "enemy_hpbar_enable",
             "group_status_display", "popup_display", "automap_display", "automap_docked",
             "channel_window_enable"]


def write_profile(home, panes):
    """The run's settings: profile "bench" in use from the start, its panes
    all on or all off."""
    folder = os.path.join(home, "Library", "Varnholm")
    os.makedirs(folder)
    with open(os.path.join(folder, "varnholm.cfg"), "w") as f:
        f.write("<system_config_list>\n    <curr_config>bench</curr_config>\n"
                "</system_config_list>\n")
    value = 1 if panes == "on" else 0
    with open(os.path.join(folder, "bench.cfg"), "w") as f:
        f.write("<single_config>\n    <name>bench</name>\n")
        for key in PANE_KEYS:
            f.write("    <%s>%d</%s>\n" % (key, value, key))
        f.write("</single_config>\n")


def hostile_corpus(kind, path, mb):
    """Deterministic hostile streams of about mb megabytes."""
    size = mb * 1000 * 1000
    with open(path, "wb") as f:
        if kind == "longline":  # one line, no line feed until the very end
            unit = bytes(range(33, 127)) * 100
            for _ in range(size // len(unit)):
                f.write(unit)
        elif kind == "escapes":  # nothing but escape sequences
            unit = b"".join(b"\x1b[%d;%dm\x1b[K\x1b[%d;%dH\x1b[0m" % (i % 2, 30 + i % 8, i % 50, i % 80)
                            for i in range(400))
            for _ in range(size // len(unit)):
                f.write(unit)
        elif kind == "tags":  # nothing but tags, known and unknown
            unit = b"".join(b";shp;%d %d %d %d %d %d;ehp;;sdirs;on IC;edirs;;szz%d;x;ezz%d;"
                            % (i, 500, i % 300, 300, i % 90, 100, i % 7, i % 7)
                            for i in range(200))
            for _ in range(size // len(unit)):
                f.write(unit)
        f.write(b"\r\n")


def build_bare_frame(data):
    """The yardstick binary, built once into the data folder."""
    out = os.path.join(data, "bare_frame")
    src = os.path.join(HERE, "bare_frame.cpp")
    if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(src):
        return out
    flags = subprocess.run(["wx-config", "--cxxflags", "--libs", "core,base"],
                           capture_output=True, text=True, check=True).stdout.split()
    subprocess.run(["g++", "-O2", "-o", out, src] + flags, check=True)
    return out


def bare_memory(binary, display):
    """Anonymous and private memory of the bare frame once it is on screen."""
    home = tempfile.mkdtemp(prefix="vh-bare-")
    p = subprocess.Popen([binary], env=dict(os.environ, DISPLAY=display, HOME=home,
                                            NO_AT_BRIDGE="1"),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(3)
        m = smaps(p.pid)
        return m.get("Anonymous", 0), m.get("Private_Clean", 0) + m.get("Private_Dirty", 0)
    finally:
        p.kill()
        p.wait()
        shutil.rmtree(home, ignore_errors=True)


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


def one_run(rb, binary, corpus, display, xpid, idle, timeout, panes):
    work = tempfile.mkdtemp(prefix="vh-intake-")
    try:
        srv = rb.Server(work, corpus, "varnholm")
        home = os.path.join(srv.d, "home")
        os.makedirs(home)
        if panes in ("on", "off"):
            write_profile(home, panes)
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
            i0, t_i0 = cpu_precise(p.pid), time.monotonic()
            time.sleep(idle)
            idle_cpu = (cpu_precise(p.pid) - i0) / (time.monotonic() - t_i0)
            mem0 = smaps(p.pid)
            c0, (r0, _) = cpu_precise(p.pid), rb.mem_of(p.pid)
            h0 = rb.cpu_of(xpid)
            q0 = run_queue_wait(p.pid)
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
                time.sleep(0.002)
            wall = time.monotonic() - t0
            queued = run_queue_wait(p.pid) - q0
            c1, (r1, hwm) = cpu_precise(p.pid), rb.mem_of(p.pid)
            return {"ok": ok, "cpu": c1 - c0, "wall": wall, "queued": queued, "idle_cpu": idle_cpu,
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
    ap.add_argument("--panes", default="on,off",
                    help="profiles to run: on, off, fresh (a home without settings)")
    ap.add_argument("--hostile", action="store_true",
                    help="also run the hostile streams (long line, escapes, tags)")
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

    normal = list(corpora)
    kinds = [(v, panes) for panes in a.panes.split(",") for v in normal]
    if a.hostile:
        for h in HOSTILE:
            path = os.path.join(a.data, "%s%d.txt" % (h, a.mb))
            if not (os.path.exists(path) and os.path.getsize(path)):
                hostile_corpus(h, path, a.mb)
            corpora[h] = path
            kinds.append((h, "on"))

    xv, display = start_xvfb()
    rows = {k: [] for k in kinds}
    try:
        bare_anon, bare_private = bare_memory(build_bare_frame(a.data), display)
        for rep in range(a.reps):
            order = kinds if rep % 2 == 0 else list(reversed(kinds))
            for k in order:
                v, panes = k
                r = one_run(run_bench, binary, corpora[v], display, xv.pid, a.idle, a.timeout,
                            panes)
                print("rep %d %-8s panes %-5s ok=%s cpu=%.2fs wall=%.2fs (%.2fs waiting for a "
                      "processor) idle=%.2f%% rss %d->%d MB" % (
                    rep, v, panes, r["ok"], r["cpu"], r["wall"], r["queued"], r["idle_cpu"] * 100,
                    r["rss0_kb"] // 1024, r["rss1_kb"] // 1024), flush=True)
                if r["ok"]:
                    r["mb_cpu"] = r["bytes"] / 1e6 / max(r["cpu"], 0.01)
                    r["mb_wall"] = r["bytes"] / 1e6 / r["wall"]
                    r["wall_ratio"] = r["mb_wall"] / r["mb_cpu"]
                    # The same with the time the machine's other load kept
                    # the client waiting for a processor taken out.
                    r["own_wall_ratio"] = r["cpu"] / max(r["wall"] - r["queued"], 0.001)
                    r["per_byte"] = (r["rss1_kb"] - r["rss0_kb"]) * 1024 / r["bytes"]
                    rows[k].append(r)
    finally:
        xv.terminate()
        xv.wait(10)

    print("\nmedian [min-max] of %d runs, %d MB corpus; bare wx frame with one text "
          "control: %.1f MB anonymous, %.1f MB private" % (a.reps, a.mb, bare_anon / 1024,
                                                           bare_private / 1024))
    def line(name, figures):
        print("  %-52s %8.2f [%.2f-%.2f]" % ((name,) + tuple(figures)))

    def intake_lines(v, rs):
        if not rs:
            print("  %s: no run finished" % v)
            return
        line("intake %s, MB per CPU-second" % v, med(rs, "mb_cpu"))
        line("intake %s, MB per wall-second" % v, med(rs, "mb_wall"))
        line("wall intake / CPU intake (%s)" % v, med(rs, "wall_ratio"))
        line("  the same, time waiting for a processor taken out", med(rs, "own_wall_ratio"))
        line("RSS growth per byte received (%s)" % v, med(rs, "per_byte"))
        line("X server CPU-s during intake (%s)" % v, med(rs, "x_cpu"))

    for panes in a.panes.split(","):
        print(" panes %s" % panes)
        every = []
        for v in normal:
            intake_lines(v, rows[(v, panes)])
            every += rows[(v, panes)]
        if every:
            line("CPU while connected and idle, % of a core",
                 (x * 100 for x in med(every, "idle_cpu")))
            line("anonymous memory idle connected, MB", (x / 1024 for x in med(every, "anon_kb")))
            line("private memory idle connected, MB", (x / 1024 for x in med(every, "private_kb")))
            line("anonymous memory above the bare frame, MB",
                 ((x - bare_anon) / 1024 for x in med(every, "anon_kb")))
            line("private memory above the bare frame, MB",
                 ((x - bare_private) / 1024 for x in med(every, "private_kb")))
    if a.hostile:
        print(" hostile streams, panes on")
        for h in HOSTILE:
            intake_lines(h, rows[(h, "on")])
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
