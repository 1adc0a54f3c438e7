"""The frosted wall: the ground dips behind a wall of frosted panes, and only a clear window in
the wall shows what lies behind it. The wall's panes hide the water behind them (they are drawn
before the water, so what they cover of it is never drawn), so the player sees the water only
when it pools in the dip, through the window. A bubble above the left slope holds nearly all of
the water (a thin spout only trickles): the player taps the bubble, watches the dip fill through
the window, and lifts the dip so the water runs on over the rim into the glass. A "?" button in
the corner pops a sign in over the window whose words wave: "Peek through the window!". A small
label in the other corner shows the frame rate. Tapping the bubble alone leaves the water in the
dip; dragging the ground alone leads the trickle, far too little; a sweep or a scribble does not
reach the bubble, which hangs clear of the screen's middle and of the ground's handles."""
from level_input import drag, tap
from level_parts import TEXT_OUTLINE, level, pour_blueprints, spout
from scene_parts import bubble, mesh

NAME = "Level12"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 7.6
# The ground (x decreasing): the rim end over the glass, the dip behind the window, the slope up.
DIP = (2.5, 0.6)
LIFTED_DIP = (2.5, 4.1)
GROUND = [(6.5, 3.0), DIP, (-1.2, 3.4), (-4.2, 4.6), (-6.4, 6.6)]
IMMOVABLE = [0, 4]

BUBBLE = (-3.4, 8.0)
BUBBLE_RADIUS = 0.8
BUBBLE_WATER = "Settings/Blueprints/Level12 Bubble"
TRICKLE = "Settings/Blueprints/Level12 Trickle"

# The wall stands in front of the ground; its window is the clear hole around the dip.
WALL_Z = -0.9
WALL = ((0.2, -1.4), (5.2, 4.2))
WINDOW = ((1.3, -0.4), (3.7, 2.2))
FROST = "Materials/Props/Level12 Frost"
FRAME = "Materials/Props/Level12 Frame"
# The sign above the window, and the button that pops it in.
SIGN = (2.7, 5.3)

TAP_FRAME = 200
DRAG_FRAME = 320


def templates():
    return {
        **pour_blueprints(BUBBLE_WATER, 440, 322), **pour_blueprints(TRICKLE, 50, 37),
        # Frosted panes: see-through as a material, but the wall's mask draws them before the
        # water, so the water behind them is covered.
        FROST: {"type": "Material", "shader": "Standard", "renderQueue": 3000,
                "properties": {"_Color": [0.9, 0.96, 1.0, 0.6], "_Glossiness": 0.3}},
        FRAME: {"type": "Material", "shader": "Standard",
                "properties": {"_Color": [0.55, 0.42, 0.32, 1], "_Glossiness": 0.2}},
    }


def wall():
    """Four frosted panes around the window, a wooden frame round the window, and the mask that
    gives the panes their early place in the drawing order."""
    (x0, y0), (x1, y1) = WALL
    (wx0, wy0), (wx1, wy1) = WINDOW
    panes = [("Left Pane", (x0, y0), (wx0, y1)), ("Right Pane", (wx1, y0), (x1, y1)),
             ("Bottom Pane", (wx0, y0), (wx1, wy0)), ("Top Pane", (wx0, wy1), (wx1, y1))]
    children = [mesh(name, "Quad", FROST, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0),
                     (b[0] - a[0], b[1] - a[1], 1)) for name, a, b in panes]
    # Wooden frames round the window and round the whole wall.
    for prefix, (a0, b0), (a1, b1), t in (("Window", (wx0, wy0), (wx1, wy1), 0.14),
                                          ("Wall", (x0, y0), (x1, y1), 0.2)):
        cx, cy = (a0 + a1) / 2, (b0 + b1) / 2
        for side, centre, size in (("Top", (cx, b1), (a1 - a0 + t, t)),
                                   ("Bottom", (cx, b0), (a1 - a0 + t, t)),
                                   ("Left", (a0, cy), (t, b1 - b0 + t)),
                                   ("Right", (a1, cy), (t, b1 - b0 + t))):
            children.append(mesh("%s Frame %s" % (prefix, side), "Box", FRAME,
                                 (centre[0], centre[1], -0.05), (size[0], size[1], 0.1)))
    return {"name": "Window Wall", "position": [0, 0, WALL_Z], "components": [
        {"type": "MaskObject",
         "meshRenderers": ["Window Wall/%s" % name for name, _, _ in panes]}],
        "children": children}


def sign():
    """A board over the window with waving words; hidden until the hint button pops it in."""
    return {"name": "Window Sign", "position": [SIGN[0], SIGN[1], WALL_Z - 0.3],
            "components": [{"type": "Popup", "duration": 0.35, "startHidden": True}],
            "children": [
                mesh("Board", "Box", FRAME, (0, 0, 0.1), (5.6, 1.0, 0.1)),
                {"name": "Words", "position": [0, -0.2, -0.1], "components": [
                    dict({"type": "WorldText", "text": "Peek through the window!",
                          "color": [1, 0.95, 0.7, 1], "size": 0.42, "order": 5},
                         **TEXT_OUTLINE),
                    {"type": "SimpleTextEffects", "effect": "Wave"}]}]}


def corner_ui():
    """The level's own corner of the screen: the hint button and the frame-rate label."""
    def ui(name, anchor, pivot, position, size, components, children=()):
        return {"name": name, "ui": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                     "pivot": list(pivot), "anchoredPosition": list(position),
                                     "sizeDelta": list(size)},
                "components": list(components), "children": list(children)}
    label = {"outlineColor": [0.04, 0.12, 0.28, 1], "outlineWidth": 3}
    hint = ui("Hint Button", (0, 0), (0, 0), (20, 20), (88, 88), [
        {"type": "Image", "sprite": "Textures/Panel", "border": 12,
         "color": [0.3, 0.55, 0.95, 1]},
        {"type": "Button", "target": "Window Sign", "method": "Play", "component": "Popup"}],
        [ui("Mark", (0.5, 0.5), (0.5, 0.5), (0, 0), (88, 88), [
            dict({"type": "Label", "text": "?", "fontSize": 60, "color": [1, 1, 1, 1]},
                 **label)])])
    rate = ui("Frame Rate", (1, 0), (1, 0), (-20, 16), (240, 40), [
        dict({"type": "Label", "text": "", "fontSize": 26, "align": "Right",
              "color": [1, 1, 1, 1]}, **label),
        # Without settings it always shows.
        {"type": "FPSCounter"}])
    return {"name": "Level Canvas", "ui": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]},
            "components": [{"type": "Canvas"}], "children": [hint, rate]}


def scene():
    held = bubble("Bubble", (BUBBLE[0], BUBBLE[1], 0), BUBBLE_RADIUS, BUBBLE_WATER,
                  "Materials/Water/Bubble", "Materials/Water/BubbleWater", speed=2.0, width=0.4)
    return level(NAME, 3, [(GROUND, False)], goal_x=GOAL_X,
                 spouts=[held, spout("Spout", (-5.7, 7.4), -70, TRICKLE, speed=1.5, width=0.3)],
                 props=[wall(), sign(), corner_ui()], immovable=IMMOVABLE,
                 follow={"distanceBeforeMove": 12.0}, frame=[(SIGN[0] - 2.4, SIGN[1] + 0.6)])


def solution(camera):
    """Tap the bubble, then lift the dip while its water lies in it."""
    return tap(camera, TAP_FRAME, BUBBLE) + drag(camera, DRAG_FRAME, DIP, LIFTED_DIP)
