#!/usr/bin/python3
"""The progress line of long libration-cli runs: shown on standard error while that is a terminal
(a pseudo-terminal here), rewritten in place and wiped at the end; nothing at all when standard
error is a file or a pipe; standard output the same either way."""
import os
import pty
import subprocess
import sys
import tempfile

cli = sys.argv[1]
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
failures = []


def on_terminal(args, out):
    """Runs with standard error on a pseudo-terminal and standard output into the file out;
    returns the exit code and what arrived at the terminal."""
    master, slave = pty.openpty()
    with open(out, "wb") as stdout:
        child = subprocess.Popen([cli, *args], stdout=stdout, stderr=slave, env=env)
    os.close(slave)
    seen = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # EIO: the child has closed its end
            break
        if not chunk:
            break
        seen += chunk
    os.close(master)
    return child.wait(timeout=300), seen.decode()


with tempfile.TemporaryDirectory() as work:
    # Each a second or more long, beyond the half second before the line appears.
    runs = [
        ("table", ["table", "--jd", "2451545", "--count", "300000", "--jobs", "1"], "-"),
        ("extremes", ["extremes", "--jd", "2451545", "--days", "80000"], "-"),
        ("feature", ["feature", "Tycho", "--jd", "2451545", "--step", "0.001", "--count", "300000",
                     "--jobs", "1"], "-"),
        ("render", ["render", "--date", "1.1.1990", "--batches", "1000", "--size", "320x240", "--out"],
         os.path.join(work, "r.gif")),
    ]
    for name, args, file in runs:
        args = args + ([file] if file != "-" else [])
        code, seen = on_terminal(args, os.path.join(work, "terminal.out"))
        if code != 0:
            failures.append(f"{name}: exit {code}: {seen!r}")
            continue
        shown = [part for part in seen.split("\r") if part.strip()]
        prefix = f"libration-cli {name}: "
        if not shown or not all(p.rstrip().startswith(prefix) and p.rstrip().endswith("%") for p in shown):
            failures.append(f"{name}: no progress line on the terminal: {seen!r}")
        else:
            percents = [int(p.rstrip()[len(prefix):-1]) for p in shown]
            if percents != sorted(percents) or not all(0 <= p <= 100 for p in percents):
                failures.append(f"{name}: progress not rising from 0 to 100: {percents}")
        if not seen.endswith("\r") or seen.split("\r")[-2].strip():
            failures.append(f"{name}: the line is not wiped at the end: {seen!r}")
        # Standard error a file, then a pipe: not a byte; standard output as on the terminal.
        with open(os.path.join(work, "file.err"), "wb") as err, open(os.path.join(work, "file.out"), "wb") as out:
            code = subprocess.run([cli, *args], stdout=out, stderr=err, env=env).returncode
        piped = b""
        if name == "table":
            piped = subprocess.run([cli, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env).stderr
        with open(os.path.join(work, "file.err"), "rb") as f:
            if code != 0 or f.read() != b"" or piped != b"":
                failures.append(f"{name}: something on standard error that is no terminal")
        if file == "-":
            with open(os.path.join(work, "file.out"), "rb") as a, open(os.path.join(work, "terminal.out"), "rb") as b:
                if a.read() != b.read():
                    failures.append(f"{name}: standard output differs with a terminal")

    # Rows going to the same terminal show the progress themselves: no line among them.
    master, slave = pty.openpty()
    child = subprocess.Popen([cli, "extremes", "--jd", "2451545", "--days", "30000"],
                             stdout=slave, stderr=slave, env=env)
    os.close(slave)
    seen = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        seen += chunk
    os.close(master)
    if child.wait(timeout=300) != 0 or b"libration-cli extremes:" in seen or seen.count(b"\n") < 5000:
        failures.append("rows to the terminal of standard error have a progress line among them")

    # A short run shows nothing even on a terminal.
    code, seen = on_terminal(["table", "--jd", "2451545", "--count", "10"], os.path.join(work, "short.out"))
    if code != 0 or seen != "":
        failures.append(f"a short table wrote to the terminal: {seen!r}")

if failures:
    print("FAIL")
    for f in failures:
        print(" ", f)
    sys.exit(1)
print("PASS")
