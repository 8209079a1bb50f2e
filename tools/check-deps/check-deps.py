#!/usr/bin/env python3
"""Checks the layering of the sources over their #include "..." lines.

  engine/    layers by folder, each including only its own layer and those below it:
             base < system < render < input < scene < actions < transitions < text < audio
             < platform < platform/jni; never the player, the host or the tools
  host/      the engine, and of the player only the Java host contract it answers
  vorlen/    the engine; another of the player's subsystems only along an edge of
             allowed-edges.txt (next to this script); never the host or the tools
  tests/engine/  the engine alone (its tests link the engine library alone)

Prints one line per include that breaks a rule (file:line: includes X (why)) and exits 1 when
there is any. Run from anywhere: it checks the files git knows in the repository it lives in.
With --unused it also lists the allowed edges that no include uses.
"""

import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
TOP = HERE.parent.parent
ALLOWED_EDGES = HERE / "allowed-edges.txt"

ENGINE_LAYERS = ["base", "system", "render", "input", "scene", "actions", "transitions", "text",
                 "audio", "platform", "platform/jni"]
# What the host may include of the player: the class paths and signatures of the Java host,
# which the desktop host answers under the same names as the player calls them.
HOST_PLAYER_HEADERS = {"vorlen/player/JniSignatures.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def engine_layer(path):
    """The layer of an engine path ("engine/scene/Node.h" -> "scene"), or None."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "engine":
        return None
    if parts[1] == "platform" and len(parts) >= 4 and parts[2] == "jni":
        return "platform/jni"
    return parts[1] if parts[1] in ENGINE_LAYERS else None


def subsystem(path):
    """The player subsystem of a path ("vorlen/graphics/VLSPage.h" -> "graphics"), or None."""
    parts = path.split("/")
    return parts[1] if len(parts) >= 3 and parts[0] == "vorlen" else None


def read_allowed_edges():
    """{(from, to): reason} from lines "from -> to: reason"."""
    edges = {}
    bad = []
    for number, line in enumerate(ALLOWED_EDGES.read_text().splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        m = re.match(r"^([\w/]+)\s*->\s*([\w/]+)\s*:\s*(\S.*)$", line)
        if not m:
            bad.append(f"{ALLOWED_EDGES.relative_to(TOP)}:{number}: not 'from -> to: reason'")
            continue
        edges[(m.group(1), m.group(2))] = m.group(3)
    return edges, bad


def resolve(including, included, known):
    """The repository path an include names: rooted at the top, else next to the including file."""
    if included in known:
        return included
    beside = str(pathlib.PurePosixPath(including).parent / included)
    return beside if beside in known else None


def check(path, target, edges, used):
    """Why `path` may not include `target`, or None."""
    top = path.split("/")[0]
    ttop = target.split("/")[0]
    if top == "engine":
        if ttop != "engine":
            return f"the engine includes only the engine, not {ttop}/"
        own, other = engine_layer(path), engine_layer(target)
        if own is None:
            return "the including file is in no engine layer folder"
        if other is None:
            return "the included file is in no engine layer folder"
        if ENGINE_LAYERS.index(other) > ENGINE_LAYERS.index(own):
            return f"layer {other} above {own}"
        return None
    if top == "host":
        if ttop in ("engine", "host") or target in HOST_PLAYER_HEADERS:
            return None
        return f"the host includes only the engine and {', '.join(sorted(HOST_PLAYER_HEADERS))}"
    if top == "vorlen":
        if ttop == "engine":
            return None
        if ttop != "vorlen":
            return f"the player includes only the engine and itself, not {ttop}/"
        own, other = subsystem(path), subsystem(target)
        if own is None or other is None or own == other:
            return None  # the umbrella header, or within one subsystem
        if (own, other) in edges:
            used.add((own, other))
            return None
        return f"{own} -> {other} is not in {ALLOWED_EDGES.relative_to(TOP)}"
    if path.startswith("tests/support/"):
        if target.startswith("tests/support/"):
            return None
        return "the shared test helpers include nothing of the project"
    if path.startswith("tests/engine/"):
        # tests/support/ holds helpers free of the engine and the player (scratch folders, a
        # decimal-comma locale), which every suite may share.
        if (ttop == "engine" or target.startswith("tests/engine/")
                or target.startswith("tests/support/")):
            return None
        return "the engine tests include only the engine, their own helpers and tests/support/"
    return None


def main(argv):
    edges, problems = read_allowed_edges()
    files = subprocess.run(["git", "-C", str(TOP), "ls-files", "-z", "--cached", "--others",
                            "--exclude-standard"], check=True,
                           capture_output=True, text=True).stdout.split("\0")
    known = set(f for f in files if f)
    sources = sorted(f for f in known if f.endswith((".h", ".hpp", ".cpp", ".cc", ".c")))
    used = set()
    for path in sources:
        text = (TOP / path).read_text(errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(path, m.group(1), known)
            if target is None:
                continue  # not a file of this repository
            why = check(path, target, edges, used)
            if why:
                problems.append(f"{path}:{number}: includes {m.group(1)} ({why})")
    for p in problems:
        print(p)
    if "--unused" in argv:
        for edge in sorted(set(edges) - used):
            print(f"unused allowed edge: {edge[0]} -> {edge[1]}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
