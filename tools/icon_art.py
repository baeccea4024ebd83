#!/usr/bin/env python3
"""Writes the built-in icon pictures as 28 x 28 SVG files into
resources/icons/: simple pictograms drawn from a few shapes each, for every
icon number that has no hand-drawn picture there yet, and the grey
placeholder of a user icon without a file. Run from the checkout's top."""
import os, sys

OUT = "resources/icons"
K = "#000000"

def svg(title, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">\n'
            f'  <!-- {title} -->\n  <rect x="0" y="0" width="28" height="28" fill="#ffffff"/>\n'
            + "".join("  " + b + "\n" for b in body) + "</svg>\n")

def rect(x, y, w, h, fill, sw=1, rx=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" stroke="{K}" stroke-width="{sw}"/>'
def circ(cx, cy, r, fill, sw=1):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{K}" stroke-width="{sw}"/>'
def ell(cx, cy, rx, ry, fill, sw=1):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" stroke="{K}" stroke-width="{sw}"/>'
def path(d, fill="none", sw=1.2, stroke=K):
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"/>'
def line(x1, y1, x2, y2, sw=1.2, stroke=K):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round"/>'
def text(x, y, t, size=9, fill=K):
    return f'<text x="{x}" y="{y}" font-family="Liberation Sans, Arial, sans-serif" font-weight="bold" font-size="{size}" text-anchor="middle" fill="{fill}">{t}</text>'

# ---- general pictograms
def brain(c="#f4a6b8"):
    return [path("M6 15 C3 11 6 5 11 6 C13 3 18 4 19 7 C24 7 26 12 23 15 C25 19 21 23 17 21 C15 24 10 23 10 20 C6 21 4 18 6 15 Z", c),
            path("M11 8 C12 11 10 13 12 15 M17 8 C15 11 18 13 16 16 M9 17 C12 16 14 18 17 17", sw=0.8)]
def cloud(c="#dfe9f7"):
    return [path("M6 20 C2 20 2 14 7 14 C7 9 13 8 15 11 C17 7 24 9 22 14 C27 14 27 20 22 20 Z", c)]
def notepad():
    return [rect(6, 4, 16, 21, "#fffbe0"), rect(6, 3, 16, 3, "#c04040", 0.8)] + [line(9, y, 19, y, 0.8) for y in (10, 13, 16, 19, 22)]
def book(c="#3a70c0"):
    return [path("M5 6 L14 8 L23 6 L23 22 L14 24 L5 22 Z", "#ffffff"), path("M14 8 L14 24", sw=1), rect(3, 5, 2, 18, c, 0.6), rect(23, 5, 2, 18, c, 0.6)]
def letter():
    return [rect(3, 7, 22, 15, "#fdfdf0"), path("M3 7 L14 16 L25 7"), path("M3 22 L11 14 M25 22 L17 14", sw=0.8)]
def telephone():
    return [path("M5 12 C5 6 23 6 23 12 L19 13 L18 10 C16 9 12 9 10 10 L9 13 Z", "#d03030"),
            path("M9 13 L7 22 L21 22 L19 13 Z", "#d03030"), circ(14, 17, 2.5, "#ffffff", 0.8)]
def key():
    return [circ(8, 14, 5, "#e8c040"), circ(8, 14, 1.8, "#ffffff", 0.8), path("M13 14 L25 14 L25 18 M21 14 L21 17", sw=2)]
def lock():
    return [path("M9 13 L9 9 C9 3 19 3 19 9 L19 13", sw=2), rect(6, 13, 16, 12, "#e8c040", 1, 1.5), circ(14, 18, 1.6, K, 0.5)]
def star(c="#ffd21e", cx=14, cy=14, r=11):
    import math
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.42
        pts.append(f"{cx + rr * math.cos(a):.1f} {cy - rr * math.sin(a):.1f}")
    return [path("M" + " L".join(pts) + " Z", c)]
def heart():
    return [path("M14 24 C4 17 3 11 6 8 C9 5 13 7 14 10 C15 7 19 5 22 8 C25 11 24 17 14 24 Z", "#e03040")]
def flag(c="#30a040"):
    return [line(7, 4, 7, 25, 1.6), path("M7 5 L22 5 L18 10 L22 15 L7 15 Z", c)]
def globe():
    return [circ(14, 14, 10, "#7ab8f0"), path("M9 8 C12 10 11 13 8 14 C10 16 10 19 12 21 M17 6 C16 9 20 10 19 13 C22 14 21 18 23 18", "#5cb85c", 0.8),
            ell(14, 14, 4.5, 10, "none", 0.5), line(4, 14, 24, 14, 0.5)]
def magnifier():
    return [circ(11, 11, 7, "#d8ecff", 1.6), line(16, 16, 24, 24, 3)]
def sign(ch, c):
    return [circ(14, 14, 11, c), text(14, 19, ch, 15, "#ffffff")]
def pencil():
    return [path("M5 23 L7 17 L19 5 L23 9 L11 21 Z", "#f0c030"), path("M5 23 L7 17 L11 21 Z", "#f4d8b0", 0.8), line(17, 7, 21, 11, 0.8)]
def camera():
    return [rect(3, 9, 22, 14, "#707070", 1, 2), rect(9, 6, 8, 4, "#707070"), circ(14, 16, 5, "#c8e0ff"), circ(14, 16, 2, "#303030", 0.5)]
def note():
    return [path("M10 20 L10 6 L22 4 L22 18", sw=1.6), ell(8, 20, 3, 2.3, K), ell(20, 18, 3, 2.3, K)]
def gift():
    return [rect(4, 11, 20, 14, "#e04050"), rect(3, 8, 22, 4, "#e04050"), rect(12, 8, 4, 17, "#ffd21e", 0.8), path("M14 8 C10 2 6 6 14 8 C18 2 22 6 14 8", sw=1)]
def house(c="#d05030"):
    return [path("M3 14 L14 4 L25 14", c, 1.4), rect(6, 13, 16, 12, "#f0e0b0"), rect(12, 17, 4, 8, "#8a5a2a", 0.8)]
def clipboard():
    return [rect(5, 4, 18, 22, "#c89858", 1, 1.5), rect(8, 7, 12, 17, "#ffffff", 0.8), rect(10, 2, 8, 4, "#a0a0a0", 0.8)] + \
           [path(f"M10 {y} l1.5 1.5 l3 -3", sw=0.9) for y in (12, 17, 22)]
def target():
    return [circ(14, 14, 11, "#e03030"), circ(14, 14, 7.5, "#ffffff"), circ(14, 14, 4, "#e03030"), circ(14, 14, 1.2, K, 0.5)]
def puzzle():
    return [path("M5 5 L12 5 C11 2 17 2 16 5 L23 5 L23 12 C26 11 26 17 23 16 L23 23 L5 23 Z", "#60b060")]
def hourglass():
    return [rect(6, 3, 16, 2.5, "#8a5a2a", 0.8), rect(6, 22.5, 16, 2.5, "#8a5a2a", 0.8), path("M8 5.5 L20 5.5 L14 14 L20 22.5 L8 22.5 L14 14 Z", "#f4e8c0"), path("M10 21 L18 21 L14 17 Z", "#e0b040", 0.5)]
def trophy():
    return [path("M8 4 L20 4 L19 12 C18 16 10 16 9 12 Z", "#ffd21e"), path("M8 6 C3 6 4 12 9 11 M20 6 C25 6 24 12 19 11", sw=1), rect(12, 15, 4, 5, "#ffd21e", 0.8), rect(8, 20, 12, 4, "#8a5a2a")]

# ---- charts and outline shapes
def bars(heights, colours):
    out = [line(3, 25, 25, 25, 1), line(3, 25, 3, 3, 1)]
    w = 20 / len(heights)
    for i, (h, c) in enumerate(zip(heights, colours)):
        out.append(rect(round(4.5 + i * w, 1), 25 - h, round(w - 1.5, 1), h, c, 0.8))
    return out
def hbars(widths, colours):
    out = [line(3, 3, 3, 25, 1)]
    for i, (w, c) in enumerate(zip(widths, colours)):
        out.append(rect(3, 4 + i * 5.5, w, 4, c, 0.8))
    return out
def pie(slices):
    import math
    out, a0 = [], -math.pi / 2
    for frac, c in slices:
        a1 = a0 + frac * 2 * math.pi
        large = 1 if frac > 0.5 else 0
        x0, y0 = 14 + 11 * math.cos(a0), 14 + 11 * math.sin(a0)
        x1, y1 = 14 + 11 * math.cos(a1), 14 + 11 * math.sin(a1)
        out.append(path(f"M14 14 L{x0:.1f} {y0:.1f} A11 11 0 {large} 1 {x1:.1f} {y1:.1f} Z", c, 0.8))
        a0 = a1
    return out
def linechart(pts, c="#2060d0", fill=None):
    d = "M" + " L".join(f"{x} {y}" for x, y in pts)
    out = [line(3, 25, 25, 25, 1), line(3, 25, 3, 3, 1)]
    if fill:
        out.append(path(d + f" L{pts[-1][0]} 25 L{pts[0][0]} 25 Z", fill, 0.6))
    out.append(path(d, sw=1.6, stroke=c))
    return out
def scatter():
    return [line(3, 25, 25, 25, 1), line(3, 25, 3, 3, 1)] + [circ(x, y, 1.6, "#d03030", 0.5) for x, y in ((7, 20), (10, 17), (12, 19), (15, 12), (18, 13), (21, 7), (23, 9))]
def orgchart():
    return [rect(10, 3, 8, 6, "#ffd080"), path("M14 9 L14 13 M6 13 L22 13 M6 13 L6 17 M14 13 L14 17 M22 13 L22 17", sw=1),
            rect(2, 17, 8, 6, "#a0d0ff"), rect(10, 17, 8, 6, "#a0d0ff"), rect(18, 17, 8, 6, "#a0d0ff")]
def flowchart():
    return [rect(8, 2, 12, 6, "#a0d0ff", 1, 3), line(14, 8, 14, 11, 1), path("M14 11 L20 15 L14 19 L8 15 Z", "#ffd080", 1), line(14, 19, 14, 21, 1), rect(8, 21, 12, 5, "#b0e0a0")]
def venn():
    return [f'<circle cx="10" cy="14" r="7.5" fill="#ff6060" fill-opacity="0.6" stroke="{K}"/>',
            f'<circle cx="18" cy="14" r="7.5" fill="#6080ff" fill-opacity="0.6" stroke="{K}"/>']
def pyramid():
    return [path("M14 3 L25 25 L3 25 Z", "#ffd080"), line(8.5, 14, 19.5, 14, 1), line(5.5, 20, 22.5, 20, 1)]
def table():
    return [rect(3, 5, 22, 18, "#ffffff"), rect(3, 5, 22, 4, "#a0c0e0")] + [line(3, y, 25, y, 0.7) for y in (13, 18)] + [line(x, 5, x, 23, 0.7) for x in (10, 17)]
def gantt():
    return [line(3, 3, 3, 25, 1)] + [rect(x, y, w, 3.5, c, 0.7) for x, y, w, c in ((4, 5, 9, "#60b060"), (9, 10, 8, "#6080ff"), (14, 15, 8, "#ff9040"), (18, 20, 6, "#d04040"))]
def gauge():
    return [path("M3 20 A11 11 0 0 1 25 20 Z", "#f0f0f0"), path("M5 20 A9 9 0 0 1 9 12", sw=2.5, stroke="#60b060"), path("M9 12 A9 9 0 0 1 19 12", sw=2.5, stroke="#ffd21e"),
            path("M19 12 A9 9 0 0 1 23 20", sw=2.5, stroke="#e03030"), line(14, 20, 19, 11, 1.4), circ(14, 20, 1.5, K)]
def shape_outline(kind):
    if kind == "triangle": return [path("M14 3 L25 24 L3 24 Z", "#c0e0ff", 1.4)]
    if kind == "diamond": return [path("M14 2 L26 14 L14 26 L2 14 Z", "#ffe0a0", 1.4)]
    if kind == "hexagon": return [path("M8 4 L20 4 L26 14 L20 24 L8 24 L2 14 Z", "#d0f0c0", 1.4)]
    if kind == "cylinder": return [path("M5 7 L5 21 C5 25 23 25 23 21 L23 7", "#d0d0f0", 1.2), ell(14, 7, 9, 3.5, "#e8e8ff", 1.2)]
    if kind == "cube": return [path("M4 9 L14 4 L24 9 L24 20 L14 25 L4 20 Z", "#d0e8ff", 1.2), path("M4 9 L14 14 L24 9 M14 14 L14 25", sw=1.2)]
    return []
def cycle():
    return [path("M14 4 A10 10 0 0 1 24 14", sw=2, stroke="#3070d0"), path("M24 14 A10 10 0 0 1 14 24", sw=2, stroke="#30a040"),
            path("M14 24 A10 10 0 0 1 4 14", sw=2, stroke="#e08020"), path("M4 14 A10 10 0 0 1 14 4", sw=2, stroke="#d03030"),
            path("M21 9 L24 14 L27 9", "#3070d0", 0.8)]
def mindmap():
    return [ell(14, 14, 5, 3.5, "#ffd080")] + [line(14, 14, x, y, 1) for x, y in ((4, 5), (24, 5), (4, 23), (24, 23))] + \
           [circ(x, y, 2.5, "#a0d0ff", 0.8) for x, y in ((4, 5), (24, 5), (4, 23), (24, 23))] + [ell(14, 14, 5, 3.5, "#ffd080")]

# ---- arrows: a block arrow pointing right, turned
def arrow(angle, c="#3070d0"):
    return [f'<g transform="rotate({angle} 14 14)">' + path("M3 11 L15 11 L15 5 L25 14 L15 23 L15 17 L3 17 Z", c) + "</g>"]
def double_arrow(angle, c="#3070d0"):
    return [f'<g transform="rotate({angle} 14 14)">' + path("M2 14 L9 6 L9 11 L19 11 L19 6 L26 14 L19 22 L19 17 L9 17 L9 22 Z", c) + "</g>"]
def curved_arrow(c="#3070d0"):
    return [path("M6 22 L6 13 C6 6 20 6 20 13 L20 16", sw=3, stroke=c), path("M15 15 L20 22 L25 15 Z", c, 1)]
def uturn(c="#3070d0"):
    return [path("M20 24 L20 11 C20 4 8 4 8 11 L8 18", sw=3, stroke=c), path("M3 17 L8 24 L13 17 Z", c, 1)]
def merge(c="#3070d0"):
    return [path("M3 5 L12 14 L3 23 M12 14 L20 14", sw=2.4, stroke=c), path("M19 9 L26 14 L19 19 Z", c, 1)]
def split(c="#3070d0"):
    return [path("M2 14 L10 14 L18 6 M10 14 L18 22", sw=2.4, stroke=c), path("M16 3 L24 3 L21 10 Z", c, 1), path("M16 25 L24 25 L21 18 Z", c, 1)]

# ---- computer equipment
def monitor():
    return [rect(3, 3, 22, 16, "#505050", 1, 1.5), rect(5, 5, 18, 12, "#7ab8f0", 0.6), rect(11, 19, 6, 3, "#808080", 0.8), rect(7, 22, 14, 3, "#808080", 0.8)]
def keyboard():
    out = [rect(2, 8, 24, 13, "#d8d8d8", 1, 1.5)]
    for r, y in enumerate((10, 13, 16)):
        for i in range(7):
            out.append(rect(4 + i * 3 + (r % 2), y, 2, 2, "#ffffff", 0.4))
    out.append(rect(8, 18.5, 12, 1.8, "#ffffff", 0.4))
    return out
def mouse():
    return [path("M14 3 C22 3 22 10 22 17 C22 24 6 24 6 17 C6 10 6 3 14 3 Z", "#e8e8e8"), line(6.3, 11, 21.7, 11, 0.8), line(14, 3, 14, 11, 0.8)]
def printer():
    return [rect(8, 3, 12, 8, "#ffffff"), rect(3, 10, 22, 10, "#909090", 1, 1.5), rect(8, 17, 12, 8, "#ffffff"), line(10, 20, 18, 20, 0.6), line(10, 22, 16, 22, 0.6), circ(21, 13, 1, "#30d030", 0.4)]
def harddisk():
    return [rect(3, 6, 22, 16, "#b0b0b0", 1, 2), circ(12, 14, 6, "#e0e0e0", 0.8), circ(12, 14, 1.2, K, 0.4), line(18, 9, 13, 14, 1), circ(22, 19, 1, "#e03030", 0.4)]
def floppy():
    return [path("M3 3 L22 3 L25 6 L25 25 L3 25 Z", "#3050a0"), rect(8, 3, 11, 7, "#d0d0d0", 0.8), rect(6, 15, 16, 10, "#ffffff", 0.8)]
def server():
    return [rect(7, 2, 14, 24, "#606060", 1, 1)] + [rect(9, y, 10, 4, "#909090", 0.6) for y in (4, 10, 16)] + [circ(17, y + 2, 0.8, "#30e030", 0.3) for y in (4, 10, 16)]
def laptop():
    return [rect(5, 5, 18, 13, "#505050", 1, 1), rect(7, 7, 14, 9, "#7ab8f0", 0.6), path("M2 19 L26 19 L24 23 L4 23 Z", "#b0b0b0")]
def disc():
    return [circ(14, 14, 11, "#e0e8f0"), path("M14 3 A11 11 0 0 1 25 14 L19 14 A5 5 0 0 0 14 9 Z", "#b8d8f8", 0.3), circ(14, 14, 3, "#ffffff"), circ(14, 14, 1, K, 0.3)]
def network():
    return [rect(10, 2, 8, 6, "#7ab8f0"), path("M14 8 L14 14 M5 14 L23 14 M5 14 L5 19 M14 14 L14 19 M23 14 L23 19", sw=1.2)] + [rect(x - 4, 19, 8, 6, "#7ab8f0") for x in (5, 14, 23)]
def chip():
    out = [rect(7, 7, 14, 14, "#303030", 1, 1)]
    for i in range(4):
        v = 9 + i * 3.3
        out += [line(v, 3, v, 7, 1.2), line(v, 21, v, 25, 1.2), line(3, v, 7, v, 1.2), line(21, v, 25, v, 1.2)]
    return out
def handheld():
    return [rect(8, 2, 12, 24, "#404040", 1, 2), rect(10, 5, 8, 13, "#a0d8a0", 0.6), circ(14, 22, 1.6, "#a0a0a0", 0.6)]
def modem():
    return [rect(3, 12, 22, 9, "#909090", 1, 2)] + [circ(x, 16.5, 1, c, 0.4) for x, c in ((8, "#30e030"), (12, "#ffd21e"), (16, "#30e030"))] + \
           [path("M19 10 C21 6 24 6 25 4 M17 10 C19 4 23 3 24 1", sw=0.9)]

# ---- people and faces
def person(c="#3070d0", x=14, s=1.0):
    return [circ(x, 7 * s + (1 - s) * 12, 4 * s, "#f4c8a0"), path(f"M{x - 7 * s} 26 C{x - 7 * s} 14 {x + 7 * s} 14 {x + 7 * s} 26 Z", c)]
def face(mouth, c="#ffd21e", brows=None):
    out = [circ(14, 14, 11, c), circ(10, 11, 1.4, K, 0.4), circ(18, 11, 1.4, K, 0.4), path(mouth, sw=1.4)]
    if brows:
        out.append(path(brows, sw=1))
    return out
def group():
    return person("#30a040", 7, 0.75) + person("#d04040", 21, 0.75) + person("#3070d0", 14, 0.9)
def head_with(inner):
    return [path("M8 26 L8 20 C3 17 4 5 13 4 C21 3 24 9 22 14 L24 17 L22 18 L22 22 L17 22 L17 26 Z", "#f4c8a0")] + inner
def handshake():
    return [path("M2 12 L8 10 L14 14 L20 10 L26 12 L26 18 L20 20 L14 22 L8 20 L2 18 Z", "#f4c8a0"), path("M8 10 L12 16 C13 18 16 17 15 15 L14 14", sw=1)]
def speaker():
    return person("#7040a0", 10, 0.85) + [path("M16 3 L26 3 L26 10 L21 10 L18 13 L19 10 L16 10 Z", "#ffffff", 1)]
def teacher():
    return [rect(11, 3, 15, 11, "#306030", 1)] + [line(13, y, 23, y, 0.6, "#ffffff") for y in (6, 9)] + person("#a05020", 7, 0.8)

# ---- assorted objects and signs
def hammer():
    return [path("M14 11 L6 25", sw=3, stroke="#8a5a2a"), path("M8 6 L18 3 L22 9 L12 12 Z", "#707070")]
def wrench():
    return [path("M6 24 L16 14", sw=3.5, stroke="#808080"), path("M15 15 C12 9 17 3 23 5 L19 9 L20 11 L22 12 L26 8 C27 14 21 17 15 15 Z", "#a0a0a0", 1)]
def screwdriver():
    return [path("M4 24 L13 15", sw=2, stroke="#808080"), path("M13 15 L17 11 L23 5 C25 3 27 5 25 7 L19 13 L15 17 Z", "#e04040")]
def saw():
    return [path("M3 12 L22 12 L22 20 L3 20", "#d0d0d0", 1), path("M3 20 " + " ".join(f"L{x + 1} 22 L{x + 2} 20" for x in range(3, 21, 2)), sw=0.6), rect(21, 9, 5, 12, "#8a5a2a", 1, 1.5)]
def factory():
    return [path("M3 25 L3 13 L9 9 L9 13 L15 9 L15 13 L21 9 L21 4 L25 4 L25 25 Z", "#c06040")] + [rect(x, 18, 3, 3, "#ffe080", 0.6) for x in (6, 12, 18)]
def office():
    return [rect(6, 3, 16, 22, "#a0b8d0")] + [rect(x, y, 3, 3, "#ffffff", 0.5) for x in (9, 16) for y in (6, 11, 16)] + [rect(12, 20, 4, 5, "#606060", 0.6)]
def church():
    return [line(14, 1, 14, 6, 1.2), line(12, 3, 16, 3, 1.2), path("M9 12 L14 6 L19 12 L19 25 L9 25 Z", "#f0e0c0"), path("M3 25 L3 16 L9 12 M19 12 L25 16 L25 25 Z", "#e0d0b0"), path("M12 25 L12 19 C12 16 16 16 16 19 L16 25", "#8a5a2a", 0.8)]
def car(c="#d03030"):
    return [path("M2 19 L2 14 L7 13 L10 8 L19 8 L23 13 L26 14 L26 19 Z", c), rect(11, 9.5, 7, 3.5, "#c8e8ff", 0.6), circ(8, 20, 3, "#303030"), circ(21, 20, 3, "#303030")]
def truck():
    return [rect(2, 7, 15, 12, "#3070d0"), path("M17 11 L23 11 L26 15 L26 19 L17 19 Z", "#d03030"), circ(7, 20, 2.8, "#303030"), circ(21, 20, 2.8, "#303030")]
def bus():
    return [rect(2, 6, 24, 14, "#ffc020", 1, 2)] + [rect(x, 8, 4, 5, "#c8e8ff", 0.6) for x in (4, 9, 14, 19)] + [circ(7, 21, 2.5, "#303030"), circ(21, 21, 2.5, "#303030")]
def bicycle():
    return [circ(7, 19, 5, "none", 1.4), circ(21, 19, 5, "none", 1.4), path("M7 19 L12 11 L20 11 L21 19 M12 11 L14 19 L20 11 M11 8 L14 8 M20 11 L19 7 L22 7", sw=1.2)]
def plane():
    return [path("M14 2 C16 2 16 5 16 8 L26 15 L26 17 L16 14 L16 21 L19 24 L19 25 L14 24 L9 25 L9 24 L12 21 L12 14 L2 17 L2 15 L12 8 C12 5 12 2 14 2 Z", "#d0d8e8")]
def ship():
    return [path("M2 17 L26 17 L22 24 L6 24 Z", "#8a5a2a"), rect(8, 10, 11, 7, "#ffffff"), rect(11, 5, 4, 5, "#d03030"), path("M0 26 C4 24 6 28 10 26 C14 24 16 28 20 26 C24 24 26 28 28 26", sw=0.8, stroke="#3070d0")]
def train():
    return [rect(5, 3, 18, 18, "#30a040", 1, 3), rect(8, 6, 12, 6, "#c8e8ff", 0.6), circ(10, 16, 1.5, "#ffff80", 0.5), circ(18, 16, 1.5, "#ffff80", 0.5), path("M8 21 L5 26 M20 21 L23 26", sw=1.4)]
def stop():
    return [path("M9 2 L19 2 L26 9 L26 19 L19 26 L9 26 L2 19 L2 9 Z", "#d02020"), text(14, 17.5, "STOP", 7.5, "#ffffff")]
def check():
    return [path("M4 15 L11 22 L24 6", sw=4, stroke="#20a020")]
def cross():
    return [path("M5 5 L23 23 M23 5 L5 23", sw=4, stroke="#d02020")]
def warning():
    return [path("M14 2 L26 24 L2 24 Z", "#ffd21e", 1.4), line(14, 9, 14, 17, 2.4), circ(14, 20.5, 1.2, K, 0.4)]
def no_entry():
    return [circ(14, 14, 11, "#d02020"), rect(6, 12, 16, 4, "#ffffff", 0.6)]
def coin(ch):
    return [circ(14, 14, 11, "#ffd21e", 1.2), circ(14, 14, 8.5, "none", 0.6), text(14, 19, ch, 14)]
def battery():
    return [rect(3, 8, 20, 12, "#ffffff", 1.2, 1.5), rect(23, 11, 3, 6, K, 0.5), rect(5, 10, 10, 8, "#30c030", 0.5)]
def plug():
    return [path("M9 3 L9 9 M19 3 L19 9", sw=2), path("M6 9 L22 9 L22 14 C22 19 17 21 14 21 C11 21 6 19 6 14 Z", "#f0f0f0"), path("M14 21 L14 26", sw=2)]
def fire():
    return [path("M14 26 C5 26 4 18 8 13 C9 17 11 17 11 15 C11 10 14 6 16 2 C17 8 24 11 22 19 C21 24 18 26 14 26 Z", "#f06020"), path("M14 26 C10 26 10 21 13 18 C13 21 16 21 16 18 C19 21 18 26 14 26 Z", "#ffd21e", 0.6)]
def tree():
    return [rect(12, 18, 4, 8, "#8a5a2a", 0.8), circ(14, 11, 8, "#40a040")]
def sun():
    import math
    rays = [line(14 + 8 * math.cos(a), 14 + 8 * math.sin(a), 14 + 12.5 * math.cos(a), 14 + 12.5 * math.sin(a), 1.6, "#f0a000")
            for a in [i * math.pi / 4 for i in range(8)]]
    return rays + [circ(14, 14, 6, "#ffd21e")]
def moon():
    return [path("M18 3 C8 4 5 16 10 22 C14 26 21 25 24 21 C16 22 11 13 18 3 Z", "#ffe070")]
def umbrella():
    return [path("M2 14 C3 4 25 4 26 14 C24 12 22 12 20 14 C18 12 16 12 14 14 C12 12 10 12 8 14 C6 12 4 12 2 14 Z", "#d03070"), path("M14 14 L14 23 C14 26 10 26 10 23", sw=1.4)]
def tent():
    return [path("M2 24 L14 4 L26 24 Z", "#f0a030"), path("M14 24 L11 15 L17 15 Z", "#704010", 0.8)]
def lamp_post():
    return [line(14, 8, 14, 26, 2), path("M8 9 L20 9 L17 3 L11 3 Z", "#ffe070")]
def anchor():
    return [circ(14, 5, 2.5, "none", 1.4), line(14, 7.5, 14, 24, 1.8), line(9, 11, 19, 11, 1.6), path("M4 16 C4 24 24 24 24 16 M4 16 L2 19 M24 16 L26 19", sw=1.6)]
def scales():
    return [line(14, 4, 14, 24, 1.6), line(5, 7, 23, 7, 1.6), path("M9 24 L19 24", sw=2), path("M2 15 L5 7 L8 15 Z", "#ffd21e", 0.8), path("M20 15 L23 7 L26 15 Z", "#ffd21e", 0.8)]

PICTURES = {
    # general pictograms
    202: ("A brain.", brain()),
    204: ("A notepad with ruled lines.", notepad()),
    206: ("A book, open.", book()),
    207: ("A letter in its envelope.", letter()),
    209: ("A cloud.", cloud()),
    210: ("A telephone.", telephone()),
    211: ("A key.", key()),
    212: ("A question in a blue circle.", sign("?", "#3070d0")),
    213: ("A padlock.", lock()),
    214: ("An exclamation in an orange circle.", sign("!", "#f08020")),
    215: ("A magnifying glass.", magnifier()),
    216: ("A star.", star()),
    217: ("A heart.", heart()),
    218: ("A flag.", flag()),
    219: ("A globe.", globe()),
    220: ("A pencil.", pencil()),
    221: ("A camera.", camera()),
    222: ("A clipboard with a check list.", clipboard()),
    223: ("An information sign.", sign("i", "#2080c0")),
    # charts, diagrams and outline shapes
    251: ("A bar chart.", bars([8, 14, 11, 19], ["#3070d0", "#d03030", "#30a040", "#ffc020"])),
    252: ("A pie chart.", pie([(0.45, "#3070d0"), (0.3, "#d03030"), (0.25, "#ffc020")])),
    253: ("A line chart.", linechart([(4, 20), (9, 14), (14, 17), (19, 8), (24, 5)])),
    254: ("An area chart.", linechart([(4, 18), (9, 12), (14, 15), (19, 9), (24, 11)], "#207020", "#90d090")),
    255: ("A horizontal bar chart.", hbars([14, 20, 9, 17], ["#d03030", "#3070d0", "#ffc020", "#30a040"])),
    256: ("A scatter chart.", scatter()),
    258: ("An organisation chart.", orgchart()),
    259: ("A flow chart.", flowchart()),
    260: ("Two overlapping circles.", venn()),
    261: ("A pyramid in three layers.", pyramid()),
    262: ("A table.", table()),
    263: ("A time bar chart.", gantt()),
    264: ("A gauge.", gauge()),
    265: ("A triangle.", shape_outline("triangle")),
    266: ("A diamond.", shape_outline("diamond")),
    267: ("A hexagon.", shape_outline("hexagon")),
    268: ("A cylinder.", shape_outline("cylinder")),
    269: ("A cube.", shape_outline("cube")),
    270: ("A cycle of four arrows.", cycle()),
    271: ("A mind map.", mindmap()),
    # arrows
    301: ("An arrow to the right.", arrow(0)),
    302: ("An arrow to the left.", arrow(180)),
    303: ("An arrow upward.", arrow(-90)),
    304: ("An arrow downward.", arrow(90)),
    305: ("An arrow up and right.", arrow(-45)),
    306: ("An arrow down and right.", arrow(45)),
    308: ("An arrow down and left.", arrow(135)),
    309: ("An arrow up and left.", arrow(-135)),
    310: ("A two-headed arrow across.", double_arrow(0)),
    311: ("A two-headed arrow up and down.", double_arrow(90)),
    312: ("A curved arrow.", curved_arrow()),
    313: ("A U-turn arrow.", uturn("#30a040")),
    314: ("Two ways merging into one.", merge("#d03030")),
    # computer equipment
    351: ("A monitor.", monitor()),
    353: ("A keyboard.", keyboard()),
    354: ("A mouse.", mouse()),
    355: ("A printer.", printer()),
    356: ("A hard disk.", harddisk()),
    357: ("A floppy disk.", floppy()),
    358: ("A server tower.", server()),
    359: ("A laptop.", laptop()),
    360: ("A compact disc.", disc()),
    361: ("A network of three computers.", network()),
    362: ("A chip.", chip()),
    363: ("A handheld computer.", handheld()),
    # people, faces and brains
    401: ("A person.", person()),
    402: ("Two people.", person("#30a040", 9, 0.8) + person("#d04040", 19, 0.8)),
    403: ("A group of three.", group()),
    404: ("A smiling face.", face("M8 16 C10 21 18 21 20 16")),
    405: ("A sad face.", face("M8 20 C10 15 18 15 20 20", "#8ec8ff")),
    406: ("A plain face.", face("M9 18 L19 18", "#c8e8a0")),
    407: ("A surprised face.", face("M12 19 C12 15 16 15 16 19 C16 22 12 22 12 19 Z", "#ffd21e", "M7 7 L11 6 M17 6 L21 7")),
    408: ("A woman.", person("#d04080") + [path("M9 8 C9 0 19 0 19 8", "#704010", 0.8)]),
    409: ("A head with an idea.", head_with([circ(14, 11, 3.5, "#fff36b", 0.8)])),
    410: ("A head with a question.", head_with([text(14, 15, "?", 10)])),
    411: ("A head with a brain.", head_with([path("M10 10 C9 6 14 5 15 7 C18 6 20 9 18 12 C18 15 12 15 11 13 C9 13 9 11 10 10 Z", "#f4a6b8", 0.8)])),
    412: ("A head with gears.", head_with([circ(13, 11, 3.5, "#b0b0b0", 1.6)])),
    413: ("A handshake.", handshake()),
    414: ("A speaking person.", speaker()),
    415: ("A teacher at the board.", teacher()),
    416: ("A child.", person("#ffc020", 14, 0.7)),
    417: ("An angry face.", face("M8 20 C10 16 18 16 20 20", "#ff8060", "M7 6 L12 8 M16 8 L21 6")),
    # assorted objects and signs
    901: ("A hammer.", hammer()),
    902: ("A wrench.", wrench()),
    903: ("A screwdriver.", screwdriver()),
    904: ("A saw.", saw()),
    905: ("A house.", house()),
    906: ("A factory.", factory()),
    907: ("An office building.", office()),
    908: ("A car.", car()),
    909: ("A lorry.", truck()),
    910: ("A bus.", bus()),
    911: ("A bicycle.", bicycle()),
    912: ("An aeroplane.", plane()),
    913: ("A ship.", ship()),
    914: ("A train.", train()),
    915: ("A stop sign.", stop()),
    916: ("A check mark.", check()),
    917: ("A cross mark.", cross()),
    918: ("A warning sign.", warning()),
    919: ("A no-entry sign.", no_entry()),
    920: ("A coin.", coin("$")),
    921: ("A battery.", battery()),
    922: ("A plug.", plug()),
    923: ("A fire.", fire()),
    924: ("A tree.", tree()),
    925: ("The sun.", sun()),
    926: ("The moon.", moon()),
    927: ("An umbrella.", umbrella()),
    928: ("A trophy.", trophy()),
}

def main():
    written = []
    for number, (title, body) in sorted(PICTURES.items()):
        name = os.path.join(OUT, f"icon_{number}.svg")
        if os.path.exists(name) and "--all" not in sys.argv:
            continue
        with open(name, "w") as f:
            f.write(svg(title, body))
        written.append(number)
    placeholder = os.path.join(OUT, "icon_placeholder.svg")
    with open(placeholder, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">\n'
                '  <!-- A user icon whose file cannot be found: a plain grey square. -->\n'
                '  <rect x="0" y="0" width="28" height="28" fill="#c0c0c0"/>\n</svg>\n')
    print(len(written), "pictures written")

main()
