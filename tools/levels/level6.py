"""Turn the pipe: a brass pipe up on the left pours into a drain tank until the player taps its
red switch and turns it to the right. Its water then lands on the ground just past a dip, runs
back into the dip and pools there, and what overflows runs off the ground's left end into the
tank; so the dip has to be lifted too, and then the water runs down the ground into the glass."""
from level_input import drag, tap
from level_parts import BLUEPRINTS, drain_tank, level, turning_pipe
from scene_parts import box_wall

NAME = "Level6"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 5.4
# The ground (x decreasing): from the glass's rim up a little, down into a dip and up again to
# its end above the tank. Only the two middle points can be dragged, and neither can pass its
# neighbours, so the ground cannot be pulled under the pipe's left-hand stream: the switch is
# always needed. Lifting the dip keeps the ground about as long as it was, so its collider chain
# stays closed.
GROUND = [(4.3, 3.0), (1.1, 3.6), (-2.9, 0.9), (-4.2, 2.6)]
LOW = GROUND[2]
LIFTED = (-2.9, 4.3)
# The tank the water is lost in: its whole floor is a drain.
TANK_INNER = ((-6.4, -1.3), (-3.3, 0.1))
TANK_WALL = 0.25
BACKBOARD_HEIGHT = 3.2
# Where the pipe turns, and its angles (degrees about z; 0 pours to the right). The pipe and its
# switch stay left of where the end-of-level meter slides in (7 left of the glass).
PIPE_PIVOT = (-3.6, 6.6)
POUR_LEFT = -120.0
POUR_RIGHT = -45.0
SWITCH = (-5.6, 7.6)
SWITCH_RADIUS = 0.45
SWITCH_MATERIAL = "Materials/Props/Pipe Switch"
DRAG_FRAME = 110
TAP_FRAME = 180


def templates():
    return {SWITCH_MATERIAL: {"type": "Material", "shader": "Standard", "properties": {
        "_Color": [0.92, 0.22, 0.25, 1], "_Glossiness": 0.5}}}


def pipe():
    """The turning pipe with its switch. It stands apart from the level's water object on
    purpose: the phone set-up would pour it at its fixed phone speed, which sprays the water past
    the ground and the glass at this size; kept out of its reach, the pipe pours the same on
    every screen."""
    return turning_pipe(PIPE_PIVOT, POUR_LEFT, [POUR_RIGHT, POUR_LEFT], BLUEPRINTS["Small"],
                        speed=2.5, width=0.45, seed=4, switch=SWITCH, switch_radius=SWITCH_RADIUS,
                        switch_material=SWITCH_MATERIAL, turn_time=0.8)


def tank_with_backboard():
    """The drain tank under the ground's end. A tall back wall on its far side: water that
    overflows the dip leaves the ground's end with speed, and the wall turns it down into the
    tank."""
    t = drain_tank(TANK_INNER, TANK_WALL)
    (x0, y0), (_, y1) = TANK_INNER
    top = y1 + BACKBOARD_HEIGHT
    t["children"].append(box_wall("Backboard", (x0 - TANK_WALL / 2, (y0 + top) / 2),
                                  (TANK_WALL, top - y0), "Materials/Water/TankRim"))
    return t


def scene():
    return level(NAME, 3, [(GROUND, False)], goal_x=GOAL_X,
                 spouts=[], props=[pipe(), tank_with_backboard()], immovable=[0, len(GROUND) - 1],
                 play=(-0.1, 3.0), follow={"distanceBeforeMove": 12.0},
                 # The drain's tank and the pipe's feed from above stay in sight.
                 frame=[(TANK_INNER[0][0] - TANK_WALL, TANK_INNER[0][1] - TANK_WALL),
                        (PIPE_PIVOT[0], PIPE_PIVOT[1] + 3.2)])


def solution(camera):
    """Once the play view is live, lift the ground's low point, then tap the switch."""
    return drag(camera, DRAG_FRAME, LOW, LIFTED) + tap(camera, TAP_FRAME, SWITCH)
