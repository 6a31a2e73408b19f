#!/usr/bin/env python3
"""The Linux side of the release test inside AROS.

Reads the readme of an archive unpacked on Linux and writes what AROS runs:
the readme's own unpacking, installation and removal lines, with the checks
between them, as an AROS shell script (run.script), and what its transcript
must show (run.expect, for check_transcript.py): every file the readme lists,
unpacked inside AROS, equal to the Linux unpack and with the rights an AROS
user's unpack gives; the version Version reads from the binary equal to the
one the readme states; the program used from where the readme puts it.

usage: release_plan.py ARCH UNPACKED ARCHIVE_AROS_PATH OUT_DIR [VERSION REVISION INTERFACE]

VERSION REVISION INTERFACE: the Brevanta flichost plays as (default 5 3 9).
Writes OUT_DIR/install.path too: where the readme's installation copies the
binary (flichost loads the plug-in from there). Problems found on the Linux
side are printed as FAIL lines, and the exit status is then 1.
"""
import os
import re
import sys
import zlib

# The archives carry the generic OS ID and no protection bits (the Debian LHA
# writer writes no more), so lhasa sets no mode, and posixc's open ignores
# the one lhasa creates a file with: every unpacked file has the volume's
# default rights, on RAM: these. AROS's Copy keeps them.
UNPACKED_RIGHTS = "----rwed"

RELEASES = {
    "i386": {"archive": "flic-i386-aros", "drawer": "flic", "binary": "flic.bvp"},
    # Native i386 AROS booted from a read-only CD: Brevanta's drawer, the
    # archive and the results are on the FFS volume Work:, which the run
    # formats first.
    "i386-native": {"archive": "flic-i386-aros", "drawer": "flic", "binary": "flic.bvp", "volume": "Work:"},
    "x86_64": {"archive": "seglatch-x86_64-aros", "drawer": "Seglatch", "binary": "Seglatch"},
}
TOOLS = "SYS:T/release/C"


class Readme:
    """The fields, sections and command blocks of an Aminet readme."""

    def __init__(self, text):
        lines = text.split("\n")
        head_end = lines.index("") if "" in lines else len(lines)
        self.fields = dict(re.match(r"([^:]+):\s*(.*)", l).groups() for l in lines[:head_end] if ":" in l)
        self.sections, name = {}, None
        for line in lines[head_end:]:
            if line and not line.startswith(" "):
                name = line.strip()
                self.sections[name] = []
            elif name:
                self.sections[name].append(line)

    def section(self, prefix):
        for name, body in self.sections.items():
            if name.startswith(prefix):
                return body
        return []

    def blocks(self, prefix):
        """The command blocks of a section, each with the paragraph before it:
        runs of lines indented by four that follow a blank line (so not a
        list item's continuation)."""
        blocks, paragraph, previous, in_block = [], [], "", False
        for line in self.section(prefix):
            command = line.startswith("    ") and not line.startswith("     ")
            if command and in_block:
                blocks[-1][1].append(line.strip())
            elif command and previous == "":
                blocks.append((" ".join(paragraph), [line.strip()]))
                in_block = True
            else:
                in_block = False
                if line:
                    paragraph = ([] if previous == "" else paragraph) + [line.strip()]
            previous = line
        return blocks

    def contents(self):
        """The listed files: path and what the readme says of it."""
        listed = []
        for line in self.section("Contents"):
            if line.startswith("  ") and line.strip():
                path, _, said = line.strip().partition(" ")
                listed.append((path, said.strip()))
        return listed


def crc_line(path, local):
    with open(local, "rb") as f:
        data = f.read()
    return f"file {path} size={len(data)} prot={UNPACKED_RIGHTS} crc={zlib.crc32(data):08x}"


def linux_files(root):
    found = set()
    for top, _, files in os.walk(root):
        for name in files:
            found.add(os.path.relpath(os.path.join(top, name), root))
    return found


class Plan:
    def __init__(self, arch, unpacked, archive_path):
        self.release = RELEASES[arch]
        self.unpacked = unpacked
        self.archive_path = archive_path
        self.problems = []
        # A failing line does not end the script, so every check shows.
        self.script = ["FailAt 21", f"Path {TOOLS} ADD"]
        self.expect = []

    def fail(self, message):
        self.problems.append(message)

    def step(self, name, lines, expect=()):
        self.script.append(f'Echo "== {name}"')
        self.script.extend(lines)
        self.expect.append(f"== {name}")
        self.expect.extend(expect)

    def readme(self):
        drawer = self.release["drawer"]
        top = sorted(os.listdir(self.unpacked))
        if top != sorted([drawer, drawer + ".info"]):
            self.fail(f"the archive holds {top} at its top, not the drawer {drawer} and {drawer}.info")
        path = os.path.join(self.unpacked, drawer, drawer + ".readme")
        if not os.path.isfile(path):
            self.fail(f"the archive holds no {drawer}/{drawer}.readme")
            # Another readme still gives the lines to try inside AROS.
            others = sorted(p for p in linux_files(self.unpacked) if p.endswith(".readme"))
            if not others:
                return None
            path = os.path.join(self.unpacked, others[0])
        with open(path, encoding="latin-1") as f:
            return Readme(f.read())

    def unpack(self, readme):
        name = self.release["archive"] + ".lha"
        blocks = readme.blocks("Unpacking")
        if not blocks:
            self.fail("the readme has no unpacking lines")
            return
        lines = [" ".join(self.archive_path if re.split("[:/]", w)[-1] == name else w for w in l.split())
                 for l in blocks[0][1]]
        if lines == blocks[0][1]:
            self.fail(f"the readme's unpacking lines do not name {name}")
        self.step("unpack", lines)

    def files(self, readme):
        listed = [path for path, _ in readme.contents()]
        held = linux_files(self.unpacked)
        for path in sorted(held - set(listed)):
            self.fail(f"the archive holds {path}, which the readme's contents do not list")
        expect = []
        for path in listed:
            local = os.path.join(self.unpacked, path)
            if not os.path.isfile(local):
                self.fail(f"the readme lists {path}, which the archive does not hold")
                expect.append(f"~^file {re.escape(path)} size= ## listed in the readme")
            else:
                expect.append(crc_line(path, local) + " ## unpacked as in the archive, with the rights of an unpack")
        self.step("unpacked", [f"filecheck {path}" for path in listed], expect)

    def version(self, readme):
        binary = f"{self.release['drawer']}/{self.release['binary']}"
        said = dict(readme.contents()).get(binary, "")
        stated = said[:said.find(")") + 1] if ")" in said else ""
        if not stated:
            self.fail(f"the readme's contents state no version for {binary}")
        elif stated.split()[1:2] != [readme.fields.get("Version", "")]:
            self.fail(f"the readme's contents say '{stated}', its Version: field '{readme.fields.get('Version')}'")
        plain = " ".join(stated.split()[:2])
        # With FULL, Version shows the date as the system's locale does; the
        # minimal system has none and shows month/day/year.
        date = re.search(r"\((\d+)\.(\d+)\.(\d+)\)", stated)
        shown = f"{plain} ({date[2]}/{date[1]}/{date[3]})" if date else stated
        self.step("version", [f"Version {binary}", f"Version {binary} FULL"],
                  [f"~^{re.escape(plain)}$ ## the version the readme states",
                   f"~^{re.escape(shown)}$ ## the version and date the readme states"])

    def installed(self, readme):
        """The installation block split into its CD lines and the others."""
        blocks = readme.blocks("Installation")
        if not blocks:
            self.fail("the readme has no installation lines")
            return [], []
        lines = blocks[0][1]
        return [l for l in lines if l.startswith("CD ")], [l for l in lines if not l.startswith("CD ")]

    def copy_target(self, install):
        copies = [l for l in install if l.startswith("Copy ")]
        if not copies:
            self.fail("the readme's installation lines copy nothing")
            return ""
        target = copies[0].split()[-1]
        return target + self.release["binary"] if target.endswith((":", "/")) else target

    def removal(self, readme, target, volume=""):
        blocks = readme.blocks("Removal")
        if not blocks:
            self.fail("the readme has no removal lines")
            return
        self.step("remove", on_volume(blocks[0][1], volume) + [f"filecheck {target}"],
                  [f"file {target} missing ## removed"])

    def installed_copy(self, target):
        local = os.path.join(self.unpacked, self.release["drawer"], self.release["binary"])
        return [crc_line(target, local) + " ## installed where the readme says"] if os.path.isfile(local) else []


def on_volume(lines, volume):
    """The readme's lines for a Brevanta whose drawer is on `volume`, not SYS:."""
    return [l.replace("SYS:", volume) for l in lines] if volume else lines


def prepare_volume(plan, volume):
    """Formats the volume, shows it is FFS, puts the archive into its
    Downloads drawer and makes Brevanta's drawer there."""
    plan.step("volume", ["fmtdisk ATA0P0: Work FFS", "dostype Work:",
                         "copyfiles SYS:T/release/Downloads Work:Downloads",
                         f"copyfiles TO={volume}Applications/Brevanta/Plugins"],
              [f"{volume} dostype 0x444F5301 DOS\\1 FFS ## the archive's volume is FFS",
               f"copied {plan.release['archive']}.lha"])


def plan_plugin(plan, readme, host):
    volume = plan.release.get("volume", "")
    cds, install = plan.installed(readme)
    install = on_volume(install, volume)
    target = plan.copy_target(install)
    plan.step("install", cds + install + [f"filecheck {target}"], plan.installed_copy(target))
    version = " ".join(host)
    results = f"{volume}out.res" if volume else "SYS:T/release/out.res"
    plan.step("play", [f"SYS:T/release/C/flichost {target} SYS:T/release/plan.txt {results} {version}",
                       'Echo "flichost rc=$RC"'], ["flichost rc=0"])
    plan.removal(readme, target, volume)
    return target


def startup_lines(plan, readme):
    for paragraph, lines in readme.blocks("Installation"):
        if "S:User-Startup" in paragraph:
            return lines
    plan.fail("the readme gives no S:User-Startup lines")
    return []


def plan_seglatch(plan, readme):
    """Seglatch starts from the unpacked drawer with the readme's
    S:User-Startup lines before the installation copies it into C:, so that
    only the drawer's copy can be the one that runs."""
    cds, install = plan.installed(readme)
    target = plan.copy_target(install)
    plan.step("start", cds + startup_lines(plan, readme) + ["breakcmd Seglatch find"],
              ["breakcmd: Seglatch is running ## started from the unpacked drawer"])
    plan.step("routed", ["SYS:T/release/hello11"],
              ["Vortan: hand-offs=01 path=System:T/release/hello11 ## an ABI-11 program routed to the emulator"])
    plan.step("ctrl-c", ["breakcmd Seglatch C", "breakcmd Seglatch gone 300", "SYS:T/release/MPlhello"],
              ["breakcmd: Seglatch has ended", "hello: plain program ran as SYS:T/release/MPlhello"])
    plan.step("install", install + [f"filecheck {target}"], plan.installed_copy(target))
    plan.removal(readme, target)
    return target


def main():
    if len(sys.argv) not in (5, 8):
        sys.exit(__doc__)
    arch, unpacked, archive_path, out = sys.argv[1:5]
    host = sys.argv[5:] or ["5", "3", "9"]
    plan = Plan(arch, unpacked, archive_path)
    readme = plan.readme()
    target = ""
    if readme:
        if plan.release.get("volume"):
            prepare_volume(plan, plan.release["volume"])
        plan.unpack(readme)
        plan.files(readme)
        plan.version(readme)
        if arch in ("i386", "i386-native"):
            target = plan_plugin(plan, readme, host)
        else:
            target = plan_seglatch(plan, readme)
        plan.step("end", [])
    # The native runner sends the lines one by one and ends the system itself.
    end = [] if plan.release.get("volume") else ["EndCLI"]
    with open(os.path.join(out, "run.script"), "w") as f:
        f.write("\n".join(plan.script + end) + "\n")
    with open(os.path.join(out, "run.expect"), "w") as f:
        f.write("\n".join(plan.expect) + "\n")
    for problem in plan.problems:
        print(f"FAIL release {plan.release['archive']}.lha: {problem}")
    with open(os.path.join(out, "install.path"), "w") as f:
        f.write(target + "\n")
    return 1 if plan.problems or not readme else 0


if __name__ == "__main__":
    sys.exit(main())
