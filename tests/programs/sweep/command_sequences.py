#!/usr/bin/env python3
"""A seeded sweep of short random command sequences through ostrel.

Each sequence makes a workfile and then mixes object commands (series,
groups, spools, COPY, RENAME, DELETE), page commands (PAGECREATE,
PAGESELECT, PAGEDELETE), CLOSEALL and WFCLOSE with views of objects and of
lists (STATS, COR, FREQ, LINE, SHOW, SHEET), the sequences where windows and
the objects they show part ways. Every sequence runs twice, typed on
standard input and as a program file, each in a fresh folder of its own (a
typed graph writes its picture there). A run fails when ostrel ends with a
signal, an abort or a sanitizer's report, or does not end within its
time; an error message and any exit status below 128 are fine.

    command_sequences.py OSTREL [--count N] [--seed S] [--jobs J] [--timeout T]

The same seed always gives the same sequences. A failing sequence is
printed in full, with how it ended, so that it can be run again by hand.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile

SERIES = ["x", "y", "z"]
GROUPS = ["g1", "g2"]
SPOOLS = ["sp1"]
PAGES = ["p1", "p2", "p3"]


def names(rng, pool, low, high):
    return " ".join(rng.choice(pool) for _ in range(rng.randint(low, high)))


def one_command(rng):
    s = lambda: rng.choice(SERIES)
    any_object = lambda: rng.choice(SERIES + GROUPS + SPOOLS)
    choices = [
        lambda: f"series {s()} = nrnd",
        lambda: f"series {s()} = @trend",
        lambda: f"group {rng.choice(GROUPS)} {names(rng, SERIES, 1, 3)}",
        lambda: f"spool {rng.choice(SPOOLS)}",
        lambda: f"copy {any_object()} {any_object()}",
        lambda: f"rename {any_object()} {any_object()}",
        lambda: f"delete {names(rng, SERIES + GROUPS + SPOOLS, 1, 3)}",
        lambda: "closeall",
        lambda: f"pagecreate(page={rng.choice(PAGES)}) q 1990q1 1992q4",
        lambda: f"pageselect {rng.choice(PAGES)}",
        lambda: f"pagedelete {rng.choice(PAGES)}",
        lambda: f"stats {names(rng, SERIES, 1, 3)}",
        lambda: f"cor {names(rng, SERIES, 1, 3)}",
        lambda: f"cov {names(rng, SERIES, 2, 3)}",
        lambda: f"freq {s()}",
        lambda: f"line {s()}",
        lambda: f"show {names(rng, SERIES + GROUPS, 1, 3)}",
        lambda: f"{s()}.stats",
        lambda: f"{s()}.line",
        lambda: f"{rng.choice(SERIES + GROUPS)}.sheet",
        lambda: f"{rng.choice(GROUPS)}.stats",
        lambda: "defaultgroup.cor",
    ]
    return rng.choice(choices)()


def make_sequence(rng):
    lines = [f"wfcreate(page={rng.choice(PAGES)}) q 1990q1 1992q4"]
    if rng.random() < 0.7:
        lines.append("series x = nrnd")
        lines.append("series y = nrnd")
    lines += [one_command(rng) for _ in range(rng.randint(3, 10))]
    ending = rng.random()
    if ending < 0.15:
        lines.append("wfclose")
    if ending < 0.6:
        lines.append("exit")
    return lines


def run(ostrel, lines, typed, timeout):
    folder = tempfile.mkdtemp(prefix="ostrel-sweep-")
    try:
        program = os.path.join(folder, "sequence.prg")
        with open(program, "w") as out:
            out.write("\n".join(lines) + "\n")
        environment = dict(os.environ, TMPDIR=folder)
        with open(program, "rb") if typed else open(os.devnull, "rb") as given:
            command = [ostrel] if typed else [ostrel, program]
            try:
                done = subprocess.run(command, stdin=given, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                      cwd=folder, env=environment, timeout=timeout)
            except subprocess.TimeoutExpired:
                return f"no end within {timeout} s"
        code = done.returncode
        report = done.stderr.decode("utf-8", "replace")
        if "ERROR: AddressSanitizer" in report or "runtime error:" in report:
            # A sanitizer's report ends the run with a status of its own.
            found = [line for line in report.splitlines() if "ERROR:" in line or "runtime error:" in line]
            return f"status {code}: " + found[0].strip()
        if code < 0:
            return f"signal {signal.Signals(-code).name}"
        if code >= 128:
            tail = report.strip().splitlines()[-3:]
            return f"status {code}: " + " / ".join(tail)
        return None
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ostrel")
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--seed", type=int, default=151)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=30.0)
    args = parser.parse_args()
    args.ostrel = os.path.abspath(args.ostrel)

    rng = random.Random(args.seed)
    sequences = [make_sequence(rng) for _ in range(args.count)]
    runs = [(index, typed) for index in range(len(sequences)) for typed in (True, False)]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(run, args.ostrel, sequences[index], typed, args.timeout): (index, typed)
                   for index, typed in runs}
        for future in concurrent.futures.as_completed(futures):
            ended = future.result()
            if ended:
                failures.append((futures[future], ended))
    for (index, typed), ended in sorted(failures):
        road = "standard input" if typed else "program file"
        print(f"sequence {index} ({road}): {ended}")
        for line in sequences[index]:
            print(f"    {line}")
    print(f"{len(sequences)} sequences, {len(runs)} runs, {len(failures)} ended badly")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
