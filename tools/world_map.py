#!/usr/bin/env python3
"""Writes src/appearance/world_map.cpp: the twelve polygons of the World Map
level pattern, a coarse outline of the continents drawn from a few corner
points (longitude, latitude) each, spread evenly along the outline to the
point count every polygon has."""
import math, sys

def proj(lon, lat):
    return (7.6 * lon - 40, 8.4 * lat - 200)

# Each polygon: point count, fixed first points (diagram units), corner points.
POLYS = [
  # North America, from the Alaskan coast round to Central America
  (203, [(-1295, 300), (-1290, 280), (-1320, 280), (-1290, 250), (-1295, 225), (-1355, 225)],
   [(-165, 60), (-150, 59), (-135, 57), (-125, 48), (-123, 38), (-115, 30), (-110, 23), (-105, 20), (-95, 16),
    (-85, 10), (-80, 8), (-83, 15), (-88, 21), (-90, 21), (-97, 26), (-90, 29), (-83, 29), (-81, 25), (-80, 31),
    (-76, 35), (-74, 40), (-70, 42), (-66, 44), (-61, 46), (-55, 52), (-60, 55), (-64, 60), (-70, 59), (-78, 62),
    (-80, 55), (-90, 57), (-95, 60), (-90, 68), (-100, 68), (-115, 68), (-128, 70), (-140, 70), (-156, 71),
    (-166, 68), (-163, 64)], True),
  # Islands of the northern Pacific
  (43, [(-1325, 145), (-1335, 125), (-1355, 120), (-1360, 90), (-1380, 75), (-1415, 15)],
   [(-185, 8), (-180, 5), (-175, 8), (-170, 14), (-168, 20), (-170, 26), (-172, 30)], True),
  # Greenland
  (27, [], [(-45, 60), (-40, 64), (-22, 70), (-20, 78), (-30, 83), (-50, 82), (-62, 79), (-58, 75), (-53, 68)], False),
  # Iceland
  (11, [], [(-22, 64), (-18, 63), (-14, 65), (-16, 66.5), (-22, 66)], False),
  # Africa
  (49, [], [(-17, 21), (-10, 30), (-5, 36), (10, 37), (20, 32), (32, 31), (35, 25), (43, 12), (51, 12), (40, -3),
            (40, -15), (35, -25), (27, -34), (19, -35), (13, -20), (12, -6), (9, 4), (-5, 5), (-15, 11)], False),
  # Eurasia
  (100, [(270, 590), (320, 570), (310, 540), (290, 555), (260, 530), (275, 510)],
   [(30, 68), (45, 67), (60, 69), (75, 72), (100, 77), (130, 72), (160, 70), (150, 60), (140, 53),
    (130, 42), (122, 38), (121, 30), (110, 20), (107, 11), (100, 14), (98, 8), (95, 16), (90, 22), (80, 15),
    (77, 8), (72, 20), (67, 24), (57, 26), (50, 30), (48, 29), (55, 24), (59, 22), (52, 17), (43, 13), (35, 30),
    (36, 36), (27, 37), (23, 40), (19, 41), (13, 45), (16, 38), (12, 38), (10, 44), (3, 43), (-9, 43), (-9, 37),
    (-2, 37), (3, 43), (-1, 46), (-4, 48), (2, 51), (8, 55), (10, 58), (18, 60), (22, 65), (25, 70)], True),
  # Australia
  (36, [], [(114, -22), (115, -34), (123, -34), (131, -31), (138, -35), (146, -39), (150, -37), (153, -28),
            (146, -19), (142, -11), (136, -12), (130, -12), (123, -17)], False),
  # Great Britain
  (14, [], [(-5, 50), (1, 51), (1, 53), (-2, 56), (-3, 58.5), (-6, 58), (-5, 55), (-3, 54), (-5, 52)], False),
  # Sri Lanka
  (5, [(-310, 55), (-320, 35), (-315, 25), (-305, 40), (-310, 55)], [], False),
  # Madagascar, left open: the polygon closes itself
  (13, [(-515, -110)], [(44, -25), (47, -25), (50, -15), (49, -12), (44, -16)], None),
  # Japan
  (25, [], [(130, 31), (132, 34), (135, 34), (140, 35), (141, 38), (142, 41), (141, 45), (140, 41), (139, 38),
            (136, 36), (132, 35.5)], False),
  # New Zealand
  (14, [], [(172.5, -34.5), (178, -38), (176, -41.5), (174, -41.5), (171, -44), (167, -46), (169, -46.5), (174, -41)],
   False),
]

def outline(corners, n):
    """n points spread evenly along the closed outline through the corners."""
    pts = [proj(*c) for c in corners]
    segs = [(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts))]
    lens = [math.dist(a, b) for a, b in segs]
    total = sum(lens)
    out = []
    for k in range(n):
        d = total * k / n
        i = 0
        while d > lens[i]:
            d -= lens[i]; i += 1
        a, b = segs[i]
        t = d / lens[i] if lens[i] else 0
        out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out

def main():
    polys = []
    for count, fixed, corners, shift in POLYS:
        pts = list(fixed)
        if count == 13:  # the open polygon: its own points, ending near its start
            free = count - 2
            body = outline(corners, free)
            dx, dy = fixed[0][0] - body[0][0], fixed[0][1] - body[0][1]
            pts += [(x + dx, y + dy) for x, y in body[1:]] + [(-515, -115)]
            pts.insert(1, (fixed[0][0] + 5, fixed[0][1] - 30))
        elif corners:
            free = count - len(fixed) - 1
            body = outline(corners, free)
            if shift:  # moved so that the outline starts beside the fixed points
                dx, dy = fixed[-1][0] - body[0][0] - 10, fixed[-1][1] - body[0][1] - 10
                body = [(x + dx, y + dy) for x, y in body]
            pts += body
            pts.append(pts[0])
        pts = [(max(-1420, min(1330, round(x / 5) * 5)), max(-670, min(860, round(y / 5) * 5))) for x, y in pts]
        assert len(pts) == count, (count, len(pts))
        polys.append(pts)
    assert sum(len(p) for p in polys) == 540
    out = sys.stdout
    out.write("// The World Map level pattern: a coarse outline of the continents in twelve\n")
    out.write("// polygons of diagram points (Y upward). Written by tools/world_map.py.\n")
    out.write('#include "appearance/background.h"\n\nnamespace vp {\n\nnamespace {\n\n')
    for i, p in enumerate(polys):
        out.write("constexpr Pnt map_%d[] = {\n" % (i + 1))
        for j in range(0, len(p), 8):
            out.write("    " + " ".join("{%d, %d}," % q for q in p[j:j + 8]) + "\n")
        out.write("};\n")
    out.write("\n}  // namespace\n\nconst std::array<std::span<const Pnt>, 12>& bg_world_map() {\n")
    out.write("    static const std::array<std::span<const Pnt>, 12> polygons{\n        ")
    out.write(", ".join("std::span<const Pnt>(map_%d)" % (i + 1) for i in range(12)))
    out.write("};\n    return polygons;\n}\n\n}  // namespace vp\n")

main()
