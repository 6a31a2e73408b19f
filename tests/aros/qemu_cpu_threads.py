#!/usr/bin/env python3
"""qemu_cpu_threads.py RUNNER_PID

Waits for the QEMU that run-aros-smp (RUNNER_PID) starts, asks its monitor
for "info cpus" and prints each guest CPU's line, then the number of
distinct host threads the CPUs run on: one per CPU with multi-threaded TCG,
one for all when they take turns."""
import os
import re
import socket
import sys
import time


def qemu_child(runner):
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv = f.read().split(b"\0")
        except OSError:
            continue
        if int(fields[1]) == runner and argv and argv[0].endswith(b"qemu-system-x86_64"):
            return argv
    return None


def monitor_path(argv):
    for arg in argv:
        m = re.match(rb"unix:([^,]+monitor\.sock)", arg)
        if m:
            return m.group(1).decode()
    return None


def info_cpus(path):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(1)
    s.connect(path)
    s.sendall(b"info cpus\n")
    data, deadline = b"", time.time() + 5
    while time.time() < deadline and not (b"thread_id=" in data and data.endswith(b"(qemu) ")):
        try:
            chunk = s.recv(65536)
        except socket.timeout:
            continue
        if not chunk:
            break
        data += chunk
    s.close()
    return [l.strip() for l in data.decode("latin-1").splitlines() if "thread_id=" in l]


def main():
    runner = int(sys.argv[1])
    for _ in range(200):
        argv = qemu_child(runner)
        path = argv and monitor_path(argv)
        if path and os.path.exists(path):
            break
        time.sleep(0.05)
    else:
        print("no QEMU monitor found")
        return
    # QEMU answers on its monitor only from its main loop on, once it has
    # made its CPU threads.
    try:
        lines = info_cpus(path)
    except OSError as e:
        print(f"monitor: {e}")
        return
    for line in lines:
        print(line)
    threads = {m.group(1) for l in lines for m in [re.search(r"thread_id=(\d+)", l)] if m}
    print(f"host threads: {len(threads)}")


main()
