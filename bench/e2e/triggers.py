"""Prints the whole client's colour intake of the shared MUD corpus with 0, 100
and 1,000 enabled triggers, and the terminal client of the kit beside it with
the same triggers as its own actions (when it is installed).

The triggers are a mix of plain text and regular expressions, half each. A few
of them highlight words chosen from the corpus so that about 1 % of its lines
match one (the figure found is printed); the others never match. Each run is a
fresh client and server (intake.py's run); runs are interleaved and the order
turns each rep, so compare the ratios, which are taken within one rep.

usage: python3 bench/e2e/triggers.py [--build build] [--kit ../shared/peers-bench]
                                     [--reps 3] [--mb 20] [--counts 0,100,1000]
"""
import argparse
import collections
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import intake  # noqa: E402  the run of one client against the corpus server

ESCAPE = re.compile(r"\x1b\[[0-9;]*[A-Za-z]")


def matching_words(corpus, share=0.01):
    """Words that together appear in about `share` of the corpus's lines,
    rarest first, and the share they reach."""
    with open(corpus, encoding="latin-1") as f:
        lines = [ESCAPE.sub("", line) for line in f]
    seen = collections.Counter()
    for line in lines:
        seen.update(set(re.findall(r"[A-Za-z]{4,}", line)))
    chosen, covered = [], 0
    for word, count in sorted(seen.items(), key=lambda wc: (wc[1], wc[0])):
        if count < len(lines) * share / 20:
            continue  # too rare: it would take hundreds of them
        if covered + count > len(lines) * share:
            break
        chosen.append(word)
        covered += count
    hit = sum(1 for line in lines if any(w in line for w in chosen))
    return chosen, hit / max(len(lines), 1)


def triggers(count, words):
    """(pattern, kind, highlight) of `count` triggers: the matching words,
    then triggers that never match, plain and regular in turn."""
    out = []
    for i, w in enumerate(words[:count]):
        out.append((w, "text", True) if i % 2 == 0 else (r"\b%s\b" % w, "regex", True))
    i = 0
    while len(out) < count:
        if i % 2 == 0:
            out.append(("qzx%05d never" % i, "text", False))
        else:
            out.append((r"^zq(?:%05d|x)\s+\w+ \d{3}$" % i, "regex", False))
        i += 1
    return out


def write_automation(home, defs):
    folder = os.path.join(home, "Library", "Varnholm")
    with open(os.path.join(folder, "bench.automation"), "w") as f:
        f.write('<?xml version="1.0" encoding="ISO-8859-1"?>\n<automation>\n')
        for pattern, kind, lit in defs:
            f.write("    <trigger>\n        <pattern>%s</pattern>\n        <kind>%s</kind>\n"
                    % (escape(pattern), kind))
            if lit:
                f.write("        <highlight>#ff00ff</highlight>\n")
            else:
                f.write("        <command>say never</command>\n")
            f.write("    </trigger>\n")
        f.write("</automation>\n")


def tintin_script(defs, port, buf=10000):
    """The same triggers as the terminal client's actions."""
    lines = ["#config {BUFFER SIZE} {%d}" % buf]
    for pattern, kind, lit in defs:
        text = pattern if kind == "text" else "{%s}" % pattern
        lines.append("#action {%s} {%s}" % (text, "#nop" if lit else "#send {say never}"))
        if lit:
            lines.append("#highlight {%s} {magenta}" % text)
    lines.append("#action {^BENCH-END-OF-CORPUS} {#send {BENCH-DONE}}")
    lines.append("#session s 127.0.0.1 %d" % port)
    return "\n".join(lines) + "\n"


def run_tintin(rb, corpus, defs, settle, timeout):
    work = tempfile.mkdtemp(prefix="vh-triggers-tt-")
    try:
        srv = rb.Server(work, corpus, "tintin")
        script = os.path.join(srv.d, "bench.tin")
        with open(script, "w") as f:
            f.write(tintin_script(defs, srv.port))
        rb.tmux("kill-server", check=False)
        rb.tmux("new-session", "-d", "-x", "160", "-y", "50", "exec %s -G %s" % (rb.TT, script))
        try:
            pid = int(rb.tmux("list-panes", "-F", "#{pane_pid}"))
            tpid = int(rb.tmux("display-message", "-p", "#{pid}"))
            r = rb.measure_peer(srv, pid, [tpid], settle, timeout)
        finally:
            rb.tmux("kill-server", check=False)
        srv.record()
        r["bytes"] = os.path.getsize(corpus)
        return r
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(intake.ROOT, "build"))
    ap.add_argument("--kit", default=os.path.join(intake.ROOT, "..", "shared", "peers-bench"))
    ap.add_argument("--data", default="/tmp/vh-intake")
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--mb", type=int, default=20)
    ap.add_argument("--counts", default="0,100,1000")
    ap.add_argument("--timeout", type=float, default=600)
    a = ap.parse_args()
    sys.path.insert(0, os.path.abspath(a.kit))
    import run_bench as rb

    binary = os.path.abspath(os.path.join(a.build, "varnholm"))
    os.makedirs(a.data, exist_ok=True)
    corpus = os.path.join(a.data, "color%d.txt" % a.mb)
    if not (os.path.exists(corpus) and os.path.getsize(corpus)):
        subprocess.run([sys.executable, os.path.join(a.kit, "gen_corpus.py"), "--variant",
                        "color", "--mb", str(a.mb), "--seed", "1", "-o", corpus], check=True)
    words, share = matching_words(corpus)
    print("%d words chosen; %.2f %% of the corpus's lines hold one" % (len(words), share * 100))
    counts = [int(c) for c in a.counts.split(",")]
    tintin = os.path.exists(rb.TT)
    if not tintin:
        print("the terminal client (%s) is not installed: only this client is measured" % rb.TT)

    original = intake.write_profile

    def profile_with(defs):
        """The profile "bench" current from the start (the system file with
        its prolog line), its definitions read before the corpus comes."""
        def write(home, panes):
            original(home, panes)
            folder = os.path.join(home, "Library", "Varnholm")
            with open(os.path.join(folder, "varnholm.cfg"), "w") as f:
                f.write('<?xml version="1.0" encoding="ISO-8859-1"?>\n\n<system_config_list>\n'
                        "    <curr_config>bench</curr_config>\n</system_config_list>\n")
            if defs:
                write_automation(home, defs)
        return write

    xv, display = intake.start_xvfb()
    rows = collections.defaultdict(list)  # (client, count) -> runs
    try:
        for rep in range(a.reps):
            order = counts if rep % 2 == 0 else list(reversed(counts))
            for n in order:
                defs = triggers(n, words) if n else []
                intake.write_profile = profile_with(defs)
                r = intake.one_run(rb, binary, corpus, display, xv.pid, 0.5, a.timeout, "off")
                r["rep"] = rep
                if r["ok"]:
                    r["mb_cpu"] = r["bytes"] / 1e6 / max(r["cpu"], 0.01)
                    rows[("varnholm", n)].append(r)
                print("rep %d varnholm %5d triggers ok=%s cpu=%.2fs wall=%.2fs" % (
                    rep, n, r["ok"], r["cpu"], r["wall"]), flush=True)
                if tintin:
                    t = run_tintin(rb, corpus, defs, 1.0, a.timeout)
                    t["rep"] = rep
                    if t["ok"]:
                        t["mb_cpu"] = t["bytes"] / 1e6 / max(t["cpu"], 0.01)
                        rows[("tintin", n)].append(t)
                    print("rep %d tintin   %5d triggers ok=%s cpu=%.2fs" % (
                        rep, n, t["ok"], t["cpu"]), flush=True)
    finally:
        intake.write_profile = original
        xv.terminate()
        xv.wait(10)

    print("\nMB of colour corpus per CPU-second, median [min-max] of %d reps; the ratio to "
          "0 triggers is taken within each rep" % a.reps)
    for client in ("varnholm", "tintin"):
        base = {r["rep"]: r["mb_cpu"] for r in rows[(client, 0)]}
        for n in counts:
            rs = rows[(client, n)]
            if not rs:
                continue
            v = [r["mb_cpu"] for r in rs]
            ratios = [r["mb_cpu"] / base[r["rep"]] for r in rs if r["rep"] in base]
            ratio = ("  %.0f %% of 0 triggers [%.0f-%.0f]" % (
                statistics.median(ratios) * 100, min(ratios) * 100, max(ratios) * 100)
                if ratios and n else "")
            print("  %-8s %5d triggers %8.2f [%.2f-%.2f]%s" % (
                client, n, statistics.median(v), min(v), max(v), ratio))


if __name__ == "__main__":
    main()
