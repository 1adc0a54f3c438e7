"""The sluice: the spout pours into a basin whose right side is shut by a heavy gate; a moment
after the start the gate is shoved up out of the way and what the basin holds runs down the slope
into the glass. The basin's floor runs gently down to the left, to an end that droops, so left as
it is the basin holds nothing and the water runs off into a drain. Lift that end, taken by its
handle alone, early, and the basin fills against the gate and is let go when the push comes.
Only the end moves, and only its handle takes it, so a scribble, a sweep or taps about the screen
move nothing; lifted late, it catches the last of a pour that is almost over (the lift from 8 s
into the level, every point to 90% of the height, scores nothing on either set-up)."""
from level_input import drag
from level_parts import level, spout
from scene_parts import box_wall

NAME = "Level10"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL = (5.4, -0.6)
# The ground, x decreasing: the end on the glass's rim, the sill past the gate, the gate's place,
# the basin's floor running gently down to the left, and its drooping left end (the one point
# that moves).
RIM = (4.2, 1.4)
SILL = (2.4, 2.0)
GATE_FOOT = (0.6, 3.0)
LIP = (-4.4, 0.6)
GROUND = [RIM, SILL, GATE_FOOT, (-1.2, 2.7), (-2.9, 2.45), LIP]
IMMOVABLE = [0, 1, 2, 3, 4]
# Where the solution takes the lip: well above the gate's foot, so the basin holds the pour.
LIFTED_LIP = (-4.4, 4.6)

# The gate: a heavy slab standing on the ground, held to move only up and untouched by gravity
# (heavy, so the water pressing under it barely lifts it); the push comes this many seconds after
# the start and sends it slowly up out of the water's way.
GATE_SIZE = (0.5, 2.6)
GATE_MASS = 250.0
GATE_DELAY = 2.5
# Applied over one frame (1/60 s) of one 0.02 s physics step: about 1.3 units a second up, the
# most the push takes (its largest force) on a gate this heavy.
GATE_FORCE = 1.0e6

# The ground's collider stands this far above its spline: the gate rests on it, a hair clear.
GATE_TOP_OF_GROUND = 0.27
GATE_MATERIAL = "Materials/Props/Level10 Gate"


# The pour: as much as the large one, since the basin keeps what lies below the gate's foot, and
# quick, so a late lift catches little of it; the phone's is about the same water in fewer, larger
# particles.
POUR = "Settings/Blueprints/Level10 Pour"
PHONE_POUR = "Settings/Blueprints/Level10 Pour Mobile"


def templates():
    pours = {POUR: {"type": "FluidBlueprint", "particleCount": 560, "particleRadius": 0.06,
                    "restDensity": 1000, "viscosity": 0.05, "lifespan": 0},
             PHONE_POUR: {"type": "FluidBlueprint", "particleCount": 430, "particleRadius": 0.07,
                          "restDensity": 1000, "viscosity": 0.05, "lifespan": 0}}
    # Weathered planks, darker than the ground's path so the gate reads as a thing of its own.
    return dict(pours, **{GATE_MATERIAL: {"type": "Material", "shader": "Standard", "properties": {
        "_Color": [0.42, 0.3, 0.22, 1], "_Glossiness": 0.2}}})


def gate():
    x, y = GATE_FOOT
    o = box_wall("Gate", (x, y + GATE_TOP_OF_GROUND + GATE_SIZE[1] / 2), GATE_SIZE, GATE_MATERIAL)
    o["components"] += [
        {"type": "Rigidbody", "mass": GATE_MASS, "useGravity": False,
         "positionAxes": [0, 1, 0], "rotationAxes": [0, 0, 0]},
        {"type": "AddForce", "force": [0, GATE_FORCE, 0], "delay": GATE_DELAY}]
    return o


def scene():
    s = level(NAME, 1, [(GROUND, False)], goal_x=GOAL[0], goal_y=GOAL[1],
              spouts=[spout("Spout", (-2.4, 6.2), -90, POUR, speed=3.0, phone=PHONE_POUR)],
              props=[
                  gate(),
                  # A board on the glass's far rim: the released water runs in fast and would
                  # jump the glass.
                  box_wall("Splash Guard", (GOAL[0] + 1.1, GOAL[1] + 3.6), (0.2, 2.2),
                           "Materials/Water/TankRim"),
                  box_wall("Drain", (-5.8, -1.6), (2.4, 0.2), "Materials/Water/Drain",
                           tag="WaterDestroy", trigger=True),
              ],
              immovable=IMMOVABLE, play=(0.4, 2.5), follow={"distanceBeforeMove": 12.0},
              frame=[(0.6, 7.0)])
    for o in s["objects"]:
        if o["name"] == "TouchControl":
            o["components"][0]["pointSelection"] = "splineIcon"
    return s


def solution(camera):
    """Pointer events that solve the level (the play view is live from about frame 100)."""
    return drag(camera, 110, LIP, LIFTED_LIP)


# On a phone the lip goes a little less high: lifted as far as on desktop, the phone's replay
# fell one step short of a full glass.
PHONE_LIFTED_LIP = (-4.4, 4.0)


def phone_solution(camera):
    return drag(camera, 110, LIP, PHONE_LIFTED_LIP)
