#!/usr/bin/env python3
"""Start-up cost of the system's processes against a small program of the system.

For `nivoractl --root DIR settings get KEY` (a data command) and for `dbus-send --help`
it runs each command RUNS times and prints the mean CPU time (user + system), and
the largest resident set of one more run; for each host program of BUILD/device-programs it starts the
program in an empty device folder, lets it settle, ends it with SIGTERM and prints the
same figures for the whole run. The shared libraries each loads are counted with ldd.

usage: startup_cost.py BUILD [RUNS]
"""

import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HOSTS = ["SpringBoard", "Preferences", "WeChat", "InCallService"]
HOST_SETTLE_SECONDS = 0.5


def library_count(program):
    listed = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return sum(1 for line in listed.splitlines() if line.strip())


def run_once(command, env=None, settle=None):
    """Runs the command once and returns the CPU seconds it took. A run without
    `settle` must end by itself (dbus-send --help ends with status 1); with it the
    program is ended with SIGTERM after that many seconds."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    if settle is not None:
        time.sleep(settle)
        process.send_signal(signal.SIGTERM)
    status = process.wait()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if settle is None and status not in (0, 1):
        sys.exit(f"{' '.join(command)} failed with status {status}")
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def largest_resident_set(command, env=None, settle=None):
    """The largest resident set (MB) of one run, as /usr/bin/time reports it: the
    resource figures of a child of this interpreter would include the interpreter's
    own memory, which the child had before it ran the program."""
    with tempfile.NamedTemporaryFile("r") as report:
        timed = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        if settle is not None:
            time.sleep(settle)
            with open(f"/proc/{timed.pid}/task/{timed.pid}/children") as children:
                os.kill(int(children.read().split()[0]), signal.SIGTERM)
        timed.wait()
        return int(report.read().split()[-1]) / 1024


def measure(name, command, runs, env=None, settle=None):
    cpu_ms = 1000 * sum(run_once(command, env, settle) for _ in range(runs)) / runs
    rss_mb = largest_resident_set(command, env, settle)
    print(f"{name:<38} {library_count(command[0]):>9} {cpu_ms:>10.2f} {rss_mb:>11.1f}")
    return cpu_ms


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 50
    nivoractl = os.path.join(build, "sim/nivoractl/nivoractl")
    dbus_send = shutil.which("dbus-send")
    if not dbus_send:
        sys.exit("dbus-send is needed for the comparison")
    with tempfile.TemporaryDirectory() as root:
        print(f"{'program':<38} {'libraries':>9} {'CPU ms':>10} {'max RSS MB':>11}")
        reference = measure("dbus-send --help", [dbus_send, "--help"], runs)
        data = measure("nivoractl settings get", [nivoractl, "--root", root, "settings", "get", "NIVORA_CUSTOM_TYPE"], runs)
        env = dict(os.environ, NIVORA_DEVICE_ROOT=root)
        for host in HOSTS:
            program = os.path.join(build, "device-programs", host)
            if os.path.exists(program):
                measure(f"{host} (start, {HOST_SETTLE_SECONDS} s, SIGTERM)", [program], max(3, runs // 10), env, HOST_SETTLE_SECONDS)
        print(f"\nnivoractl settings get: {data:.2f} ms of CPU; aim 3 x dbus-send + 5 ms = {3 * reference + 5:.2f} ms")


if __name__ == "__main__":
    main()
