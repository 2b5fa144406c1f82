"""Runs one command and measures it: wall time, CPU time and peak resident
memory, under a wall-clock timeout and a memory limit. A run that passes
either limit is killed and reported as such, never as a number.

The command runs under GNU time, which reports the child's rusage: a child
forked straight from this interpreter would count the interpreter's own
resident pages in its peak (Linux keeps the high-water mark across exec)."""
import dataclasses
import os
import select
import signal
import subprocess
import time

OK, TIMEOUT, MEMORY, FAILED = "ok", "timeout", "memory", "failed"

# how often the resident size is sampled while the child runs
POLL_SECONDS = 0.02


@dataclasses.dataclass
class Measurement:
    status: str                # OK, TIMEOUT, MEMORY or FAILED
    wall: float                # seconds from start to exit (or to the kill)
    cpu: float = 0.0           # user + system seconds of the child
    rss_kib: int = 0           # peak resident set size in KiB
    exit_code: int = 0
    detail: str = ""           # why a run failed, for the table
    stdout: str = ""
    stderr: str = ""

    @property
    def ok(self):
        return self.status == OK


GNU_TIME = "/usr/bin/time"


def resident_kib(pid):
    """The current resident size of pid in KiB, or 0 when it is gone."""
    try:
        with open(f"/proc/{pid}/statm") as f:
            return int(f.read().split()[1]) * (os.sysconf("SC_PAGE_SIZE") // 1024)
    except (OSError, IndexError, ValueError):
        return 0


def tree_resident_kib(pid):
    """The resident size of pid and its descendants, in KiB."""
    total = resident_kib(pid)
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            children = [int(c) for c in f.read().split()]
    except (OSError, ValueError):
        children = []
    return total + sum(tree_resident_kib(c) for c in children)


def read_usage(path):
    """(peak KiB, CPU seconds) from GNU time's report; its last line holds
    the figures (a line before it may tell of a signal or exit status)."""
    try:
        with open(path) as f:
            fields = f.read().split("\n")
        last = [l for l in fields if l.strip()][-1].split()
        return int(last[0]), float(last[1]) + float(last[2])
    except (OSError, IndexError, ValueError):
        return 0, 0.0


def run_measured(cmd, cwd, timeout, mem_limit_kib):
    """Runs cmd in cwd (its output kept in files there) and measures it."""
    out_path = os.path.join(cwd, ".bench-stdout")
    err_path = os.path.join(cwd, ".bench-stderr")
    usage_path = os.path.join(cwd, ".bench-usage")
    timed_cmd = [GNU_TIME, "-o", usage_path, "-f", "%M %U %S", "--"] + list(cmd)
    with open(out_path, "wb") as out, open(err_path, "wb") as err, \
            open(os.devnull, "rb") as inp:
        start = time.perf_counter()
        proc = subprocess.Popen(timed_cmd, cwd=cwd, stdin=inp, stdout=out, stderr=err,
                                start_new_session=True)
        status, wall, wait_status, sampled_kib = watch(proc, start, timeout, mem_limit_kib)
    # a killed run keeps the largest size seen, to tell how far it had grown
    result = Measurement(status=status, wall=wall, rss_kib=sampled_kib,
                         stdout=read_text(out_path), stderr=read_text(err_path))
    if status == OK:
        result.rss_kib, result.cpu = read_usage(usage_path)
        result.exit_code = os.waitstatus_to_exitcode(wait_status)
        if result.exit_code != 0:
            result.status = FAILED
            result.detail = f"exit {result.exit_code}"
    elif status == TIMEOUT:
        result.detail = f"timeout (> {timeout:g} s)"
    else:
        result.detail = f"memory > {mem_limit_kib / 1048576:g} GiB"
    return result


def watch(proc, start, timeout, mem_limit_kib):
    """Waits for proc, killing it past the limits; returns (status, wall
    seconds, wait status, largest resident KiB sampled). A pidfd wakes the
    wait the moment the child exits, so short runs are timed exactly, and
    signals cannot reach a reused process id."""
    pidfd = os.pidfd_open(proc.pid)
    poller = select.poll()
    poller.register(pidfd, select.POLLIN)
    status, sampled = OK, 0
    try:
        while not poller.poll(POLL_SECONDS * 1000):
            sampled = max(sampled, tree_resident_kib(proc.pid))
            if time.perf_counter() - start > timeout:
                status = TIMEOUT
            elif sampled > mem_limit_kib:
                status = MEMORY
            else:
                continue
            kill_group(proc.pid, pidfd)
            break
        _, wait_status = os.waitpid(proc.pid, 0)
        wall = time.perf_counter() - start
    finally:
        os.close(pidfd)
    proc.returncode = wait_status  # reaped here: Popen must not wait again
    return status, wall, wait_status, sampled


def kill_group(pid, pidfd):
    """Ends the child and whatever it started (it leads its own session)."""
    try:
        os.killpg(pid, signal.SIGKILL)
    except ProcessLookupError:
        try:
            signal.pidfd_send_signal(pidfd, signal.SIGKILL)
        except ProcessLookupError:
            pass  # it has exited already


def read_text(path):
    with open(path, errors="replace") as f:
        return f.read()
