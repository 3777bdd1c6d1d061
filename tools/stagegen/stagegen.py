#!/usr/bin/env python3
"""Authors candidate stages from the hand-written plan (plan.txt).

Each plan line names a stage, its maze width, a seed and the rooms of its
maze from top to bottom; the generator lays the rooms out, places the
guards, treasures, traps and doors each room asks for, and writes

  - the maps into assets/mapdata/0001.json, after the stages it does not
    plan (those stay exactly as they are), in the plan's order;
  - one layout per planned stage into assets/stageinfo/<id>.prefab.json.

The plan also declares what each stage holds (guards by patrol logic, trap
kinds, doors, treasures); the generator refuses a plan line whose rooms
build something else, so the plan stays a true summary of the content.

What ships is reviewed stage by stage; a stage listed in hand_edits.txt is
left as it is on disk (its map entry and layout), so a hand mend survives
regeneration. Run from anywhere:

  python3 tools/stagegen/stagegen.py            # write every planned stage
  python3 tools/stagegen/stagegen.py --check    # only tell whether the files match the plan
  python3 tools/stagegen/stagegen.py --print X  # draw one stage's maze

Then build/debug/heist_stagecheck judges the result.
"""
import argparse
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAPDATA = os.path.join(ROOT, "assets", "mapdata", "0001.json")
STAGEINFO = os.path.join(ROOT, "assets", "stageinfo")


# ---------------------------------------------------------------- layout ---

class Node:
    """A layout node in world coordinates; children are given in world
    coordinates too and turned into local ones when written."""

    def __init__(self, name, pos=(0, 0), rot=0, scale=None):
        self.name = name
        self.pos = (float(pos[0]), float(pos[1]))  # world x, z
        self.rot = rot  # degrees about the vertical axis
        self.scale = scale  # (x, z) or None
        self.children = []

    def add(self, child):
        self.children.append(child)
        return child


def num(v):
    v = round(v, 4)
    if v == int(v):
        return str(int(v))
    return repr(v)


def vec(x, y, z):
    return "[%s, %s, %s]" % (num(x), num(y), num(z))


def to_local(parent, child):
    """The child's world position in the parent's frame (rotation about y,
    then scale), as the scene tree composes it."""
    import math
    dx = child.pos[0] - parent.pos[0]
    dz = child.pos[1] - parent.pos[1]
    a = math.radians(-parent.rot)
    # The inverse of a yaw by rot: x' = x cos - z sin ... for a yaw of -rot.
    lx = dx * math.cos(a) + dz * math.sin(a)
    lz = -dx * math.sin(a) + dz * math.cos(a)
    sx, sz = parent.scale if parent.scale else (1, 1)
    return lx / sx, lz / sz


def node_text(node, indent, parent):
    """One node as the layouts spell it: name, position (local), rotation
    when turned against the parent, scale when not one, then children."""
    pad = " " * indent
    fields = ['"name": %s' % json.dumps(node.name)]
    if parent is not None:
        lx, lz = to_local(parent, node)
        fields.append('"position": %s' % vec(lx, 0, lz))
        rot = node.rot - parent.rot
        if rot:
            fields.append('"rotation": %s' % vec(0, rot, 0))
    if node.scale:
        fields.append('"scale": %s' % vec(node.scale[0], 1, node.scale[1]))
    if node.children:
        kids = ",\n".join(node_text(c, indent + 4, node) for c in node.children)
        fields.append('"children": [\n%s\n%s  ]' % (kids, pad))
    body = ",\n".join(pad + "  " + f for f in fields)
    return "%s{\n%s\n%s}" % (pad, body, pad)


def layout_text(stage_id, groups):
    origin = Node("", (0, 0))
    parts = []
    for g in groups:
        if not g.children:
            continue
        kids = ",\n".join(node_text(c, 8, origin) for c in g.children)
        parts.append('    {\n      "name": %s,\n      "children": [\n%s\n      ]\n    }' % (json.dumps(g.name), kids))
    return '{\n  "name": "stageinfo_%s",\n  "children": [\n%s\n  ]\n}\n' % (stage_id, ",\n".join(parts))


# ------------------------------------------------------------------ maze ---

class Stage:
    def __init__(self, stage_id, width, seed):
        self.id = stage_id
        self.w = width
        self.rng = random.Random(seed)
        self.rows = []  # lists of cell codes
        self.groups = {n: Node(n) for n in
                       ("Start", "Npc", "Treasure", "Door", "Hole", "Heavy", "Spike", "Laser",
                        "Turret", "Move", "Anim", "Goal")}
        self.count = {"guard": 0, "treasure": 0, "door": 0, "hole": 0, "heavy": 0, "turret": 0,
                      "laser": 0, "spike": 0, "move": 0, "anim": 0}
        self.logics = []  # "S" standing, "W" two places, "C" chain
        self.traps = set()
        self.keys = 0
        self.pending_keys = []  # doors whose keys the rooms below must hold
        self.dividers = []  # the wall rows between rooms
        self.turret_button = None  # a gun room's button and guard column, for the divider below
        self.keep_wall = None  # (row, column): a pusher's wall row, solid round that column
        self.split_wall = None  # (row, column): the wall row under a split band, solid there
        self.wall_row()

    # rows -----------------------------------------------------------------
    def wall_row(self):
        self.rows.append([0] * self.w)
        return len(self.rows) - 1

    def floor_rows(self, h):
        r0 = len(self.rows)
        for _ in range(h):
            self.rows.append([0] + [1] * (self.w - 2) + [0])
        return r0

    def cx(self):
        return (self.w - 1) // 2

    # naming -------------------------------------------------------------
    def next_name(self, kind, prefix):
        n = self.count[kind]
        self.count[kind] += 1
        return "%s_%02d" % (prefix, n)

    def treasure_name(self):
        n = self.count["treasure"]
        self.count["treasure"] += 1
        return "tr_%02d" % (n % 4 + 1), n

    # things ---------------------------------------------------------------
    def treasure(self, x, z):
        name, _ = self.treasure_name()
        self.groups["Treasure"].add(Node(name, (x, z)))

    def guard(self, x, z, rot=0, points=(), carry=False, mirror=False):
        name = self.next_name("guard", "npc")
        g = self.groups["Npc"].add(Node(name, (x, z), rot, (-1, 1) if mirror else None))
        for i, p in enumerate(points):
            g.add(Node("p_%02d" % i, p, rot))
        if carry:
            tname, n = self.treasure_name()
            g.add(Node("%s-%d" % (tname, n), (x, z), rot))
        self.logics.append("S" if not points else "W" if len(points) == 1 else "C")
        return g

    def trap(self, group, kind, prefix, pos, buttons, targets, rot=0):
        node = self.groups[group].add(Node(self.next_name(kind, prefix), pos, rot))
        for b in buttons:
            node.add(Node("trigger", b))
        for t in targets:
            if isinstance(t, tuple) and len(t) == 3:
                node.add(Node("target", (t[0], t[1]), t[2]))
            else:
                node.add(Node("target", t))
        self.traps.add(group)
        return node

    def wall(self, c, r):
        self.rows[r][c] = 0

    # the result -------------------------------------------------------
    def summary(self):
        logic = {"S": 0, "W": 0, "C": 0}
        for l in self.logics:
            logic[l] += 1
        return {
            "guards": "S%dW%dC%d" % (logic["S"], logic["W"], logic["C"]),
            "traps": ",".join(sorted(t.lower() for t in self.traps)) or "-",
            "doors": "%d/%d" % (self.count["door"], self.keys),
            "treasures": str(self.count["treasure"]),
        }


# ----------------------------------------------------------------- rooms ---
#
# Each room takes the rows below the previous one; dividers are the wall
# rows between rooms. Interior columns are 1 .. w-2; every passage is at
# least two cells wide, which the player's body needs.

def room_start(st, args):
    r0 = st.floor_rows(int(args.get("h", 4)))
    c = int(args.get("at", st.cx()))
    st.rows[r0 + 2][c] = 2
    st.groups["Start"].add(Node("start", (c, -(r0 + 2))))
    if "loot" in args:
        st.treasure(1, -(r0 + 3))


def room_loot(st, args):
    h = int(args.get("h", 3))
    r0 = st.floor_rows(h)
    n = int(args.get("n", 2))
    spots = [(1, r0), (st.w - 2, r0), (st.cx(), r0), (1, r0 + h - 1), (st.w - 2, r0 + h - 1)]
    for c, r in spots[:n]:
        st.treasure(c, -r)
    if "cols" in args and h >= 3:
        # Two bars hanging from the top wall, a two-cell lane outside each
        # and two free rows below them.
        for c in (3, st.w - 4):
            if any(st.rows[r0 - 1][cc] > 0 for cc in (c - 1, c, c + 1)):
                continue  # a bar under a gap would narrow it
            for r in range(r0, r0 + h - 2):
                st.wall(c, r)
    if "pillars" in args and h >= 5:
        # Single blocks with two free cells on each side, picked by the seed.
        cols = list(range(3, st.w - 3))
        st.rng.shuffle(cols)
        taken = []
        for c in cols:
            if all(abs(c - t) >= 3 for t in taken) and len(taken) < int(args["pillars"] if args["pillars"] is not True else 2):
                taken.append(c)
        for c in taken:
            st.wall(c, r0 + h // 2)


def room_walk(st, args):
    """A guard walking across the room's middle row; with `hole` or `heavy`
    the trap sits on its path and the button in the room's lower corner
    (or `down` rows lower), out of the guard's line."""
    h = int(args.get("h", 3))
    r0 = st.floor_rows(h)
    z = -(r0 + h // 2) if h % 2 else -(r0 + h / 2 - 0.5)
    if "two" in args:
        z = -(r0 + 1)
    left, right = 1.5, st.w - 2.5
    if args.get("side") == "r":
        left, right = right, left
    g = st.guard(left, z, 90, [(right, z)], carry="carry" in args)
    tx = float(args.get("at", st.cx()))
    # With two walkers every row of the room is within catching range of a
    # walker's line, so their buttons are in the next room down.
    bz = -(r0 + h - 1) - float(args.get("down", 2 if "two" in args else 0))
    if "two" in args and h >= 5:
        # A second walker two rows down, starting from the other side.
        z2 = z - 2
        st.guard(right, z2, -90, [(left, z2)], carry="carry2" in args)
        if "heavyboth" in args:
            # One weight with a marker on each line: released once, it
            # crushes whichever walkers stand under it.
            st.trap("Heavy", "heavy", "heavy", (tx, z), [(1, bz)], [(tx, z), (tx, z2)])
        if "hole2" in args:
            bx2 = st.w - 2 if args.get("btn", "l") == "l" else 1
            st.trap("Hole", "hole", "hole", (tx, z2), [(bx2, bz)], [(tx, z2)])
    bx = 1 if args.get("btn", "l") == "l" else st.w - 2
    if "hole" in args:
        st.trap("Hole", "hole", "hole", (tx, z), [(bx, bz)], [(tx, z)])
    if "heavy" in args:
        st.trap("Heavy", "heavy", "heavy", (tx, z), [(bx, bz)], [(tx, z)])
    if "loot" in args:
        st.treasure(st.w - 2 if bx == 1 else 1, -r0)
    return g


def room_stand(st, args):
    """A standing guard at the room's centre, turning about; a weight or a
    hole under it, its button in a corner of the next room down."""
    h = int(args.get("h", 3))
    r0 = st.floor_rows(h)
    x = float(args.get("x", st.cx()))
    z = -(r0 + h // 2)
    rot = {"l": -90, "r": 90, "u": 0, "d": 180}[args.get("face", "l")]
    st.guard(x, z, rot, carry="carry" in args, mirror="mirror" in args)
    # The button is in the next room down: in the guard's own room the
    # player could not come round the guard to it without being caught.
    bx = 1 if args.get("btn", "l") == "l" else st.w - 2
    bz = -(r0 + h - 1) - float(args.get("down", 2))
    if "heavy" in args:
        st.trap("Heavy", "heavy", "heavy", (x, z), [(bx, bz)], [(x, z)])
    if "hole" in args:
        st.trap("Hole", "hole", "hole", (x, z), [(bx, bz)], [(x, z)])
    if "loot" in args:
        st.treasure(1 if bx != 1 else st.w - 2, -r0)


def room_pair(st, args):
    """Two standing guards facing each other across the room on one weight
    with a marker under each; its button is in the next room down, under
    the room's middle, where neither sees it."""
    h = 3
    r0 = st.floor_rows(h)
    z = -(r0 + 1)
    xl, xr = 3.0, float(st.w - 4)
    st.guard(xl, z, 90, carry=True)
    st.guard(xr, z, -90, carry=True, mirror="mirror" in args)
    st.trap("Heavy", "heavy", "heavy", (st.cx(), z), [(st.cx(), -(r0 + h + 1))], [(xl, z), (xr, z)])
    if "loot" in args:
        st.treasure(st.cx(), -r0)


def room_chain(st, args):
    """A guard walking a chain of places round a block in the room's middle
    and back: along the top, down the right passage and along the bottom
    (with `short`, only the top and the right passage, reversing at both
    ends). The hole lies on its last leg; its button is in the next room
    down, right under the passage, where the guard never comes."""
    h = int(args.get("h", 5))
    r0 = st.floor_rows(h)
    a, b = 4, st.w - 5
    for c in range(a, b + 1):
        st.wall(c, r0 + h // 2)
    zt, zb = -(r0 + 0.5), -(r0 + h - 1.5)
    right = b + 1.5
    pts = [(right, zt), (right, zb), (1.5, zb)]
    if "short" in args:
        pts = pts[:2]
    st.guard(1.5, zt, 90, pts, carry="carry" in args)
    if "hole" in args:
        if "short" in args:
            at = (right, -(r0 + h // 2))
        else:
            at = (float(args.get("at", st.cx())), zb)
        button = (st.w - 2, -(r0 + h // 2)) if args.get("btn") == "in" else (st.w - 2, -(r0 + h + 1))
        st.trap("Hole", "hole", "hole", at, [button], [at])
    if "loot" in args:
        st.treasure(st.cx(), -(r0 + h // 2 + 1) if "low" in args else -r0)


def room_turret(st, args):
    """A turret on the left wall firing along the row a guard walks up and
    down across; the button in a lower corner of the room, on the side of
    the way in from below (the right one unless every gap is left of the
    guard)."""
    h = int(args.get("h", 4))
    r0 = st.floor_rows(h)
    z = -(r0 + 1)
    gx = float(args.get("gx", st.cx() + 1))
    st.guard(gx, -(r0 + 0.5) + 0.0, 90, [(gx, -(r0 + h - 1.5))], carry="carry" in args)
    targets = [(1, z, 90)]
    if "twin" in args:
        # A second gun on the right wall, on the row below, firing back.
        targets.append((st.w - 2, z - 1, -90))
    node = st.trap("Turret", "turret", "turret", (1, z), [(st.w - 2, -(r0 + h - 1))], targets)
    # The guard walks the room's full height, so it cannot be passed below:
    # the divider under the room moves the button to the entrance's side.
    st.turret_button = (node.children[0], gx)
    if "loot" in args:
        st.treasure(st.w - 2, -r0)


def room_laser(st, args):
    """A laser barrier across part of the room: the player goes round its
    open end."""
    size = int(args.get("size", 1))
    # Two free rows on each side of the beam: the body keeps 1.0 from walls
    # and 0.65 from the beam's check points.
    h = int(args.get("h", 5))
    r0 = st.floor_rows(h)
    z = -(r0 + h // 2)
    # The beam's end check point sits on the last floor cell by the wall.
    x = 1 + size if args.get("end", "l") == "l" else st.w - 2 - size
    x = float(args.get("x", x))
    beams = [(x, z)]
    if "zig" in args:
        # Two beams from opposite walls, one free row between them: the
        # way through zigzags. Needs seven rows.
        other = st.w - 2 - size if args.get("end", "l") == "l" else 1 + size
        beams = [(x, -(r0 + 2)), (other, -(r0 + 4))]
    for bx, bz in beams:
        st.groups["Laser"].add(Node("Laser_%d-%d" % (size, st.count["laser"]), (bx, bz)))
        st.count["laser"] += 1
    st.traps.add("Laser")
    if "loot" in args:
        st.treasure(float(args.get("lx", st.cx())), -(r0 if h > 2 else r0))


def room_lane(st, args):
    """A tall room split down the middle by a five-unit beam along z; the two
    halves meet only under the beam's lower end. With `walker` a guard walks
    up and down the left half over a hole whose button is in the right half,
    out of its range."""
    h = 13
    r0 = st.floor_rows(h)
    c = st.cx()
    st.groups["Laser"].add(Node("Laser_5-%d" % st.count["laser"], (c, -(r0 + 5)), 90))
    st.count["laser"] += 1
    st.traps.add("Laser")
    st.treasure(1, -r0)
    st.treasure(st.w - 2, -r0)
    if "walker" in args:
        x = 2.5
        st.guard(x, -(r0 + 1), 0, [(x, -(r0 + 9))], carry="carry" in args)
        st.trap("Hole", "hole", "hole", (x, -(r0 + 5)), [(st.w - 2, -(r0 + 5))], [(x, -(r0 + 5))])


def room_spike(st, args):
    """Spike walls on the room's top row at both sides of a treasure."""
    h = int(args.get("h", 3))
    r0 = st.floor_rows(h)
    c = st.cx()
    spots = [(x, -r0, 180) for x in ((c - 2, c + 2) if "two" in args else (c - 2,))]
    if "side" in args:
        # Spike walls on both side walls of the middle row as well.
        spots += [(1, -(r0 + h // 2), 90), (st.w - 2, -(r0 + h // 2), -90)]
    for x, z, rot in spots:
        st.groups["Spike"].add(Node(st.next_name("spike", "spike"), (x, z), rot))
    st.traps.add("Spike")
    st.treasure(c, -r0)


def room_split(st, args):
    """A band cut by a vertical wall into a narrow left and a wider right
    room, joined by a two-row opening in the wall (`gap=R`, rows below the
    band's top) or, without one, only through the wall rows above and
    below, so the way through snakes from side to side. Each side (`l=`,
    `r=`) holds its own content: `walk` a guard walking up and down over a
    hole, `stand` a turning guard on a weight (either one's button lies in
    the other side, against the wall, where the guard cannot see it),
    `loot`/`low` a treasure in the side's upper/lower outer corner,
    `start` the start, or nothing."""
    h = int(args.get("h", 5))
    r0 = st.floor_rows(h)
    wc = int(args.get("at", 4 if st.w <= 11 else 5))
    opening = () if "gap" not in args else (r0 + int(args["gap"]), r0 + int(args["gap"]) + 1)
    # A wall-row gap astride the split wall would leave a one-cell passage.
    if st.rows[r0 - 1][wc] > 0:
        raise ValueError("%s: the gap above a split band meets its wall at column %d" % (st.id, wc))
    st.split_wall = (r0 + h, wc)
    for r in range(r0, r0 + h):
        if r not in opening:
            st.wall(wc, r)
    sides = {"l": (1, wc - 1), "r": (wc + 1, st.w - 2)}
    for name, (a, b) in sides.items():
        what = args.get(name, "")
        other = "r" if name == "l" else "l"
        # The other side's cell against the wall, for this side's button.
        bx = wc + 1 if name == "l" else wc - 1
        outer = a if name == "l" else b
        mid = (a + b) / 2.0
        zm = -(r0 + h // 2)
        if what == "walk":
            st.guard(mid, -(r0 + 0.5), 180, [(mid, -(r0 + h - 1.5))], carry="carry" in args)
            st.trap("Hole", "hole", "hole", (mid, zm), [(bx, zm)], [(mid, zm)])
        elif what == "stand":
            rot = {"l": -90, "r": 90, "u": 0, "d": 180}[args.get("face", other)]
            st.guard(mid, zm, rot, carry="carry" in args)
            st.trap("Heavy", "heavy", "heavy", (mid, zm), [(bx, zm)], [(mid, zm)])
        elif what == "loot":
            st.treasure(outer, -r0)
        elif what == "low":
            st.treasure(outer, -(r0 + h - 1))
        elif what == "start":
            c = int(round(mid))
            st.rows[r0 + h // 2][c] = 2
            st.groups["Start"].add(Node("start", (c, -(r0 + h // 2))))


def room_push(st, args):
    """A guard walking across the room past a pusher set in the wall row
    below (`from=t`: above) at column `at`; pressed as the guard passes, the
    ram shoves it onto a spike wall on the opposite wall row. The button
    lies behind the pusher's wall, in the next room, out of the guard's
    sight; the wall row must stay solid over the pusher."""
    h = int(args.get("h", 3))
    r0 = st.floor_rows(h)
    sx = float(args.get("at", st.cx()))
    up = args.get("from", "b") == "b"
    # The guard walks 0.8 in front of the ram's base: the ram has to catch
    # it within a few steps of the press, before its side would block the
    # guard instead; in a three-row room that line also keeps clear of the
    # spike plate's two-unit footprint.
    zg = -(r0 + h - 1.5) if up else -(r0 + 0.5)
    left, right = 1.5, st.w - 2.5
    if args.get("side") == "r":
        left, right = right, left
    st.guard(left, zg, 90, [(right, zg)], carry="carry" in args)
    if up:
        spike, base, rot, button = (sx, -r0), (sx, -(r0 + h - 0.7)), 0, (sx, -(r0 + h + 1.8))
        st.keep_wall = (r0 + h, int(sx))
    else:
        spike, base, rot, button = (sx, -(r0 + h - 1)), (sx, -(r0 - 0.3)), 180, (sx, -(r0 - 2.8))
        st.keep_wall = (r0 - 1, int(sx))
        wall = st.rows[r0 - 1]
        if any(wall[c] > 0 for c in range(int(sx) - 1, int(sx) + 2)):
            raise ValueError("%s: the wall row above a pusher has a gap over it" % st.id)
    st.groups["Spike"].add(Node(st.next_name("spike", "spike"), spike, 180 if up else 0))
    st.traps.add("Spike")
    node = st.groups["Anim"].add(Node("push_02-%d" % st.count["anim"], base, rot))
    st.count["anim"] += 1
    node.add(Node("trigger", button))
    node.add(Node("target", base, rot))
    st.traps.add("Anim")
    if "loot" in args:
        st.treasure(st.w - 2 if args.get("side") != "r" else 1, -(r0 + h - 1) if up else -r0)


def room_ring(st, args):
    """A room round a wall block in its middle, a two-cell passage on every
    side of it; the treasures lie against the block's lower face (`n=2`:
    both ends of it), in the middle of the room rather than a corner."""
    h = int(args.get("h", 6))
    r0 = st.floor_rows(h)
    a, b = 3, st.w - 4
    for r in range(r0 + 2, r0 + h - 2):
        for c in range(a, b + 1):
            st.wall(c, r)
    zb = -(r0 + h - 2)
    spots = [(st.cx(), zb), (a, zb), (b, zb)] if args.get("n", "1") != "2" else [(a, zb), (b, zb)]
    for x, z in spots[:int(args.get("n", 1))]:
        st.treasure(x, z)


def niche_stubs(st, r0, h, cols):
    """Wall cells on the given side-wall columns above the middle row and
    two rows below it: a niche one cell deep and two rows tall (a cell
    walled on three sides would leave the wall pieces open), whose
    treasure the player takes from the passage beside it."""
    mid = r0 + h // 2
    for c in cols:
        st.wall(c, mid - 1)
        st.wall(c, mid + 2)
    return mid


def button_spot(st, args, r0, h, x):
    """Where a new room's trap button goes: in the next room down, on the
    second row below the room (`down=N`: N rows below its last row), or
    with `above` on the last row but one of the room above, for a stage
    entered from the top; `btn=l|r` picks the side, else x."""
    if "btn" in args:
        x = 1 if args["btn"] == "l" else st.w - 2
    if "above" in args:
        return (x, -(r0 - 3))
    return (x, -(r0 + h - 1) - float(args.get("down", 2)))


def room_snake(st, args):
    """A band folded by interior walls into a winding two-wide path: an S
    (two walls from opposite sides, eight rows) or with `u` a U (one wall
    from the left, five rows, open on the right). A guard walks the whole
    path and back; the hole on its middle leg (the top leg of a U) has its
    button below the path's left end (see button_spot), pressed while the
    guard is on the middle leg, the far side of a wall from it. With
    `empty` the path holds no guard: a plain winding way."""
    u = "u" in args
    h = 5 if u else 8
    r0 = st.floor_rows(h)
    for c in range(1, st.w - 3):
        st.wall(c, r0 + 2)
    legs = [-(r0 + 0.5), -(r0 + 3.5)] if u else [-(r0 + 0.5), -(r0 + 3.5), -(r0 + 6.5)]
    if not u:
        for c in range(3, st.w - 1):
            st.wall(c, r0 + 5)
    if "empty" in args:
        return
    left, right = 1.5, st.w - 2.5
    # The path runs left to right along the top leg, then down the open end
    # and back along the next leg, and so on.
    pts = []
    x = right
    for i, z in enumerate(legs):
        if i == 0:
            pts.append((right, z))
            continue
        pts.append((x, z))
        x = left if x == right else right
        pts.append((x, z))
    st.guard(left, legs[0], 90, pts, carry="carry" in args)
    if "hole" in args:
        at = (float(args.get("at", st.cx())), legs[1] if not u else legs[0])
        st.trap("Hole", "hole", "hole", at, [button_spot(st, args, r0, h, 1)], [at])
    if "loot" in args:
        # The treasure waits in the corner below the first bend, where the
        # guard turns.
        st.treasure(st.w - 2, -(r0 + h - 1) if u else -(r0 + 3))


def room_hall(st, args):
    """A nine-row room round a central block that a chain guard walks
    round (top, right side, bottom, left side, and back the same way);
    the treasures sit in niches of the side walls beside the block. The
    hole is on the bottom leg, its button in the next room down under the
    right passage, where the guard never comes."""
    h = 9
    r0 = st.floor_rows(h)
    a, b = 4, st.w - 5
    for r in range(r0 + 2, r0 + 7):
        for c in range(a, b + 1):
            st.wall(c, r)
    n = int(args.get("n", 2))
    cols = [1, st.w - 2][:n]
    mid = niche_stubs(st, r0, h, cols)
    zt, zb = -(r0 + 0.5), -(r0 + 7.5)
    xl, xr = 2.5, st.w - 3.5
    pts = [(xr, zt), (xr, zb), (xl, zb), (xl, -(r0 + 1.5))]
    st.guard(xl, zt, 90, pts, carry="carry" in args)
    for c in cols:
        st.treasure(c, -mid)
    if "hole" in args:
        at = (float(args.get("at", st.cx())), zb)
        st.trap("Hole", "hole", "hole", at, [button_spot(st, args, r0, h, st.w - 2)], [at])
    if "heavy" in args:
        at = (xr, -mid)
        st.trap("Heavy", "heavy", "heavy", at, [button_spot(st, args, r0, h, st.w - 2)], [at])


def room_belt(st, args):
    """A five-row room where a guard walks across the middle row over a
    moving floor that shoves it two units down, onto a hole by the bottom
    wall that is off its own line. The hole's button (see button_spot) is
    held while the guard crosses the floor, and drops it. With `up` the
    floor shoves upwards, onto a hole by the top wall."""
    h = 5
    r0 = st.floor_rows(h)
    z = -(r0 + 2)
    left, right = 1.5, st.w - 2.5
    if args.get("side") == "r":
        left, right = right, left
    st.guard(left, z, 90, [(right, z)], carry="carry" in args)
    tx = float(args.get("at", st.cx()))
    up = "up" in args
    # Forward is +z at no turn: a half turn makes the floor carry downwards.
    st.groups["Move"].add(Node("movingfloor-%d" % st.count["move"], (tx, z), 0 if up else 180))
    st.count["move"] += 1
    st.traps.add("Move")
    hz = z + 2.3 if up else z - 2.3
    bx, bz = button_spot(st, args, r0, h, 1)
    st.trap("Hole", "hole", "hole", (tx, hz), [(bx, bz)], [(tx, hz)])
    if "loot" in args:
        st.treasure(st.w - 2 if bx == 1 else 1, -(r0 + h - 1) if up else -r0)


def room_pocket(st, args):
    """The start in a side pocket: a four-row room whose far side is solid
    wall, leaving a pocket `wide` cells across on the left (or with
    `side=r` on the right); the gap above must open into the pocket."""
    h = int(args.get("h", 4))
    r0 = st.floor_rows(h)
    wide = int(args.get("wide", 4))
    right = args.get("side") == "r"
    for r in range(r0, r0 + h):
        for c in range(1, st.w - 1):
            inside = c >= st.w - 1 - wide if right else c <= wide
            if not inside:
                st.wall(c, r)
    c = st.w - 1 - (wide + 1) // 2 if right else (wide + 1) // 2
    st.rows[r0 + h // 2][c] = 2
    st.groups["Start"].add(Node("start", (c, -(r0 + h // 2))))


def room_vault(st, args):
    """Treasures in the middle of a room, round a single block that hides
    them from the row of the way in: n of them (1-3) on the block's top
    and sides."""
    h = int(args.get("h", 5))
    r0 = st.floor_rows(h)
    c = st.cx()
    mid = r0 + h // 2
    st.wall(c, mid)
    spots = [(c, mid - 1), (c - 1, mid), (c + 1, mid)]
    for x, r in spots[:int(args.get("n", 1))]:
        st.treasure(x, -r)


def divider(st, args):
    """A wall row with two-cell gaps at the given columns (each gap's left
    cell); with `door`, the first gap holds a locked door whose key lies in
    the next room down."""
    r = st.wall_row()
    st.dividers.append(r)
    # Without a hand-picked column the seed picks where the gap goes.
    default = "%d" % st.rng.randint(2, st.w - 4)
    gaps = [int(g) for g in args.get("gaps", default).split("+")]
    for g in gaps:
        if st.keep_wall and st.keep_wall[0] == r and g - 1 <= st.keep_wall[1] + 1 and g + 2 >= st.keep_wall[1] - 1:
            raise ValueError("%s: a gap at column %d opens the wall behind a pusher" % (st.id, g))
        if st.split_wall and st.split_wall[0] == r and st.split_wall[1] in (g, g + 1):
            raise ValueError("%s: the gap at column %d below a split band meets its wall" % (st.id, g))
        st.rows[r][g] = 1
        st.rows[r][g + 1] = 1
    if st.turret_button:
        button, gx = st.turret_button
        if all(g + 1 < gx for g in gaps):
            button.pos = (1.0, button.pos[1])
        st.turret_button = None
    if "door" in args:
        g = gaps[0]
        d = st.groups["Door"].add(Node(st.next_name("door", "door"), (g + 0.5, -r), 0, (2, 1)))
        st.count_door = True
        st.pending_keys.append((d, args.get("key", "r")))


def place_keys(st, r0, h):
    for d, side in st.pending_keys:
        # "b": a key in both lower corners, either of which opens the door.
        sides = ("l", "r") if side == "b" else (side,)
        for i, sd in enumerate(sides):
            x = 1 if sd == "l" else st.w - 2
            d.add(Node("key_%02d" % i, (x, -(r0 + h - 1))))
            st.keys += 1
    st.pending_keys = []


ROOMS = {"start": room_start, "loot": room_loot, "walk": room_walk, "stand": room_stand,
         "chain": room_chain, "turret": room_turret, "laser": room_laser, "spike": room_spike,
         "lane": room_lane, "pair": room_pair, "snake": room_snake, "hall": room_hall,
         "belt": room_belt, "pocket": room_pocket, "vault": room_vault, "split": room_split,
         "push": room_push, "ring": room_ring}


def parse_room(text):
    name, _, rest = text.partition(":")
    args = {}
    for part in rest.split(":") if rest else []:
        k, _, v = part.partition("=")
        args[k] = v if v else True
    return name, args


def decorate(st, count):
    """Wall cells picked by the seed, so that mazes built from the same rooms
    still differ: notches against the side walls and stubs hanging from or
    standing on the wall rows, away from every placed node, patrol leg, gap
    and beam, and only where every passage stays two cells wide."""
    busy = set()
    def mark(x, z, rad):
        c, r = int(round(x)), int(round(-z))
        for dr in range(-rad, rad + 1):
            for dc in range(-rad, rad + 1):
                busy.add((c + dc, r + dr))
    def walk(node):
        for ch in node.children:
            mark(ch.pos[0], ch.pos[1], 2)
            walk(ch)
    for g in st.groups.values():
        walk(g)
    for g in st.groups["Npc"].children:
        pts = [g.pos] + [c.pos for c in g.children]
        for (x0, z0), (x1, z1) in zip(pts, pts[1:]):
            for k in range(21):
                mark(x0 + (x1 - x0) * k / 20, z0 + (z1 - z0) * k / 20, 2)
    # The way round a beam runs along the side walls: nothing in its rows.
    for laser in st.groups["Laser"].children:
        size = int(laser.name.split("-")[0].split("_")[1])
        along_z = laser.rot % 180 != 0
        for k in range(-size, size + 1) if along_z else (0,):
            for c in range(st.w):
                mark(c, laser.pos[1] + k, 2)
    for r, row in enumerate(st.rows):
        for c, v in enumerate(row):
            if (r in st.dividers and v > 0) or v == 2:  # a gap, the start
                mark(c, -r, 2)
    rows = st.rows
    H = len(rows)

    def floor(c, r):
        return 0 <= r < H and 0 <= c < st.w and rows[r][c] > 0

    def safe(c, r):
        # Every floor cell round the new wall keeps at most two wall sides,
        # and the 5 x 5 block round it holds no other wall than the outer
        # walls and wall rows, so two-cell passages stay two cells wide.
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            cc, rr = c + dc, r + dr
            if floor(cc, rr):
                walls = sum(not floor(cc + x, rr + y) for x, y in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if walls >= 3:
                    return False
        for rr in range(r - 2, r + 3):
            for cc in range(c - 2, c + 3):
                if (cc, rr) == (c, r) or not (0 < cc < st.w - 1) or not (0 < rr < H - 1):
                    continue
                if rr in st.dividers:
                    continue
                if not floor(cc, rr):
                    return False
        return True

    cands = []
    # Not on the row above the front edge, where a wall cell reads as a hole.
    for r in range(1, H - 2):
        for c in range(1, st.w - 1):
            if rows[r][c] != 1 or (c, r) in busy:
                continue
            side = c in (1, st.w - 2)
            stub = (r - 1 in st.dividers or r == 1) or (r + 1 in st.dividers)
            if side == stub:  # a notch on a side wall, or a stub on a wall row, not both
                continue
            cands.append((c, r))
    st.rng.shuffle(cands)
    done = 0
    for c, r in cands:
        if done >= count:
            break
        rows[r][c] = 0
        if safe(c, r):
            done += 1
        else:
            rows[r][c] = 1


def build(stage_id, width, seed, rooms, notches=6):
    st = Stage(stage_id, width, seed)
    for text in rooms:
        name, args = parse_room(text)
        if name == "|":
            divider(st, args)
            continue
        if name == "gap" or name == "door":
            if name == "door":
                args["door"] = True
            divider(st, args)
            continue
        before = len(st.rows)
        st.turret_button = None
        keys = st.pending_keys
        st.pending_keys = []
        ROOMS[name](st, args)
        # A door's key lies in the room just below it.
        st.pending_keys = keys
        if keys and name != "gap":
            place_keys(st, before, len(st.rows) - before)
    st.wall_row()
    decorate(st, notches)
    return st


# ------------------------------------------------------------------ plan ---

def read_plan(path):
    stages = []
    for raw in open(path, encoding="utf-8"):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        cols = [c.strip() for c in line.split("|")]
        head = cols[0].split()
        idx, sid, width, seed = int(head[0]), head[1], int(head[2]), int(head[3])
        declared = dict(zip(("guards", "traps", "doors", "treasures"), cols[1].split()))
        rooms = cols[2].split()
        idea = cols[3]
        stages.append({"index": idx, "id": sid, "width": width, "seed": seed, "declared": declared,
                       "rooms": rooms, "idea": idea})
    return stages


def hand_edited():
    path = os.path.join(HERE, "hand_edits.txt")
    if not os.path.exists(path):
        return set()
    return {l.split()[0] for l in open(path) if l.strip() and not l.startswith("#")}


def draw(st):
    for row in st.rows:
        print("".join("#" if v == 0 else "S" if v == 2 else "." for v in row))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--plan", default=os.path.join(HERE, "plan.txt"))
    ap.add_argument("--print", dest="show", help="draw one stage's maze and stop")
    ap.add_argument("--check", action="store_true", help="write nothing; fail when a file differs from the plan")
    a = ap.parse_args()
    plan = read_plan(a.plan)
    keep = hand_edited()
    built = []
    bad = False
    for p in plan:
        st = build(p["id"], p["width"], p["seed"], p["rooms"])
        got = st.summary()
        if a.show and a.show != p["id"]:
            continue
        if got != p["declared"]:
            print("stagegen: %s: the plan declares %s, the rooms build %s" % (p["id"], p["declared"], got),
                  file=sys.stderr)
            bad = True
        if a.show == p["id"]:
            draw(st)
            print(got)
            return 0
        built.append((p, st))
    if bad or a.show:
        return 1
    files = outputs(built, keep)
    if a.check:
        stale = [path for path, text in files.items()
                 if not os.path.exists(path) or open(path, encoding="utf-8").read() != text]
        for path in stale:
            print("stagegen: %s differs from what the plan builds" % os.path.relpath(path, ROOT), file=sys.stderr)
        return 1 if stale else 0
    for path, text in files.items():
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print("stagegen: wrote %d stages (%d kept as hand-edited)" % (len(built), len(keep & {p["id"] for p, _ in built})))
    return 0


def outputs(built, keep):
    """The text of every file the plan writes, by path: the map data with
    the planned maps after the others, and each planned stage's layout
    (a hand-edited stage keeps its map entry and layout as they are)."""
    data = json.load(open(MAPDATA, encoding="utf-8"))
    planned = {p["id"] for p, _ in built}
    old = {m["mapname"]: m for m in data["mapdata"]}
    maps = [m for m in data["mapdata"] if m["mapname"] not in planned]
    files = {}
    for p, st in built:
        if p["id"] in keep and p["id"] in old:
            maps.append(old[p["id"]])
            continue
        maps.append({"mapname": p["id"], "data": [",".join(str(v) for v in row) for row in st.rows]})
        groups = [st.groups[n] for n in ("Start", "Npc", "Treasure", "Door", "Hole", "Heavy", "Spike", "Laser",
                                         "Turret", "Move", "Anim", "Goal")]
        files[os.path.join(STAGEINFO, p["id"] + ".prefab.json")] = layout_text(p["id"], groups)
    files[MAPDATA] = json.dumps({"mapdata": maps}, indent=2) + "\n"
    return files


if __name__ == "__main__":
    sys.exit(main())
