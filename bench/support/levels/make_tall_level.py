#!/usr/bin/env python3
"""Writes the tall benchmark level (Levels/layouts/level900.json and Levels/level900.json).

It is level 12's field carried on for 32 units more: the same waist-and-belly outline (a wide
part every 8 units, a narrow one between), rows of items every 0.88 units packed as level 12
packs them (six to a row where the walls leave room, five where they narrow), a gift box every
5.5 units on alternating sides, and a generator over every 8 units of height that tops its
part up to the items it holds when full. A level places at most 256 items: the rows are placed
from the floor up to 250 of them, and the top generator fills the rows above them as the level
opens (as level 8's does). Colours come from a fixed seed, so the file is the same
every time. Run it from this folder: python3 make_tall_level.py
"""
import json
import random

TOP = 4.0
BOTTOM = -54.0
WIDE, NARROW, FOOT = 3.4, 2.6, 3.0
ROW_STEP = 0.88
SIX = [-2.55, -1.53, -0.51, 0.51, 1.53, 2.55]
FIVE = [-2.04, -1.02, 0.0, 1.02, 2.04]
ITEM_RADIUS = 0.5
SIX_NEEDS = 2.55 + ITEM_RADIUS + 0.05
GIFT_STEP = 5.5
GIFT_KINDS = ["GiftBox1", "GiftBox", "GiftBox", "GiftBox3"]
COLORS = 5
MOVES = 10
MOST_PLACED = 250


def right_wall():
    """The right wall from the top down, as (x, y) points; the left one mirrors it."""
    points = [(3.3, TOP)]
    y, wide = -2.0, True
    while y > BOTTOM + 1.0:
        points.append((WIDE if wide else NARROW, y))
        y -= 4.0
        wide = not wide
    points.append((FOOT, BOTTOM))
    return points


def half_width(wall, y):
    for (x0, y0), (x1, y1) in zip(wall, wall[1:]):
        if y1 <= y <= y0:
            t = (y0 - y) / (y0 - y1)
            return x0 + (x1 - x0) * t
    return wall[-1][0]


def compact(layout):
    """The layout as the shipped ones are written: one line to each point, item and generator."""
    fields = layout["fields"]
    lines = ["{", '  "type": "LevelLayout",', '  "fields": {', '    "outline": [']
    lines += [f"      {json.dumps(p)}," for p in fields["outline"]]
    lines[-1] = lines[-1].rstrip(",")
    lines += ["    ],", f'    "background": {json.dumps(fields["background"])},', f'    "direction": {fields["direction"]},']
    lines += ['    "items": [']
    lines += [f"      {json.dumps(i)}," for i in fields["items"]]
    lines[-1] = lines[-1].rstrip(",")
    lines += ["    ],", '    "generators": [']
    lines += [f"      {json.dumps(g)}," for g in fields["generators"]]
    lines[-1] = lines[-1].rstrip(",")
    lines += ["    ]", "  }", "}", ""]
    return "\n".join(lines)


def main():
    rng = random.Random(900)
    wall = right_wall()
    outline = [[-x, y] for x, y in wall] + [[x, y] for x, y in reversed(wall)]
    gifts = []
    y, side, n = BOTTOM + 0.9, -1.0, 0
    while y < -2.0:
        gifts.append({"kind": GIFT_KINDS[n % len(GIFT_KINDS)], "position": [side, round(y, 2)]})
        y += GIFT_STEP
        side, n = -side, n + 1
    rows = []
    y = BOTTOM + 1.38
    while y <= 0.6:
        columns = SIX if half_width(wall, y) >= SIX_NEEDS else FIVE
        for x in columns:
            if any(abs(x - g["position"][0]) < 1.05 and abs(y - g["position"][1]) < 0.9 for g in gifts):
                continue
            rows.append({"kind": "Item", "position": [x, round(y, 2)], "color": rng.randrange(COLORS)})
        y += ROW_STEP
    gifts = [g for g in gifts if sum(1 for r in rows if r["position"][1] < g["position"][1]) < MOST_PLACED]
    items = rows[: MOST_PLACED - len(gifts)]
    placed = gifts + items
    # The top generator over the rows not placed, then one every 8 units down, each capped at
    # what its part holds when full.
    highest = max(p["position"][1] for p in items)
    generators = []
    top = 3.2
    while top > BOTTOM:
        if not generators:
            height = round(top - highest - ROW_STEP / 2, 1)
        else:
            # The last one reaches down to the floor.
            height = 8.0 if top - 8.0 - BOTTOM >= 4.0 else top - BOTTOM
        cap = sum(1 for p in gifts + rows if top - height < p["position"][1] <= top + 1.0)
        settings = {"maxItemVisisbles": cap}
        if not generators:
            settings["isGenerateByTime"] = True
        generators.append({"position": [0, round(top, 2)], "size": [8, round(height, 2)], "settings": settings})
        top -= height
    layout = {
        "type": "LevelLayout",
        "fields": {
            "outline": outline,
            "background": "sprites/background6",
            "direction": -1,
            "items": placed,
            "generators": generators,
        },
    }
    asset = {
        "type": "LevelScriptable",
        "fields": {"Collect": len(gifts), "Moves": MOVES, "ColorLimit": COLORS, "Stars": [4000, 6000, 8000], "Tutorial": 0},
    }
    with open("Levels/layouts/level900.json", "w") as f:
        f.write(compact(layout))
    with open("Levels/level900.json", "w") as f:
        json.dump(asset, f, indent=2)
        f.write("\n")
    print(f"{len(placed)} items placed ({len(gifts)} gift boxes), {len(generators)} generators")


if __name__ == "__main__":
    main()
