#!/usr/bin/env python3
"""Runs a command, and prints the milliseconds from its start to the FIRST_FRAME_PRESENTED line
on its standard output and to its exit:  startup_time.py CMD [ARG...]"""
import subprocess, sys, time

start = time.perf_counter()
proc = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
first = None
for line in proc.stdout:
    if first is None and line.strip() == b"FIRST_FRAME_PRESENTED":
        first = time.perf_counter()
proc.wait()
end = time.perf_counter()
if first is None:
    sys.exit("no FIRST_FRAME_PRESENTED line (exit code %d)" % proc.returncode)
print("RESULT bench=startup first_frame_ms=%.1f exit_ms=%.1f" % ((first - start) * 1000, (end - start) * 1000))
