#!/usr/bin/env python3
"""The closing tables of scripts/test.sh: every suite of every build (passed, failed, time) and
every step's time, from the reports the steps left in the folder given (build/ci).

    scripts/test-summary.py build/ci
"""
import json
import os
import re
import sys
import xml.etree.ElementTree as ElementTree
from collections import OrderedDict


def suite_of(test):
    """A test program's tests form its suite (engine_tests); a script's tests are named suite.case."""
    command = test.get("command") or []
    program = os.path.basename(command[0]) if command else ""
    if program.endswith("_tests"):
        return program
    return test["name"].split(".")[0]


def ctest_rows(folder, build):
    report = os.path.join(folder, build + ".xml")
    if not os.path.exists(report):
        return []
    suites = {}
    listing = os.path.join(folder, build + ".json")
    if os.path.exists(listing):
        try:
            with open(listing) as file:
                for test in json.load(file).get("tests", []):
                    suites[test["name"]] = suite_of(test)
        except (OSError, ValueError):
            pass
    rows = OrderedDict()
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        name = case.get("name", "")
        suite = suites.get(name, name.split(".")[0])
        row = rows.setdefault(suite, [0, 0, 0.0])
        if case.get("status") == "run":
            row[0] += 1
        elif case.get("status") != "disabled":
            row[1] += 1
        row[2] += float(case.get("time") or 0)
    return [(build, suite, passed, failed, seconds) for suite, (passed, failed, seconds) in rows.items()]


def fuzz_rows(folder):
    path = os.path.join(folder, "fuzz.log")
    if not os.path.exists(path):
        return []
    passed = failed = 0
    seconds = 0.0
    with open(path) as file:
        for line in file:
            match = re.match(r"fuzz: \S+: \S+ runs in (\S+) s: (\S+)", line)
            if match:
                seconds += float(match.group(1)) if match.group(1) != "?" else 0
                if match.group(2) == "ok":
                    passed += 1
                else:
                    failed += 1
    return [("test", "fuzzing (libFuzzer)", passed, failed, seconds)]


def browser_rows(folder):
    path = os.path.join(folder, "browser.log")
    if not os.path.exists(path):
        return []
    rows = OrderedDict()
    with open(path) as file:
        for line in file:
            match = re.match(r"(\S+) test: ([0-9.]+) s wall time", line)
            if match:
                rows.setdefault(match.group(1), [0, 0, 0.0])[2] = float(match.group(2))
            match = re.match(r"(\S+): (\d+) passed, (\d+) failed", line)
            if match:
                row = rows.setdefault(match.group(1), [0, 0, 0.0])
                row[0] += int(match.group(2))
                row[1] += int(match.group(3))
    return [("web", "browser " + name, passed, failed, seconds) for name, (passed, failed, seconds) in rows.items()]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/ci"
    rows = []
    for build in ("test", "release-tests", "tsan"):
        rows += ctest_rows(folder, build)
        if build == "test":
            rows += fuzz_rows(folder)
    rows += browser_rows(folder)

    print()
    print("%-14s %-36s %7s %7s %9s" % ("build", "suite", "passed", "failed", "time (s)"))
    for build, suite, passed, failed, seconds in rows:
        print("%-14s %-36s %7d %7d %9.1f" % (build, suite, passed, failed, seconds))

    steps = os.path.join(folder, "steps.txt")
    if os.path.exists(steps):
        print()
        print("%-22s %7s %10s %10s" % ("step", "status", "start (s)", "took (s)"))
        with open(steps) as file:
            entries = [line.split() for line in file if line.strip()]
        first = min(float(entry[2]) for entry in entries) if entries else 0
        for name, status, start, end in entries:
            print("%-22s %7s %10.1f %10.1f" % (name, "ok" if status == "0" else "FAILED", float(start) - first,
                                               float(end) - float(start)))
    print()
    total_passed = sum(row[2] for row in rows)
    total_failed = sum(row[3] for row in rows)
    print("total: %d passed, %d failed" % (total_passed, total_failed))


main()
