#!/usr/bin/env python3
"""The Linux side of the plug-in test inside AROS.

plan:  writes the plan flichost follows inside AROS (one line per file and
       output form, with the frame orders of its two handles) and a JSON copy
       for the check.
check: compares flichost's output with the frames of the reference decoder
       (tests/reference, `reference_frames`), computed on Linux with no code
       of the plug-in: the CRC-32 of every frame, the size and the frame
       count; the rest of the open line (format, depth, delay) is what
       `bvhost info` reports for the same host and interface version.
"""
import argparse
import json
import os
import subprocess
import sys
import zlib

CAPPED = {"larger-than-cap.fli": 1 << 20}  # the host grants 1 MiB in all
# Files whose differences are shown as PENDING and do not fail the test
# (a known difference waiting for a mend); none at present.
PENDING = ()


def bvhost(args, binary=True):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=not binary)


def info(tool, path, version):
    run = bvhost([tool, "info", path, "--host-version", version[0], "--interface-version", version[1]], False)
    if run.returncode == 4:
        return None
    if run.returncode != 0:
        sys.exit(f"plugin_cases: bvhost info {path} failed: {run.stderr.strip()}")
    return dict(line.split("=", 1) for line in run.stdout.split())


_reference_cache = {}


def reference_frames(tool, path):
    """The reference decoder's view of a file: None when it refuses it, else
    its width, height, frame count and per frame the CRC-32s of the 32-bit
    frame, the 8-bit frame with its palette and with a zero palette."""
    if path not in _reference_cache:
        run = subprocess.run([tool, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit(f"plugin_cases: {tool} {path} failed: {run.stderr.strip()}")
        lines = run.stdout.splitlines()
        if lines[0] == "refused":
            _reference_cache[path] = None
        else:
            view = dict(field.split("=", 1) for field in lines[0].split())
            view["crcs"] = [line.split()[2:] for line in lines[1:]]
            _reference_cache[path] = view
    return _reference_cache[path]


def reference_tool(args):
    tool = args.reference or os.path.join(os.path.dirname(os.path.abspath(args.bvhost)), "reference_frames")
    if not os.access(tool, os.X_OK):
        sys.exit(f"plugin_cases: {tool} is missing (build it first: the target reference_frames)")
    return tool


def orders(n):
    """First handle: in order, on after the self-rewind, backward, repeated,
    past the end and negative. Second handle: a jump, back to 0, the last
    twice, past the end."""
    last = max(n - 1, 0)
    a = list(range(n)) + list(range(min(3, n))) + [last, max(n - 2, 0), min(2, last), min(2, last), n, -1]
    b = [min(5, last), 0, last, last, n, min(1, last)]
    return a, b


def case_name(path, form):
    return f"{os.path.basename(path)}-{form}"


def plan(args):
    cases = []
    for path in args.files:
        reference = reference_frames(reference_tool(args), path)
        n = int(reference["frames"]) if reference else 1
        a, b = orders(n)
        for form in (32, 8):
            cases.append({"name": case_name(path, form), "path": path, "form": form,
                          "cap": CAPPED.get(os.path.basename(path), 0), "a": a, "b": b,
                          "aros": args.aros_dir + "/" + os.path.basename(path)})
    with open(args.out, "w") as out:
        for c in cases:
            order = lambda o: ",".join(map(str, o))
            out.write(f"{c['name']} {c['aros']} {c['form']} {c['cap']} {order(c['a'])} {order(c['b'])}\n")
    with open(args.out + ".json", "w") as out:
        json.dump(cases, out)


def reference_crcs(reference, case, version):
    """The CRC-32 of each frame in the case's form, as the reference decoder
    makes it; a host of interface 8 or less gets no palette pointer."""
    column = 0 if case["form"] == 32 else (1 if int(version[1]) > 8 else 2)
    return [crcs[column] for crcs in reference["crcs"]]


def expected_lines(tool, reference_tool, case, version, problems):
    """The lines flichost must write for this case: the frames of the
    reference decoder, the open line's format, depth and delay as bvhost
    reports them. Where the plug-in on Linux opens the file otherwise than
    the reference decoder, that goes to `problems`."""
    name = case["name"]
    details = info(tool, case["path"], version)
    reference = reference_frames(reference_tool, case["path"])
    if (details is None) != (reference is None):
        problems.append(f"{name}: on Linux the plug-in {'refuses' if details is None else 'opens'} the file, "
                        f"the reference decoder {'opens' if details is None else 'refuses'} it")
    if details is None or reference is None:
        return [f"open {name} refused"]
    for field in ("width", "height", "frames"):
        if details[field] != reference[field]:
            problems.append(f"{name}: on Linux the plug-in reports {field}={details[field]}, "
                            f"the reference decoder {reference[field]}")
    lines = [f"open {name} format={details['format']} width={reference['width']} height={reference['height']} "
             f"frames={reference['frames']} depth={details['depth']} delay_ms={details['delay_ms']}"]
    crcs = reference_crcs(reference, case, version)
    pending = {"A": list(case["a"]), "B": list(case["b"])}
    while pending["A"] or pending["B"]:
        for label in ("A", "B"):
            if pending[label]:
                i = pending[label].pop(0)
                value = "null" if i >= len(crcs) else crcs[max(i, 0)]
                lines.append(f"frame {name} {label} {i} {value}")
    return lines


def parse_result(path):
    """flichost's lines by case name, and the session lines."""
    by_case, session = {}, []
    with open(path) as result:
        for line in result:
            words = line.split()
            if len(words) > 1 and words[0] in ("open", "frame", "close"):
                by_case.setdefault(words[1], []).append(line.rstrip("\n"))
            else:
                session.append(line.rstrip("\n"))
    return by_case, session


def refused_more(line, before):
    """For a null frame or a refused open: the host's refusal count it shows,
    when it grew (the host, not the plug-in, ran out of memory)."""
    for word in line.split():
        if word.startswith("refused="):
            count = int(word.split("=")[1])
            return count if count > before else None
    return None


def compare_case(case, want, got, problems, notes):
    """Appends to `problems` what differs; for a PENDING file, to `notes`."""
    if os.path.basename(case["path"]) in PENDING:
        found = []
        compare_case_strictly(case, want, got, found, notes)
        notes.extend(f"PENDING {p}" for p in found)
        return
    compare_case_strictly(case, want, got, problems, notes)


def host_refusals(case, want, got, notes):
    """Where the AROS host ran out of memory (the open, or the second
    handle's open, refused): notes it and leaves out what cannot follow."""
    first = got[0] if got else ""
    if " refused refused=" in first and not want[0].endswith(" refused") and refused_more(first, 0):
        notes.append(f"{case['name']}: host memory refused, the file did not open on AROS")
        return [], [l for l in got if l.startswith("close ")]
    second = [l for l in got if " second handle refused " in l]
    if second and refused_more(second[0], 0):
        notes.append(f"{case['name']}: host memory refused, no second handle on AROS")
        want = [l for l in want if not l.startswith(f"frame {case['name']} B ")]
        got = [l for l in got if l not in second]
    return want, got


def compare_case_strictly(case, want, got, problems, notes):
    want, got = host_refusals(case, want, got, notes)
    refused = undelivered = 0
    got_frames = [l for l in got if not l.startswith("close ")]
    closes = [l for l in got if l.startswith("close ")]
    for i, expect in enumerate(want):
        line = got_frames[i] if i < len(got_frames) else "(missing)"
        bare = " ".join(w for w in line.split() if not w.startswith("refused="))
        if bare == expect:
            continue
        grown = refused_more(line, refused)
        if grown is not None and (" null" in line or " refused" in line):
            refused = grown
            undelivered += 1
            continue
        problems.append(f"{case['name']}: AROS gave '{bare}', the reference decoder '{expect}'")
        if i == 0:
            return  # opened otherwise: its frames cannot compare
    if undelivered:
        notes.append(f"{case['name']}: {undelivered} frames not delivered on AROS, the host's memory refused them")
    if len(got_frames) > len(want):
        problems.append(f"{case['name']}: AROS wrote {len(got_frames) - len(want)} lines more than expected")
    if not closes:
        problems.append(f"{case['name']}: no close line (flichost stopped inside this case)")
    elif not closes[0].endswith("blocks=0 bytes=0 files=0"):
        problems.append(f"{case['name']}: left behind after CloseAnim and FreeFrame: {closes[0]}")


def check_session(session, version):
    want = ["loaded yes entry=found", "lookup missing=0 unknown=null"]
    major, minor = map(int, version[0].split("."))
    announced = "FLI/FLC fli|flc" if (major, minor) > (5, 2) else "none"
    want.append(f"init result=1 words=5.0 announced={announced} extensions(8)=4")
    want.append("end blocks=0 files=0")
    lines = [l for l in session if not l.startswith("segment ")]
    return [f"session: expected '{w}'" for w in want if w not in lines]


def check(args):
    with open(args.plan + ".json") as f:
        cases = json.load(f)
    version = (args.host_version, args.interface_version)
    by_case, session = parse_result(args.result)
    problems, notes = check_session(session, version), []
    frames = 0
    for case in cases:
        want = expected_lines(args.bvhost, reference_tool(args), case, version, problems)
        frames += len(want) - 1
        compare_case(case, want, by_case.get(case["name"], []), problems, notes)
    label = f"host {args.host_version}, interface {args.interface_version}"
    pending = [n[len("PENDING "):] for n in notes if n.startswith("PENDING ")]
    for note in [n for n in notes if not n.startswith("PENDING ")][:10]:
        print(f"  note: {note}")
    if pending:
        print(f"PENDING plug-in on AROS ({label}): {len(pending)} differences from Linux in the files "
              f"with a chunk past the end, until the open learns the file's length; the first of them:")
        for p in pending[:10]:
            print(f"  {p}")
    if problems:
        print(f"FAIL plug-in on AROS ({label}): {len(problems)} differences from the reference decoder; "
              f"the first of them:")
        for p in problems[:25]:
            print(f"  {p}")
        return 1
    print(f"PASS plug-in on AROS ({label}): {len(cases)} cases, {frames} frame requests as the reference decoder's")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("plan")
    p.add_argument("--bvhost", required=True)
    p.add_argument("--reference", help="reference_frames; by default the one beside bvhost")
    p.add_argument("--aros-dir", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("files", nargs="+")
    c = sub.add_parser("check")
    c.add_argument("--bvhost", required=True)
    c.add_argument("--reference", help="reference_frames; by default the one beside bvhost")
    c.add_argument("--plan", required=True)
    c.add_argument("--result", required=True)
    c.add_argument("--host-version", required=True)
    c.add_argument("--interface-version", required=True)
    args = parser.parse_args()
    if args.command == "plan":
        plan(args)
        return 0
    return check(args)


if __name__ == "__main__":
    sys.exit(main())
