"""Reads saved drawings of 3D roundabout models with ezdxf, independently of
the model, and measures what a designer builds the road from:

    /usr/bin/python3 controlla_modello.py DRAWING.dxf [DRAWING.dxf ...]

Prints one JSON object, keyed by drawing:
- "sezioni": every section line of the model's block against the 3D edges
  its ends lie on: "linee" counted, "scarto" the worst |end elevation - the
  3D edge's elevation at that plan point|, "dove" that end;
- "gradini": every 3D edge, the worst jump of grade between a stretch from
  vertex to vertex and the steeper of its two neighbours (a step shows as
  one stretch far steeper than those around it), "dove" its plan point;
  "cambio": the worst change of grade from one stretch to the next (a
  vertex without curve, or a curve reduced to a small radius), at
  "dove_cambio";
- "buche": every open 3D edge (a branch edge, from the ring out), the low
  points strictly inside it deeper than 5 cm (below the lower of the
  highest points before and after them): "numero" counted, "profondita"
  the deepest, "dove" its plan point; "fuori_livella" counts those lying
  more than 5 cm below both the grade the edge leaves the ring on and the
  grade it ends on (its first and last stretches carried on). A branch
  edge sags where its ring stands above its grade line and its grade then
  climbs away, but the low point lies on one of those grades: one below
  both has no grade to come from;
- "profili": every exported alignment whose profile sheet is found, the
  profile against the 3D edges lying on the alignment's plan: "tracciati"
  counted, "punti" the fewest edge vertices on one, "scarto" how far
  (profile - edge) strays from its median at worst (the sheet draws the
  profile from a reference elevation of its own, so only differences count).
"""
import bisect
import json
import math
import sys
from multiprocessing import Pool

import ezdxf

APP_MODELLO = "QV-VORTANA-INTERS-ROT_3D"
APP_ESPORTA = "QV-VORTANA-INTERS-ROT_3D_EXP"
# An end of a section line lies on a 3D edge when the edge's plan passes
# this close: the 3D edges are chords of the plan's arcs.
VICINO = 0.1


def blocchi_modello(doc):
    for ins in doc.modelspace().query("INSERT"):
        if ins.has_xdata(APP_MODELLO):
            yield ins, doc.blocks[ins.dxf.name]


def piede(a, b, p):
    """Foot of plan point p on the plan of segment a-b: (distance, t)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    c2 = dx * dx + dy * dy
    t = 0.0 if c2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / c2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy), t


def quota_su(edge, p):
    """The 3D edge's plan distance from p and its elevation at the foot."""
    best = (1e300, None)
    for a, b in zip(edge, edge[1:]):
        d, t = piede(a, b, p)
        if d < best[0]:
            best = (d, a[2] + t * (b[2] - a[2]))
    return best


def sezioni(block, edges):
    lines = [((e.dxf.start.x, e.dxf.start.y, e.dxf.start.z), (e.dxf.end.x, e.dxf.end.y, e.dxf.end.z))
             for e in block if e.dxftype() == "LINE"]
    # A barb starts at an end of its section line and is a sixth of it long
    # (1/6 along, 1/30 across).
    rapporto = math.hypot(1.0 / 6.0, 1.0 / 30.0)
    ends = {}
    for i, (a, b) in enumerate(lines):
        for p in (a, b):
            ends.setdefault((round(p[0], 6), round(p[1], 6)), []).append(i)
    barbe = set()
    for i, (a, b) in enumerate(lines):
        la = math.hypot(b[0] - a[0], b[1] - a[1])
        for p in (a, b):
            for j in ends[(round(p[0], 6), round(p[1], 6))]:
                if j == i:
                    continue
                c, d = lines[j]
                lj = math.hypot(d[0] - c[0], d[1] - c[1])
                if abs(lj - rapporto * la) < 1e-6 * max(1.0, la):
                    barbe.add(j)
    worst = {"linee": 0, "scarto": 0.0, "dove": None, "fuori": 0}
    for i, (a, b) in enumerate(lines):
        if i in barbe:
            continue
        worst["linee"] += 1
        for p in (a, b):
            cands = sorted(quota_su(e, p) for e in edges)
            cands = [c for c in cands if c[0] <= min(VICINO, cands[0][0] + 1e-4)]
            if not cands:
                worst["fuori"] += 1
                continue
            scarto = min(abs(p[2] - z) for _, z in cands)
            if scarto > worst["scarto"]:
                worst.update(scarto=scarto, dove=[p[0], p[1], p[2]])
    return worst


def gradini(edges):
    worst = {"salto": 0.0, "dove": None, "cambio": 0.0, "dove_cambio": None}
    for v in edges:
        g, dove = [], []
        for a, b in zip(v, v[1:]):
            d = math.hypot(b[0] - a[0], b[1] - a[1])
            if d > 1e-6:
                g.append((b[2] - a[2]) / d)
                dove.append(a)
        for i in range(1, len(g)):
            cambio = abs(g[i] - g[i - 1])
            if cambio > worst["cambio"]:
                worst.update(cambio=cambio, dove_cambio=list(dove[i]))
            if i + 1 < len(g):
                salto = abs(g[i]) - max(abs(g[i - 1]), abs(g[i + 1]))
                if salto > worst["salto"]:
                    worst.update(salto=salto, dove=list(dove[i]))
    return worst


def buche(edges):
    worst = {"numero": 0, "profondita": 0.0, "dove": None, "fuori_livella": 0}
    for v in edges:
        if len(v) < 3 or math.hypot(v[0][0] - v[-1][0], v[0][1] - v[-1][1]) < 1e-6:
            continue  # a ring closes on itself
        s = [0.0]
        for a, b in zip(v, v[1:]):
            s.append(s[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
        if s[1] - s[0] < 1e-9 or s[-1] - s[-2] < 1e-9:
            continue
        z = [p[2] for p in v]
        g1 = (z[1] - z[0]) / (s[1] - s[0])
        gf = (z[-1] - z[-2]) / (s[-1] - s[-2])
        prima = list(z)
        for i in range(1, len(z)):
            prima[i] = max(prima[i - 1], z[i])
        dopo = list(z)
        for i in range(len(z) - 2, -1, -1):
            dopo[i] = max(dopo[i + 1], z[i])
        for i in range(1, len(z) - 1):
            if z[i] > z[i - 1] or z[i] > z[i + 1]:
                continue
            profondita = min(prima[i], dopo[i]) - z[i]
            if profondita <= 0.05:
                continue
            worst["numero"] += 1
            if profondita > worst["profondita"]:
                worst.update(profondita=profondita, dove=list(v[i]))
            if min(z[0] + g1 * s[i], z[-1] + gf * (s[i] - s[-1])) - z[i] > 0.05:
                worst["fuori_livella"] += 1
    return worst


def segmenti(e):
    """The plan of a 2D polyline as lines and arcs (bulges exact)."""
    v = [(p.dxf.location.x, p.dxf.location.y, p.dxf.bulge) for p in e.vertices]
    out, s = [], 0.0
    for (ax, ay, b), (bx, by, _) in zip(v, v[1:]):
        c = math.hypot(bx - ax, by - ay)
        if abs(b) < 1e-12:
            out.append(("L", s, ax, ay, bx, by, c))
            s += c
            continue
        th = 4.0 * math.atan(b)
        r = c / (2.0 * math.sin(abs(th) / 2.0))
        mx, my = (ax + bx) / 2.0, (ay + by) / 2.0
        h = r * math.cos(abs(th) / 2.0)
        ux, uy = (bx - ax) / c, (by - ay) / c
        sgn = 1.0 if th > 0 else -1.0
        cx, cy = mx - sgn * uy * h, my + sgn * ux * h
        a0 = math.atan2(ay - cy, ax - cx)
        out.append(("A", s, cx, cy, r, a0, th))
        s += r * abs(th)
    return out


def proietta(segs, p):
    best = (1e300, 0.0)
    for g in segs:
        if g[0] == "L":
            _, s0, ax, ay, bx, by, c = g
            d, t = piede((ax, ay), (bx, by), p)
            cand = (d, s0 + t * c)
        else:
            _, s0, cx, cy, r, a0, th = g
            a = math.atan2(p[1] - cy, p[0] - cx)
            da = ((a - a0) if th > 0 else (a0 - a)) % (2.0 * math.pi)
            if da > abs(th):
                da = 0.0 if (2.0 * math.pi - da) < (da - abs(th)) else abs(th)
            ang = a0 + (da if th > 0 else -da)
            cand = (math.hypot(p[0] - (cx + r * math.cos(ang)), p[1] - (cy + r * math.sin(ang))), s0 + r * da)
        if cand[0] < best[0]:
            best = cand
    return best


def profili(doc, edges_world):
    msp = doc.modelspace()
    alignments = {}
    for e in msp.query("POLYLINE"):
        if not e.has_xdata("QV-TRACCIATO"):
            continue
        items = list(e.get_xdata("QV-TRACCIATO"))
        for a, b in zip(items, items[1:]):
            if a.code == 1071 and a.value == 22400:
                alignments[b.value] = e
    profiles = [e for e in msp.query("POLYLINE") if e.has_xdata(APP_ESPORTA) and not e.has_xdata("QV-TRACCIATO")]
    worst = {"tracciati": 0, "punti": None, "scarto": 0.0, "tracciato": None, "dove": None}
    for ins in msp.query("INSERT"):
        if not ins.has_xdata(APP_ESPORTA):
            continue
        texts = [t.dxf.text for t in doc.blocks[ins.dxf.name] if t.dxftype() in ("TEXT", "MTEXT")]
        name = next((t for t in texts if t in alignments), None)
        if not name:
            continue
        base = ins.dxf.insert
        cands = [p for p in profiles
                 if abs(list(p.points())[0][0] - base.x) < 1e-6 and min(v[1] for v in p.points()) >= base.y - 1e-6]
        if not cands:
            continue
        prof = min(cands, key=lambda p: min(v[1] for v in p.points()))
        pp = [(v[0] - base.x, v[1]) for v in prof.points()]
        xs = [p[0] for p in pp]

        def zprof(s):
            i = bisect.bisect_left(xs, s)
            if i <= 0:
                return pp[0][1] if abs(s - xs[0]) < 1e-6 else None
            if i >= len(xs):
                return pp[-1][1] if abs(s - xs[-1]) < 1e-6 else None
            a, b = pp[i - 1], pp[i]
            return a[1] + (b[1] - a[1]) * (s - a[0]) / (b[0] - a[0])

        segs = segmenti(alignments[name])
        diffs = []
        for edge in edges_world:
            for p in edge:
                d, s = proietta(segs, p)
                if d > 1e-3:
                    continue
                z = zprof(s)
                if z is not None:
                    diffs.append((s, z - p[2]))
        if not diffs:
            continue
        worst["tracciati"] += 1
        worst["punti"] = len(diffs) if worst["punti"] is None else min(worst["punti"], len(diffs))
        med = sorted(d for _, d in diffs)[len(diffs) // 2]
        s, d = max(diffs, key=lambda x: abs(x[1] - med))
        if abs(d - med) > worst["scarto"]:
            worst.update(scarto=abs(d - med), tracciato=name, dove=s)
    return worst


def controlla(path):
    doc = ezdxf.readfile(path)
    out = {"sezioni": {"linee": 0, "scarto": 0.0, "dove": None, "fuori": 0}, "gradini": {"salto": 0.0, "dove": None, "cambio": 0.0, "dove_cambio": None},
           "buche": {"numero": 0, "profondita": 0.0, "dove": None, "fuori_livella": 0}, "polilinee": 0}
    world = []
    for ins, block in blocchi_modello(doc):
        o = ins.dxf.insert
        edges = [[(v.dxf.location.x, v.dxf.location.y, v.dxf.location.z) for v in e.vertices]
                 for e in block if e.dxftype() == "POLYLINE" and e.is_3d_polyline]
        out["polilinee"] += len(edges)
        out["sezioni"] = sezioni(block, edges)
        out["gradini"] = gradini(edges)
        out["buche"] = buche(edges)
        world += [[(x + o.x, y + o.y, z + o.z) for x, y, z in e] for e in edges]
    out["profili"] = profili(doc, world)
    return path, out


if __name__ == "__main__":
    with Pool(min(4, len(sys.argv) - 1) or 1) as pool:
        print(json.dumps(dict(pool.map(controlla, sys.argv[1:])), sort_keys=True))
