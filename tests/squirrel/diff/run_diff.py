#!/usr/bin/env python3
"""Differential runner: runs each program on our machine (qvsq, qvsq16) and on the packaged
Squirrel (qvsq_packaged), each in its own process, and compares standard output, the error
report and the exit status after the masks below. See README.md for how to run it by hand."""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent
TIMEOUT = 240  # seconds per process: sanitizer builds on a loaded machine are slow; a hang still ends


# ---- masks: differences that carry no meaning -------------------------------------------------

def mask_addresses(text):
    """Pointers printed for tables, closures and the like ("(table : 0x...)")."""
    # The packaged machine prints "0x" before a pointer that %p already prefixes ("0x0x55...").
    # toupper() of such a text gives "0X0X55...".
    return re.sub(r"0[xX](0[xX])?[0-9a-fA-F]+", "0x?", text)


def mask_clock(text):
    """Timings a program prints ("TIME=3.2e-05") differ from run to run."""
    return re.sub(r"TIME=\S+", "TIME=?", text)


def mask_unordered_lines(text):
    """Iterating a table follows its hash order, which is not part of the language: compare the
    lines as a multiset for programs that print while iterating one."""
    return "\n".join(sorted(text.split("\n")))


ALWAYS = [mask_addresses]
OPTIONAL_MASKS = {"clock": mask_clock, "unordered-lines": mask_unordered_lines}


# ---- deliberate differences: faults of the packaged machine that ours does not have -----------
# A program that shows one names it in a "// known: NAME" line; ours is then compared with the
# program's .expected file (its standard output; exit status from "// exit:"), and the packaged
# machine, when it can be run safely, must still differ (else the rule is no longer needed).

@dataclass
class Known:
    why: str
    run_packaged: bool = True


KNOWN = {
    # The language compares instances by identity; the packaged build calls _cmp for ==, !=,
    # array find and switch.
    "instance-identity": Known("== != find switch compare instances by identity"),
    # Integer x % 0 leaves the target's old value there; ours raises "modulo by zero".
    "modulo-by-zero": Known("integer modulo by zero raises an error"),
    # x % y with y not a number (table, string, null) leaves x there too; ours raises the
    # arithmetic error that the other operators raise.
    "modulo-non-number": Known("modulo by a non-number raises an error"),
    # blob.resize keeps the blob's reported length; ours makes it the new size, as documented.
    "blob-resize": Known("blob resize changes the length"),
    # swap2 leaves the upper bits of its argument in the result (swap2(0x0102) is 66049).
    "swap2": Known("swap2 swaps the low 16 bits and gives a 16-bit result"),
    # INT_MIN / -1 and INT_MIN % -1 kill the packaged process with SIGFPE.
    "int-min-by-minus-one": Known("INT_MIN / -1 is INT_MIN, INT_MIN % -1 is 0", run_packaged=False),
    # Unbounded recursion grows the packaged machine's stack until memory runs out.
    "stack-overflow": Known("deep recursion raises a catchable stack overflow", run_packaged=False),
    # Deeply nested source and values overflow the packaged machine's native stack.
    "deep-nesting": Known("deep nesting is a compile error; nested values are released",
                          run_packaged=False),
    # array(-1), resize(-1), blob resize to a negative size: an uncatchable allocation failure.
    "negative-size": Known("negative sizes raise a catchable error", run_packaged=False),
    # Callbacks that change the array they are called for read released slots there.
    "callback-mutation": Known("a callback that changes its array gives a defined result",
                               run_packaged=False),
    # The packaged regexp engine reads "*?", "+?" and "??" as a failed match instead of a lazy
    # quantifier.
    "regexp-lazy": Known("a quantifier followed by ? is lazy"),
    # The packaged engine finds no \b after a word (before a period or at the end of the text).
    "regexp-word-boundary": Known("\\b matches after a word"),
    # The packaged engine's search gives null for an empty match that match accepts.
    "regexp-empty-search": Known("search finds empty matches"),
}


# ---- programs --------------------------------------------------------------------------------

@dataclass
class Case:
    path: Path
    label: str
    compile_only: bool = False
    exit: int | None = 0  # None: any status, as long as both machines agree
    masks: list = field(default_factory=list)
    known: str = ""


def read_headers(case):
    """Reads "// exit: N", "// mask: NAME ..." and "// known: NAME" from the first lines."""
    with open(case.path, encoding="utf-8", errors="replace") as f:
        head = [next(f, "") for _ in range(8)]
    for line in head:
        m = re.match(r"\s*//\s*(exit|mask|known):\s*(.*?)\s*$", line)
        if not m:
            continue
        key, value = m.groups()
        if key == "exit":
            case.exit = int(value)
        elif key == "mask":
            case.masks += value.split()
        else:
            case.known = value
    for name in case.masks:
        if name not in OPTIONAL_MASKS:
            raise SystemExit(f"{case.label}: unknown mask {name}")
    if case.known and case.known not in KNOWN:
        raise SystemExit(f"{case.label}: unknown known difference {case.known}")
    return case


# The language's own samples are read in place, so their masks are listed here.
SAMPLE_MASKS = {"methcall.nut": ["clock"], "classattributes.nut": ["unordered-lines"]}


def collect(spec, root, samples):
    """SPEC is corpus/<area>, samples, builtin (the runtime's scripts) or examples."""
    if spec == "samples":
        if not samples.is_dir():
            return []
        return [Case(p, f"samples/{p.name}", masks=SAMPLE_MASKS.get(p.name, []))
                for p in sorted(samples.glob("*.nut"))]
    if spec == "builtin":
        return [Case(p, str(p.relative_to(root)), compile_only=True)
                for p in sorted((root / "src/script/builtin").glob("*.nut"))]
    if spec == "examples":
        return [Case(p, str(p.relative_to(root)), compile_only=True)
                for p in sorted((root / "examples").rglob("*.nut"))]
    folder = HERE / spec
    if spec.startswith("corpus/") and folder.is_dir():
        return [read_headers(Case(p, str(p.relative_to(HERE))))
                for p in sorted(folder.glob("*.nut"))]
    # Any other folder (generated programs): whatever exit status, as long as both agree; they
    # may print while iterating tables, so their lines are compared as a multiset.
    folder = Path(spec)
    if not folder.is_dir():
        raise SystemExit(f"no such folder: {spec}")
    return [Case(p.resolve(), str(p), exit=None, masks=["unordered-lines"])
            for p in sorted(folder.glob("*.nut"))]


# ---- running ---------------------------------------------------------------------------------

@dataclass
class Result:
    exit: int
    out: str
    err: str

    def show(self):
        return f"exit {self.exit}\n--- stdout\n{self.out}\n--- stderr\n{self.err}"


# The packaged compiler leaks a little after some compile errors; that is not ours to report.
PACKAGED_ENV = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
SANITIZER = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|AddressSanitizer:DEADLYSIGNAL")


def run(shell, case, env=None):
    """Runs one program in a fresh folder, so files it writes stay apart."""
    work = tempfile.mkdtemp(prefix="qvsq-diff-")
    try:
        args = [shell] + (["-c"] if case.compile_only else []) + [str(case.path)]
        try:
            p = subprocess.run(args, cwd=work, capture_output=True, timeout=TIMEOUT, env=env)
        except subprocess.TimeoutExpired:
            return Result(-999, "", f"timed out after {TIMEOUT} s")
        out = p.stdout.decode("utf-8", "replace")
        err = p.stderr.decode("utf-8", "replace")
        return Result(p.returncode, out, err)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def normalise(result, case):
    masks = ALWAYS + [OPTIONAL_MASKS[m] for m in case.masks]
    out, err = result.out, result.err
    for mask in masks:
        out, err = mask(out), mask(err)
    return Result(result.exit, out, err)


def expected(case):
    base = case.path.with_suffix(".expected")
    if not base.exists():
        raise SystemExit(f"{case.label}: known difference without {base.name}")
    err = case.path.with_suffix(".expected.err")
    return Result(case.exit, base.read_text(encoding="utf-8"),
                  err.read_text(encoding="utf-8") if err.exists() else "")


def crashed(result):
    return result.exit < 0 or result.exit == -999 or SANITIZER.search(result.err) is not None


def differs(a, b):
    """None when equal, else a short unified diff of the two results."""
    if a.show() == b.show():
        return None
    lines = difflib.unified_diff(b.show().splitlines(), a.show().splitlines(),
                                 "packaged (or expected)", "ours", lineterm="", n=2)
    return "\n".join(list(lines)[:60])


def read_pending(path):
    pending = {}
    if path and Path(path).exists():
        for line in Path(path).read_text(encoding="utf-8").splitlines():
            line = line.strip()
            if line and not line.startswith("#"):
                name, _, why = line.partition(" ")
                pending[name] = why.strip()
    return pending


def is_ascii(path):
    return all(b < 0x80 for b in path.read_bytes())


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--packaged", required=True, help="qvsq_packaged")
    ap.add_argument("--ours", help="qvsq (8-bit); without it only the packaged side is checked")
    ap.add_argument("--ours16", help="qvsq16: runs the programs whose text is ASCII")
    ap.add_argument("--pending", default=str(HERE / "pending.txt"))
    ap.add_argument("--pending16", default=str(HERE / "pending16.txt"))
    ap.add_argument("--root", default=str(HERE.parents[2]), help="the source tree")
    ap.add_argument("--samples", default=os.environ.get("QV_SQUIRREL_SAMPLES"),
                    help="the language's samples (default: shared/ beside the source tree)")
    ap.add_argument("-v", "--verbose", action="store_true")
    ap.add_argument("--keep", help="copy the programs that differ into this folder")
    ap.add_argument("--write-pending", action="store_true",
                    help="rewrite the pending lists of the sets run with what differs now")
    ap.add_argument("sets", nargs="+",
                    help="corpus/<area>, samples, builtin, examples, or any folder of programs")
    args = ap.parse_args()

    root = Path(args.root)
    if args.samples is None:
        # shared/ lies beside the checkout, wherever that is cloned.
        args.samples = str(root.parent / "shared/squirrel-3.1/samples")
    # The programs run in scratch folders, so the shells are named by absolute paths.
    for name in ("packaged", "ours", "ours16"):
        if getattr(args, name):
            setattr(args, name, str(Path(getattr(args, name)).resolve()))
    sides = [(name, shell, read_pending(pend)) for name, shell, pend in
             (("qvsq", args.ours, args.pending), ("qvsq16", args.ours16, args.pending16)) if shell]
    failures, counts, differing, skipped = [], {}, {}, []
    cases = [c for spec in args.sets for c in collect(spec, root, Path(args.samples))]
    if not cases:
        print("nothing to run (folder absent)")
        return 0

    for case in cases:
        known = KNOWN.get(case.known)
        packaged = None
        if known is None or known.run_packaged:
            packaged = normalise(run(args.packaged, case, PACKAGED_ENV), case)
            if case.exit is None and crashed(packaged):
                skipped.append(case.label)
                continue
            if known is None and case.exit is not None and (
                    crashed(packaged) or packaged.exit != case.exit):
                failures.append(f"{case.label}: the packaged machine does not run it as "
                                f"expected (exit {case.exit}):\n{packaged.show()}")
                continue
        reference = expected(case) if known else packaged
        if known and packaged is not None and not differs(packaged, reference):
            failures.append(f"{case.label}: the packaged machine now gives the expected "
                            f"result; the '{case.known}' rule is no longer needed here")
        for name, shell, pending in sides:
            expect = reference
            if name == "qvsq16" and not is_ascii(case.path):
                # Beyond ASCII, lengths differ by width: such a program carries its own
                # .expected16 for the 16-bit build, or is left to the 8-bit one.
                wide = case.path.with_suffix(".expected16")
                if not wide.exists():
                    continue
                expect = Result(case.exit or 0, wide.read_text(encoding="utf-8"), "")
            ours = normalise(run(shell, case), case)
            diff = differs(ours, expect)
            if crashed(ours) and not diff:
                diff = "crashed"
            if diff:
                differing.setdefault(name, {})[case.label] = pending.get(case.label) or (
                    "crashes" if crashed(ours) else "differs")
            tally = counts.setdefault(name, {"match": 0, "pending": 0, "differ": 0})
            is_pending = case.label in pending
            if diff and is_pending:
                tally["pending"] += 1
                if args.verbose:
                    print(f"pending {name} {case.label}\n{diff}\n")
            elif diff:
                tally["differ"] += 1
                if args.keep:
                    Path(args.keep).mkdir(parents=True, exist_ok=True)
                    shutil.copy(case.path, Path(args.keep) / case.path.name)
                failures.append(f"{case.label}: {name} differs:\n{diff}")
            elif is_pending:
                tally["match"] += 1
                failures.append(f"{case.label}: {name} now matches: remove it from the "
                                f"pending list")
            else:
                tally["match"] += 1

    if args.write_pending:
        labels = {c.label for c in cases}
        for name, shell, pending in sides:
            path = Path(args.pending16 if name == "qvsq16" else args.pending)
            keep = {k: v for k, v in pending.items() if k not in labels}
            keep.update(differing.get(name, {}))
            path.write_text("".join(f"{k} {v}\n" for k, v in sorted(keep.items())),
                            encoding="utf-8")
        print("pending lists rewritten")
        return 0

    for failure in failures:
        print(f"FAIL {failure}\n")
    summary = ", ".join(f"{n}: {t['match']} match, {t['pending']} pending, {t['differ']} differ"
                        for n, t in counts.items())
    if skipped:
        print(f"skipped {len(skipped)} that the packaged machine does not survive: "
              + " ".join(skipped[:20]))
    print(f"{len(cases)} programs ({' '.join(args.sets)}); {summary or 'packaged side only'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
