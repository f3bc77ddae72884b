#!/usr/bin/env python3
"""Summarises a test run: how many cases ran, which failed, and the slowest.

    test_summary.py RESULTS_DIR CTEST_JUNIT

RESULTS_DIR holds the GoogleTest reports of the run (one per shard, one per
case that runs alone); CTEST_JUNIT is CTest's own report of its tests. A CTest
test that wrote no GoogleTest report is counted as one case (tools, corpus
replays, smoke runs); a shard that should have written one and did not ended
early, which the summary says.
"""
import glob
import os
import sys
import xml.etree.ElementTree as ElementTree

SLOWEST = 10


def gtest_cases(results_dir):
    """(report name, case name, seconds, outcome, message) of every case in the reports."""
    cases = []
    for path in sorted(glob.glob(os.path.join(results_dir, "*.xml"))):
        report = os.path.splitext(os.path.basename(path))[0]
        try:
            root = ElementTree.parse(path).getroot()
        except ElementTree.ParseError as error:
            print(f"== unreadable report {path}: {error}")
            continue
        for case in root.iter("testcase"):
            if case.get("status", "run") != "run":
                continue  # disabled
            name = f"{case.get('classname')}.{case.get('name')}"
            failure = case.find("failure")
            if failure is not None:
                outcome, message = "failed", failure.get("message", "")
            elif case.get("result") == "skipped" or case.find("skipped") is not None:
                outcome, message = "skipped", ""
            else:
                outcome, message = "passed", ""
            cases.append((report, name, float(case.get("time", 0)), outcome, message))
    return cases


def ctest_tests(junit_path):
    """(name, seconds, outcome) of every CTest test."""
    if not os.path.exists(junit_path):
        return []
    tests = []
    for case in ElementTree.parse(junit_path).getroot().iter("testcase"):
        if case.find("failure") is not None or case.get("status") == "fail":
            outcome = "failed"
        elif case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
            outcome = "skipped"
        else:
            outcome = "passed"
        tests.append((case.get("name"), float(case.get("time", 0)), outcome))
    return tests


def main():
    results_dir, junit_path = sys.argv[1], sys.argv[2]
    cases = gtest_cases(results_dir)
    tests = ctest_tests(junit_path)
    reports = {report for report, *_ in cases}

    other = [t for t in tests if t[0] not in reports]
    silent_shards = [name for name, _, outcome in other if ".shard" in name and outcome != "skipped"]
    other = [t for t in other if t[0] not in silent_shards]

    ran = [c for c in cases if c[3] != "skipped"] + [t for t in other if t[2] != "skipped"]
    skipped = [c for c in cases if c[3] == "skipped"] + [t for t in other if t[2] == "skipped"]
    failed_cases = [c for c in cases if c[3] == "failed"]
    failed_other = [t for t in other if t[2] == "failed"]

    print(f"== {len(ran)} test cases ran ({len(cases)} GoogleTest cases in {len(reports)} processes, "
          f"{len(other)} other CTest tests), {len(skipped)} skipped, "
          f"{len(failed_cases) + len(failed_other)} failed")
    for report, name, _, _, message in failed_cases:
        # The place, then what was expected and seen, on one line.
        lines = [line.strip() for line in message.strip().splitlines() if line.strip()]
        print(f"   FAILED {name} (in {report}): {' | '.join(lines[:4])}")
    for name, _, _ in failed_other:
        print(f"   FAILED {name}")
    for name in silent_shards:
        print(f"   ENDED EARLY {name}: no report of its cases (see its output above; the last"
              f" '[ RUN      ]' line names the case that was running)")
    if tests:
        print(f"== slowest CTest tests (of {len(tests)}):")
        for name, seconds, _ in sorted(tests, key=lambda t: -t[1])[:SLOWEST]:
            print(f"   {seconds:8.2f} s  {name}")
    if cases:
        print("== slowest test cases:")
        for report, name, seconds, _, _ in sorted(cases, key=lambda c: -c[2])[:SLOWEST]:
            print(f"   {seconds:8.2f} s  {name}")


if __name__ == "__main__":
    main()
