#!/usr/bin/env python3
"""Checks an AROS shell transcript against a scenario's .expect file.

The transcript is the shell's output followed by the scenario's log files,
each after a line "--- NAME". Lines of the .expect file:

  TEXT              must appear, in a line after the one the previous TEXT matched
  ~REGEX            the same, as a regular expression
  !TEXT             must appear nowhere
  =same A B         the vector25= values printed with labels A and B are equal
  =differs A B      they differ
  --- NAME          what follows is looked for in the log NAME
  # ...             a comment

"TEXT ## WHY" shows WHY when TEXT is not found; "TEXT ## pending: WHY" marks
a line that only a change not yet made will bring: it is reported as PENDING
and does not fail the scenario. On failure the last lines of the part looked
in are shown.
"""
import re
import sys

TAIL = 15


def sections(lines):
    parts, name = {"": []}, ""
    for line in lines:
        if line.startswith("--- "):
            name = line[4:].strip()
            parts[name] = []
        else:
            parts[name].append(line)
    return parts


def vector_values(lines):
    values = {}
    for line in lines:
        m = re.match(r"\s*(\S+): vector25=(\S+)", line)
        if m:
            values.setdefault(m.group(1), m.group(2))
    return values


def check(transcript, expect):
    parts = sections(transcript)
    values = vector_values(parts[""])
    problems = []
    part, at = "", 0
    for raw in expect:
        rule, _, why = raw.partition(" ## ")
        rule = rule.rstrip()
        if not rule or rule.startswith("#"):
            continue
        if rule.startswith("--- "):
            part, at = rule[4:].strip(), 0
            if part not in parts:
                problems.append((f"the log {part} was not written", part, False))
            continue
        if rule.startswith("!"):
            hits = [l for l in transcript if rule[1:] in l]
            if hits:
                problems.append((f"'{rule[1:]}' appeared: {hits[0].strip()}", "", False))
            continue
        if rule.startswith(("=same ", "=differs ")):
            kind, a, b = rule[1:].split()
            va, vb = values.get(a), values.get(b)
            if va is None or vb is None or (va == vb) != (kind == "same"):
                problems.append((f"vector 25 at '{a}' ({va}) and at '{b}' ({vb}) should be "
                                 f"{'the same' if kind == 'same' else 'different'}", "", False))
            continue
        lines = parts.get(part, [])
        if rule.startswith("~"):
            found = next((i for i in range(at, len(lines)) if re.search(rule[1:], lines[i])), None)
        else:
            found = next((i for i in range(at, len(lines)) if rule in lines[i]), None)
        pending = why.strip().startswith("pending:")
        if found is None:
            where = f" in {part}" if part else ""
            problems.append((f"expected{where}: {rule.lstrip('~')}" + (f"\n    ({why.strip()})" if why else ""),
                             part, pending))
        else:
            at = found + 1
            if pending:
                print(f"NOTE: '{rule.lstrip('~')}' is found now: its pending mark can go")
    return problems, parts


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: check_transcript.py SCENARIO TRANSCRIPT EXPECT")
    scenario = sys.argv[1]
    with open(sys.argv[2], errors="replace") as f:
        transcript = [l.rstrip("\n") for l in f]
    with open(sys.argv[3]) as f:
        expect = [l.rstrip("\n") for l in f]
    problems, parts = check(transcript, expect)
    failed = [p for p in problems if not p[2]]
    pending = [p for p in problems if p[2]]
    for message, _, _ in pending:
        print(f"PENDING {scenario}: {message}")
    if not failed:
        print(f"PASS {scenario}" + (f" (with {len(pending)} pending)" if pending else ""))
        return 0
    print(f"FAIL {scenario}: {len(failed)} problem(s); transcript {sys.argv[2]}")
    for message, _, _ in failed:
        print(f"  {message}")
    shown = set()
    for _, part, _ in failed:
        if part in shown:
            continue
        shown.add(part)
        print(f"  last lines of {part or 'the shell transcript'}:")
        for line in parts.get(part, [])[-TAIL:]:
            print(f"    | {line}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
