#!/usr/bin/env python3
"""Writes the game's animation data into assets/skeletons/ from assets/catalogue/characters.json.

    tools/skelgen/skelgen.py [--catalogue FILE] [--out DIR] [--check]

For every skeletal character (the player, the partner and each opponent with a SkeletonData key) a skeleton
with the animations "idle", "iii", "ooo", "aaa", "eee" and "sad"; for every picture opponent (AnimData key) a
frame animation with the states "Idle", "Left", "Down", "Up", "Right"; and the lane buttons, lane indicators
and the score burst. The output depends only on the catalogue: running it twice writes the same bytes.
--check writes nothing and exits 1 when a committed file differs from what would be written.

Skeleton units: a character stands on y = 0 and is about 2.6 units tall; a lane button has radius 1.
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

INK = "#1a1433"
LINE = 0.06
LANES = ["left", "down", "up", "right"]
LANE_COLORS = ["#ff4f9a", "#33d6ff", "#7ee05a", "#ffa133"]
GOLD = "#ffc93c"
CREAM = "#fff4e0"


# ---- colour helpers ----------------------------------------------------------------------------------------

def rgb(hex_color):
    h = hex_color.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]


def hexc(c, alpha=None):
    s = "#" + "".join("%02x" % max(0, min(255, round(v * 255))) for v in c)
    if alpha is not None:
        s += "%02x" % max(0, min(255, round(alpha * 255)))
    return s


def mix(a, b, t):
    ca, cb = rgb(a), rgb(b)
    return hexc([x + (y - x) * t for x, y in zip(ca, cb)])


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def luminance(c):
    r, g, b = rgb(c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def r4(v):
    return round(v, 4)


# ---- building blocks ----------------------------------------------------------------------------------------

class Figure:
    def __init__(self, name, bounds):
        self.data = {"kind": "skeleton", "name": name, "bounds": [r4(v) for v in bounds],
                     "bones": [], "slots": [], "animations": {}}

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, sx=1.0, sy=1.0):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        if x:
            b["x"] = r4(x)
        if y:
            b["y"] = r4(y)
        if rotation:
            b["rotation"] = r4(rotation)
        if sx != 1:
            b["scaleX"] = r4(sx)
        if sy != 1:
            b["scaleY"] = r4(sy)
        self.data["bones"].append(b)

    def slot(self, name, bone, shape=None, picture=None, color=None):
        s = {"name": name, "bone": bone}
        if color:
            s["color"] = color
        if shape:
            s["shape"] = shape
        if picture:
            s["picture"] = picture
        self.data["slots"].append(s)

    def anim(self, name, bones=None, slots=None, duration=None):
        a = {}
        if duration is not None:
            a["duration"] = r4(duration)
        if bones:
            a["bones"] = bones
        if slots:
            a["slots"] = slots
        self.data["animations"][name] = a


def rnd(v):
    if isinstance(v, float):
        return r4(v)
    if isinstance(v, (list, tuple)):
        return [rnd(x) for x in v]
    return v


def shape(kind, fill, line=INK, width=LINE, bottom=None, **params):
    s = {"type": kind}
    for k, v in params.items():
        s[k] = rnd(v)
    s["fill"] = fill
    if bottom:
        s["fillBottom"] = bottom
    if width > 0:
        s["line"] = line
        s["lineWidth"] = r4(width)
    return s


def keys_rot(*pairs, stepped=()):
    return [dict({"time": r4(t), "angle": r4(a)}, **({"curve": "stepped"} if i in stepped else {}))
            for i, (t, a) in enumerate(pairs)]


def keys_xy(*triples, stepped=()):
    return [dict({"time": r4(t), "x": r4(x), "y": r4(y)}, **({"curve": "stepped"} if i in stepped else {}))
            for i, (t, x, y) in enumerate(triples)]


def keys_color(*pairs, stepped=()):
    return [dict({"time": r4(t), "color": c}, **({"curve": "stepped"} if i in stepped else {}))
            for i, (t, c) in enumerate(pairs)]


def pose_loop(length, values, beats=(0.0, 0.5, 1.0)):
    """Keys at fractions of `length` for a looping pose: `values` pairs with `beats`."""
    return [(length * b, v) for b, v in zip(beats, values)]


# ---- characters ----------------------------------------------------------------------------------------------

def spikes(cx, cy, width, height, count, base_y):
    pts = [(cx - width / 2, base_y)]
    for i in range(count):
        x0 = cx - width / 2 + width * i / count
        x1 = cx - width / 2 + width * (i + 1) / count
        peak = height * (0.75 + 0.25 * math.sin(i * 2.1 + 1.0))
        pts.append(((x0 + x1) / 2, cy + peak))
        pts.append((x1, base_y))
    return pts


def character(key, look, role):
    """A singing character. `role` is "player", "partner" or "opponent"."""
    body = look["body"]
    accent = look["accent"]
    style = look["shape"]
    skin = lighten(body, 0.35)
    belly = lighten(body, 0.6)
    dark = darken(body, 0.35)
    cheek = mix(skin, "#ff6b8b", 0.45)

    # Proportions per style: torso (w, h), head radius, head shape.
    torso = {"round": (1.15, 0.95), "tall": (0.85, 1.2), "boxy": (1.1, 1.0), "spiky": (1.0, 0.95),
             "blob": (1.35, 1.05)}[style]
    head_r = {"round": 0.52, "tall": 0.46, "boxy": 0.5, "spiky": 0.5, "blob": 0.44}[style]
    hip_y = 0.52
    torso_w, torso_h = torso
    head_y = torso_h * 0.92 + head_r * 0.55
    top = hip_y + head_y + head_r + (0.55 if style == "tall" else 0.35)
    f = Figure(key, [-1.4, -0.1, 2.8, top + 0.2])

    f.bone("root")
    f.bone("hips", "root", y=hip_y)
    f.bone("body", "hips")
    f.bone("head", "body", y=head_y)
    f.bone("eyes", "head", y=0.05)
    f.bone("brows", "head", y=head_r * 0.55)
    f.bone("mouth", "head", y=-head_r * 0.42)
    f.bone("hair", "head", y=head_r * 0.7)
    f.bone("armL", "body", x=-torso_w * 0.42, y=torso_h * 0.68, rotation=-115)
    f.bone("handL", "armL", x=0.55)
    f.bone("armR", "body", x=torso_w * 0.42, y=torso_h * 0.68, rotation=-65)
    f.bone("handR", "armR", x=0.55)
    f.bone("legL", "root", x=-0.24, y=hip_y + 0.05, rotation=-92)
    f.bone("legR", "root", x=0.24, y=hip_y + 0.05, rotation=-88)

    # Draw order, back to front.
    f.slot("shadow", "root", shape("ellipse", "#00000040", width=0, radii=[0.85, 0.12], center=[0, 0.02]))
    if role == "partner":
        # She sits the show out on a loudspeaker of her own.
        f.bone("speaker", "root", y=0.0)
        f.slot("speaker", "speaker", shape("rect", "#5b4a9e", bottom="#2b1f5c", size=[1.7, 0.62], center=[0, 0.31],
                                           radius=0.1, line=look["accent"], width=0.05))
        f.slot("cone", "speaker", shape("circle", "#8f7be0", bottom="#2b1f5c", radius=0.22, center=[0.5, 0.31]))
        f.slot("cone2", "speaker", shape("circle", "#8f7be0", bottom="#2b1f5c", radius=0.22, center=[-0.5, 0.31]))
    for side in ("L", "R"):
        f.slot("leg" + side, "leg" + side, shape("rect", dark, size=[0.56, 0.22], center=[0.26, 0], radius=0.1))
        f.slot("foot" + side, "leg" + side, shape("ellipse", darken(accent, 0.25), radii=[0.13, 0.2],
                                                   center=[0.52, -0.08 if side == "L" else 0.08]))
    if style == "boxy":
        torso_shape = shape("rect", body, bottom=dark, size=[torso_w, torso_h], center=[0, torso_h / 2], radius=0.2)
    elif style == "tall":
        torso_shape = shape("rect", body, bottom=dark, size=[torso_w, torso_h], center=[0, torso_h / 2], radius=0.38)
    else:
        torso_shape = shape("ellipse", body, bottom=dark, radii=[torso_w / 2, torso_h / 2 + 0.06],
                            center=[0, torso_h / 2])
    f.slot("torso", "body", torso_shape)
    f.slot("belly", "body", shape("ellipse", belly, width=0, radii=[torso_w * 0.28, torso_h * 0.3],
                                  center=[0, torso_h * 0.4]))
    # A collar / scarf in the accent colour ties the figure to its palette.
    f.slot("collar", "body", shape("rect", accent, size=[torso_w * 0.7, 0.16], center=[0, torso_h * 0.86], radius=0.08))

    for side in ("L", "R"):
        f.slot("arm" + side, "arm" + side, shape("rect", body, size=[0.6, 0.2], center=[0.28, 0], radius=0.1))
        f.slot("hand" + side, "hand" + side, shape("circle", skin, radius=0.13))
    if role == "player":
        f.bone("mic", "handR", rotation=90)
        f.slot("micHandle", "mic", shape("rect", "#3b3355", size=[0.42, 0.11], center=[0.14, 0], radius=0.05))
        f.slot("micHead", "mic", shape("circle", "#e8e4f4", bottom="#8f89a8", radius=0.14, center=[0.4, 0]))

    # Head and face.
    if style == "spiky":
        f.slot("hairBack", "hair", shape("polygon", accent, points=spikes(0, 0.02, head_r * 2.0, 0.42, 5, -0.25)))
    if style == "boxy":
        f.slot("face", "head", shape("rect", skin, bottom=lighten(body, 0.15), size=[head_r * 2.1, head_r * 1.9],
                                     radius=0.18))
    elif style == "tall":
        f.slot("face", "head", shape("ellipse", skin, bottom=lighten(body, 0.15), radii=[head_r, head_r * 1.12]))
    else:
        f.slot("face", "head", shape("circle", skin, bottom=lighten(body, 0.15), radius=head_r))
    f.slot("cheekL", "head", shape("ellipse", cheek + "b0", width=0, radii=[0.09, 0.055],
                                   center=[-head_r * 0.58, -head_r * 0.22]))
    f.slot("cheekR", "head", shape("ellipse", cheek + "b0", width=0, radii=[0.09, 0.055],
                                   center=[head_r * 0.58, -head_r * 0.22]))
    eye_dx = head_r * 0.38
    for side, sx in (("L", -1), ("R", 1)):
        f.slot("eye" + side, "eyes", shape("ellipse", "#ffffff", radii=[0.11, 0.13], center=[sx * eye_dx, 0], width=0.04))
        f.slot("pupil" + side, "eyes", shape("circle", INK, width=0, radius=0.06, center=[sx * eye_dx + 0.015, -0.01]))
        f.slot("shine" + side, "eyes", shape("circle", "#ffffff", width=0, radius=0.022,
                                             center=[sx * eye_dx + 0.04, 0.03]))
    f.bone("browL", "brows", x=-eye_dx)
    f.bone("browR", "brows", x=eye_dx)
    f.slot("browL", "browL", shape("rect", darken(body, 0.55), width=0, size=[0.2, 0.05], radius=0.025))
    f.slot("browR", "browR", shape("rect", darken(body, 0.55), width=0, size=[0.2, 0.05], radius=0.025))
    f.slot("mouth", "mouth", shape("ellipse", "#5a1630", radii=[0.11, 0.06], width=0.035))
    f.slot("tongue", "mouth", shape("ellipse", "#ff7a93", width=0, radii=[0.06, 0.025], center=[0, -0.03]))
    # The sad mouth: a little downturned arc, hidden until "sad".
    frown = [(-0.13, -0.05), (-0.07, 0.02), (0.0, 0.04), (0.07, 0.02), (0.13, -0.05), (0.1, -0.06),
             (0.05, -0.01), (0.0, 0.0), (-0.05, -0.01), (-0.1, -0.06)]
    f.slot("frown", "mouth", shape("polygon", "#5a1630", width=0, points=frown), color="#ffffff00")

    # Headwear by style.
    if style == "tall":
        if role == "partner":
            hair = mix(body, "#2a0f24", 0.6)
            f.slot("bun", "hair", shape("circle", hair, radius=0.26, center=[0, 0.2]))
            f.slot("fringe", "hair", shape("ellipse", hair, radii=[head_r * 0.98, 0.16], center=[0, 0.1]))
            f.slot("bow", "hair", shape("star", accent, outer=0.16, inner=0.07, points=4, center=[0.26, 0.06],
                                        rotation=45))
        else:
            f.slot("hatBrim", "hair", shape("rect", INK, size=[head_r * 2.2, 0.1], center=[0, 0.02], radius=0.04))
            f.slot("hatTop", "hair", shape("rect", darken(accent, 0.1), bottom=darken(accent, 0.4), size=[head_r * 1.3, 0.5],
                                           center=[0, 0.3], radius=0.06))
            f.slot("hatBand", "hair", shape("rect", lighten(accent, 0.4), width=0, size=[head_r * 1.3, 0.08],
                                            center=[0, 0.1]))
    elif style == "round":
        f.slot("earL", "hair", shape("circle", accent, radius=0.16, center=[-head_r * 0.75, 0.05]))
        f.slot("earR", "hair", shape("circle", accent, radius=0.16, center=[head_r * 0.75, 0.05]))
        f.slot("tuft", "hair", shape("polygon", accent, points=[(-0.18, -0.02), (0.0, 0.22), (0.06, 0.05), (0.2, 0.16),
                                                               (0.18, -0.04)]))
    elif style == "boxy":
        f.slot("antenna", "hair", shape("rect", INK, width=0, size=[0.05, 0.3], center=[0, 0.12]))
        f.slot("antennaBall", "hair", shape("circle", accent, radius=0.09, center=[0, 0.3]))
    elif style == "blob":
        f.slot("sprout", "hair", shape("ellipse", accent, radii=[0.08, 0.16], center=[-0.08, 0.08]))
        f.slot("sprout2", "hair", shape("ellipse", lighten(accent, 0.2), radii=[0.07, 0.13], center=[0.09, 0.05]))
    elif style == "spiky":
        f.slot("hairFront", "hair", shape("polygon", lighten(accent, 0.15), points=spikes(0, -0.1, head_r * 1.4, 0.2, 4, -0.22)))

    body_tint_sad = mix("#ffffff", "#8fa0d8", 0.45)
    add_character_animations(f, role)
    # Sad also cools the colours a little.
    sad = f.data["animations"]["sad"]
    sad.setdefault("slots", {})
    for slot in ("torso", "face"):
        sad["slots"][slot] = {"color": keys_color((0, "#ffffff"), (0.25, body_tint_sad), (0.9, body_tint_sad))}
    sad["slots"]["mouth"] = {"color": keys_color((0, "#ffffff"), (0.1, "#ffffff00"))}
    sad["slots"]["tongue"] = {"color": keys_color((0, "#ffffff"), (0.1, "#ffffff00"))}
    sad["slots"]["frown"] = {"color": keys_color((0, "#ffffff00"), (0.1, "#ffffff"))}
    return f.data


def add_character_animations(f, role):
    # idle: a breath every 1.2 s (torso swells, head rides it, arms sway) and a blink near the end.
    L = 1.2
    sway = 4 if role != "partner" else 6
    f.anim("idle", bones={
        "hips": {"translate": keys_xy((0, 0, 0), (L * 0.5, 0, -0.035), (L, 0, 0))},
        "body": {"scale": keys_xy((0, 1, 1), (L * 0.5, 1.035, 0.955), (L, 1, 1))},
        "head": {"translate": keys_xy((0, 0, 0), (L * 0.5, 0, -0.025), (L, 0, 0)),
                 "rotate": keys_rot((0, -2), (L * 0.5, 2), (L, -2))},
        "armL": {"rotate": keys_rot((0, -sway), (L * 0.5, sway), (L, -sway))},
        "armR": {"rotate": keys_rot((0, sway), (L * 0.5, -sway), (L, sway))},
        "eyes": {"scale": keys_xy((0, 1, 1), (1.0, 1, 1), (1.05, 1, 0.12), (1.1, 1, 1), (L, 1, 1))},
        "hair": {"rotate": keys_rot((0, 3), (L * 0.5, -3), (L, 3))},
    })

    # Singing poses: a quick pop into the pose, then a small bounce held for as long as the note lasts
    # (the game loops them and queues "idle" after the note).
    S = 0.4

    def sing(name, hips, body_rot, body_scale, head_rot, head_off, arm_l, arm_r, mouth_scale, eyes_scale=(1, 1),
             brow_y=0.0):
        hx, hy = hips
        bx, by = body_scale
        mx, my = mouth_scale
        f.anim(name, bones={
            "hips": {"translate": keys_xy((0, 0, 0), (0.06, hx, hy), (S * 0.55, hx, hy * 0.8 - 0.02), (S, hx, hy))},
            "body": {"rotate": keys_rot((0, 0), (0.06, body_rot * 1.15), (S * 0.55, body_rot * 0.9), (S, body_rot)),
                     "scale": keys_xy((0, 1, 1), (0.06, bx, by), (S * 0.55, (bx + 1) / 2 * 0.98 + 0.01, (by + 1) / 2),
                                      (S, bx, by))},
            "head": {"rotate": keys_rot((0, 0), (0.07, head_rot), (S, head_rot * 0.8)),
                     "translate": keys_xy((0, 0, 0), (0.07, head_off[0], head_off[1]), (S, head_off[0], head_off[1]))},
            "armL": {"rotate": keys_rot((0, 0), (0.07, arm_l), (S * 0.55, arm_l - 8), (S, arm_l))},
            "armR": {"rotate": keys_rot((0, 0), (0.07, arm_r), (S * 0.55, arm_r + 8), (S, arm_r))},
            "mouth": {"scale": keys_xy((0, 1, 1), (0.05, mx, my), (S * 0.55, mx * 0.9, my * 0.85), (S, mx, my))},
            "eyes": {"scale": keys_xy((0, 1, 1), (0.05, eyes_scale[0], eyes_scale[1]), (S, eyes_scale[0], eyes_scale[1]))},
            "brows": {"translate": keys_xy((0, 0, 0), (0.05, 0, brow_y), (S, 0, brow_y))},
            "hair": {"rotate": keys_rot((0, 0), (0.1, -body_rot * 1.5), (S, -body_rot * 0.5))},
        })

    # iii: lean to the left with the left arm flung out; a wide, flat "ee" mouth.
    sing("iii", hips=(-0.08, 0.0), body_rot=12, body_scale=(1.0, 1.02), head_rot=10, head_off=(-0.04, 0),
         arm_l=-60, arm_r=30, mouth_scale=(1.7, 0.55), eyes_scale=(1, 0.75), brow_y=0.03)
    # ooo: crouch low, arms hugging in; a small round "oo".
    sing("ooo", hips=(0, -0.16), body_rot=0, body_scale=(1.1, 0.88), head_rot=0, head_off=(0, -0.05),
         arm_l=35, arm_r=-35, mouth_scale=(0.75, 1.5), eyes_scale=(1, 1.1), brow_y=0.04)
    # aaa: stretch tall, both arms up, mouth wide open.
    sing("aaa", hips=(0, 0.12), body_rot=0, body_scale=(0.94, 1.1), head_rot=0, head_off=(0, 0.06),
         arm_l=-135, arm_r=135, mouth_scale=(1.35, 2.3), eyes_scale=(1.05, 1.1), brow_y=0.07)
    # eee: lean to the right with the right arm out; a wide "eh".
    sing("eee", hips=(0.08, 0.0), body_rot=-12, body_scale=(1.0, 1.02), head_rot=-10, head_off=(0.04, 0),
         arm_l=-30, arm_r=60, mouth_scale=(1.5, 1.0), eyes_scale=(1, 0.85), brow_y=0.03)

    # sad: the whole figure slumps, head drops, arms hang, brows tilt up in the middle.
    D = 0.9
    f.anim("sad", duration=D, bones={
        "hips": {"translate": keys_xy((0, 0, 0), (0.2, 0, -0.1), (D, 0, -0.09))},
        "body": {"scale": keys_xy((0, 1, 1), (0.2, 1.05, 0.9), (D, 1.04, 0.91)),
                 "rotate": keys_rot((0, 0), (0.2, -3), (0.5, 3), (D, 0))},
        "head": {"rotate": keys_rot((0, 0), (0.25, 12), (0.55, 8), (D, 10)),
                 "translate": keys_xy((0, 0, 0), (0.25, 0.03, -0.12), (D, 0.03, -0.1))},
        "armL": {"rotate": keys_rot((0, 0), (0.25, 22), (D, 20))},
        "armR": {"rotate": keys_rot((0, 0), (0.25, -22), (D, -20))},
        "eyes": {"scale": keys_xy((0, 1, 1), (0.2, 1, 0.55), (D, 1, 0.6))},
        "browL": {"rotate": keys_rot((0, 0), (0.2, -22), (D, -22))},
        "browR": {"rotate": keys_rot((0, 0), (0.2, 22), (D, 22))},
        "brows": {"translate": keys_xy((0, 0, 0), (0.2, 0, 0.03), (D, 0, 0.03))},
        "hair": {"rotate": keys_rot((0, 0), (0.3, 8), (D, 6))},
    })


# ---- frame animations for picture opponents -----------------------------------------------------------------

def frames(key, picture):
    def state(name, length, loop, **keys):
        return {"name": name, "length": r4(length), "loop": loop, "keys": keys}

    L = 1.2
    S = 0.4

    def sing(name, rot, off, scale):
        sx, sy = scale
        return state(name, S, False,
                     rotate=keys_rot((0, 0), (0.06, rot * 1.2), (S, rot)),
                     translate=keys_xy((0, 0, 0), (0.06, off[0] * 1.2, off[1] * 1.2), (S, off[0], off[1])),
                     scale=keys_xy((0, 1, 1), (0.06, sx * 1.03, sy * 1.03), (0.16, sx * 0.98, sy * 0.98), (S, sx, sy)),
                     color=keys_color((0, "#ffffff"), (0.05, "#fff4e0"), (S, "#ffffff")))

    return {
        "kind": "frames",
        "name": key,
        "picture": picture,
        "size": [2.2, 2.2],
        "defaultState": "Idle",
        "states": [
            state("Idle", L, True,
                  scale=keys_xy((0, 1, 1), (L * 0.5, 1.03, 0.96), (L, 1, 1)),
                  translate=keys_xy((0, 0, 0), (L * 0.5, 0, -0.03), (L, 0, 0)),
                  rotate=keys_rot((0, -1.5), (L * 0.5, 1.5), (L, -1.5))),
            sing("Left", 9, (-0.12, 0.0), (1.0, 1.0)),
            sing("Down", 0, (0.0, -0.1), (1.12, 0.86)),
            sing("Up", 0, (0.0, 0.14), (0.92, 1.12)),
            sing("Right", -9, (0.12, 0.0), (1.0, 1.0)),
        ],
    }


# ---- play field pieces --------------------------------------------------------------------------------------

def lane_button(lane):
    color = LANE_COLORS[lane]
    name = LANES[lane]
    f = Figure("lane_button_" + name, [-1.2, -1.2, 2.4, 2.4])
    f.bone("root")
    f.bone("pad", "root")
    f.bone("glow", "root")
    f.slot("glow", "glow", shape("circle", color + "90", width=0, radius=1.15), color="#ffffff00")
    f.slot("halo", "glow", shape("circle", lighten(color, 0.5) + "70", width=0, radius=1.05), color="#ffffff00")
    # The atlas art when it is there; the drawn pad underneath keeps the button visible without it.
    f.slot("base", "pad", shape("circle", "#2b1f5c", bottom="#14102a", radius=0.95, line=color, width=0.1))
    f.slot("arrow", "pad", shape("arrow", color, center=[0, 0], direction=[180, 270, 90, 0][lane], length=1.05,
                                 headWidth=1.0, headLength=0.55, shaftWidth=0.42, corner=0.06, width=0.06))
    f.slot("picture", "pad", picture={"name": "lane_button_" + name, "size": [2, 2]})
    f.slot("picturePressed", "pad", picture={"name": "lane_button_" + name + "_pressed", "size": [2, 2]},
           color="#ffffff00")
    f.slot("flash", "pad", shape("circle", "#ffffff", width=0, radius=0.95), color="#ffffff00")
    f.anim("idle", duration=1.0, bones={"pad": {"scale": keys_xy((0, 1, 1), (0.5, 1.015, 1.015), (1.0, 1, 1))}},
           slots={"glow": {"color": keys_color((0, "#ffffff00"))}})
    f.anim("action", duration=0.3, bones={
        "pad": {"scale": keys_xy((0, 0.86, 0.86), (0.08, 0.92, 0.92), (0.3, 0.92, 0.92))},
        "glow": {"scale": keys_xy((0, 0.9, 0.9), (0.15, 1.08, 1.08), (0.3, 1.0, 1.0))},
    }, slots={
        "glow": {"color": keys_color((0, "#ffffffff"), (0.3, "#ffffffc0"))},
        "halo": {"color": keys_color((0, "#ffffffff"), (0.15, "#ffffff80"), (0.3, "#ffffffb0"))},
        "flash": {"color": keys_color((0, "#ffffff90"), (0.12, "#ffffff00"))},
        "arrow": {"color": keys_color((0, "#ffffff"), (0.3, "#ffffff"))},
        "picturePressed": {"color": keys_color((0, "#ffffffff"))},
        "picture": {"color": keys_color((0, "#ffffff00"))},
    })
    return f.data


def lane_indicator(lane):
    color = LANE_COLORS[lane]
    name = LANES[lane]
    f = Figure("lane_indicator_" + name, [-0.7, -0.2, 1.4, 3.4])
    f.bone("root")
    f.bone("beam", "root")
    f.bone("chevrons", "root", y=1.2)
    f.slot("beam", "beam", shape("rect", color + "a0", bottom=color + "00", width=0, size=[1.1, 3.0], center=[0, 1.5],
                                 radius=0.5), color="#ffffff00")
    f.slot("edge", "beam", shape("rect", lighten(color, 0.6) + "e0", bottom=color + "00", width=0, size=[0.12, 2.8],
                                 center=[0, 1.4], radius=0.06), color="#ffffff00")
    for i in range(2):
        f.slot("chevron%d" % i, "chevrons",
               shape("polygon", lighten(color, 0.3), width=0.04,
                     points=[(-0.32, 0.18 + 0.45 * i), (0, -0.08 + 0.45 * i), (0.32, 0.18 + 0.45 * i),
                             (0.32, 0.02 + 0.45 * i), (0, -0.24 + 0.45 * i), (-0.32, 0.02 + 0.45 * i)]),
               color="#ffffff00")
    hidden = "#ffffff00"
    shown = "#ffffffff"
    all_slots = ["beam", "edge", "chevron0", "chevron1"]
    f.anim("deactive", slots={s: {"color": keys_color((0, hidden))} for s in all_slots})
    f.anim("in", duration=0.2, bones={"beam": {"scale": keys_xy((0, 0.6, 0.2), (0.2, 1, 1))}},
           slots={s: {"color": keys_color((0, hidden), (0.2, shown))} for s in all_slots})
    f.anim("idle", duration=0.8, bones={
        "chevrons": {"translate": keys_xy((0, 0, 0.25), (0.8, 0, -0.25))},
        "beam": {"scale": keys_xy((0, 1, 1), (0.4, 1.05, 1), (0.8, 1, 1))},
    }, slots={
        "beam": {"color": keys_color((0, "#ffffffcc"), (0.4, shown), (0.8, "#ffffffcc"))},
        "edge": {"color": keys_color((0, shown))},
        "chevron0": {"color": keys_color((0, hidden), (0.3, shown), (0.8, hidden))},
        "chevron1": {"color": keys_color((0, shown), (0.5, hidden), (0.8, shown))},
    })
    f.anim("out", duration=0.25, bones={"beam": {"scale": keys_xy((0, 1, 1), (0.25, 1.3, 0.4))}},
           slots={s: {"color": keys_color((0, shown), (0.25, hidden))} for s in all_slots})
    return f.data


def score_burst():
    f = Figure("score_burst", [-1.3, -1.3, 2.6, 2.6])
    f.bone("root")
    f.bone("ring", "root")
    f.bone("rays", "root")
    f.bone("core", "root")
    ring = []
    f.slot("ring", "ring", shape("circle", "#ffffff00", line=GOLD, width=0.12, radius=0.9), color="#ffffff00")
    for i in range(8):
        a = i * 45
        f.bone("ray%d" % i, "rays", rotation=a)
        f.slot("ray%d" % i, "ray%d" % i, shape("polygon", lighten(GOLD, 0.4) if i % 2 else GOLD, width=0,
                                               points=[(0.35, 0), (0.75, 0.07), (1.05, 0), (0.75, -0.07)]),
               color="#ffffff00")
        ring.append("ray%d" % i)
    f.slot("core", "core", shape("star", CREAM, line=GOLD, width=0.05, outer=0.42, inner=0.2, points=5),
           color="#ffffff00")
    hidden = "#ffffff00"
    rays = {r: {"color": keys_color((0, "#ffffffff"), (0.12, "#ffffffff"), (0.35, hidden))} for r in ring}
    f.anim("action", duration=0.35, bones={
        "ring": {"scale": keys_xy((0, 0.3, 0.3), (0.35, 1.35, 1.35))},
        "rays": {"scale": keys_xy((0, 0.5, 0.5), (0.35, 1.25, 1.25)), "rotate": keys_rot((0, 0), (0.35, 20))},
        "core": {"scale": keys_xy((0, 0.4, 0.4), (0.08, 1.25, 1.25), (0.35, 0.9, 0.9)),
                 "rotate": keys_rot((0, -15), (0.35, 15))},
    }, slots=dict(rays, ring={"color": keys_color((0, "#ffffffff"), (0.35, hidden))},
                  core={"color": keys_color((0, "#ffffffff"), (0.2, "#ffffffff"), (0.35, hidden))}))
    f.anim("idle", slots={s: {"color": keys_color((0, hidden))} for s in ["ring", "core"] + ring})
    return f.data


# ---- output -------------------------------------------------------------------------------------------------

def build(catalogue):
    out = {}
    cast = catalogue.get("cast", {})
    for role in ("player", "partner"):
        if role not in cast:
            raise SystemExit("catalogue: \"cast\" has no \"%s\"; add it (Name, SkeletonData, look)" % role)
        c = cast[role]
        out[c["SkeletonData"]] = character(c["SkeletonData"], c["look"], role)
    for i, c in enumerate(catalogue["characters"]):
        where = "characters[%d] (%s)" % (i, c.get("ID", "?"))
        look = c.get("look")
        if not look or look.get("shape") not in ("round", "tall", "boxy", "spiky", "blob"):
            raise SystemExit("catalogue: %s: field \"look\" needs body, accent and a shape of round, tall, boxy, "
                             "spiky or blob" % where)
        if c.get("SkeletonData"):
            out[c["SkeletonData"]] = character(c["SkeletonData"], look, "opponent")
        elif c.get("AnimData"):
            out[c["AnimData"]] = frames(c["AnimData"], c["Avatar"])
        else:
            raise SystemExit("catalogue: %s: set SkeletonData or AnimData" % where)
    for lane in range(4):
        out["lane_button_" + LANES[lane]] = lane_button(lane)
        out["lane_indicator_" + LANES[lane]] = lane_indicator(lane)
    out["score_burst"] = score_burst()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--catalogue", default=os.path.join(ROOT, "assets", "catalogue", "characters.json"))
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "skeletons"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    with open(args.catalogue, encoding="utf-8") as fh:
        catalogue = json.load(fh)
    files = build(catalogue)
    stale = []
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
    for key in sorted(files):
        text = json.dumps(files[key], indent=1, sort_keys=False) + "\n"
        path = os.path.join(args.out, key + ".json")
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                old = fh.read()
        if old == text:
            continue
        if args.check:
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
    if args.check and stale:
        print("out of date (run tools/skelgen/skelgen.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    print("%d animation files in %s" % (len(files), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
