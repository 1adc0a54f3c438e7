"""Two bubbles over a valley: a thin spout trickles, but nearly all the water is held in two
bubbles hung above the left slope, and each says so as it bursts. The player taps both (one alone holds too
little to fill the glass), and their water runs down into a deep dip, where it lies until the
player lifts the dip so that it runs on over the rim into the glass. Tapping every bubble and
doing nothing else only fills the dip; dragging the ground without tapping leads the trickle
alone, far too little;
a press held on the screen's middle or a scribble reaches neither bubble, which hang clear of
the middle and of the ground's handles."""
from level_input import drag, tap
from level_parts import bubble_sphere, level, pour_blueprints, spout

NAME = "Level11"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 7.6
# The ground, right (over the glass) to left: the rim end, the deep dip, and the slope up.
DIP = (2.6, 0.2)
LIFTED_DIP = (2.6, 3.4)
GROUND = [(6.5, 3.0), DIP, (-1.0, 3.0), (-4.0, 4.4), (-6.4, 6.4)]
# The rim end stays put (it lies past the goal limit of a drag); so does the far left end.
IMMOVABLE = [0, 4]

# The bubbles' water: each alone fills the glass about halfway.
BUBBLE_WATER = "Settings/Blueprints/Level11 Bubble"
LEFT_BUBBLE = (-3.8, 8.0)
RIGHT_BUBBLE = (-1.6, 7.3)
BUBBLE_RADIUS = 0.75

# The trickle: what reaches the glass of it alone does not lift the float to the first step.
TRICKLE = "Settings/Blueprints/Level11 Trickle"

TAP_FRAME = 220
DRAG_FRAME = 330


def templates():
    return {**pour_blueprints(BUBBLE_WATER, 280, 206), **pour_blueprints(TRICKLE, 50, 37)}


def scene():
    bubbles = [
        bubble_sphere("Left Bubble", LEFT_BUBBLE, BUBBLE_RADIUS, BUBBLE_WATER, speed=2.0,
                      seed=3, text=("Splash!", "Bounce", [0.75, 0.95, 1, 1])),
        bubble_sphere("Right Bubble", RIGHT_BUBBLE, BUBBLE_RADIUS, BUBBLE_WATER, speed=2.0,
                      seed=5, text=("Whoosh!", "Wave", [1, 0.95, 0.6, 1])),
        spout("Spout", (-5.7, 7.3), -70, TRICKLE, speed=1.5, width=0.3),
    ]
    return level(NAME, 0, [(GROUND, False)], goal_x=GOAL_X, spouts=bubbles,
                 immovable=IMMOVABLE, follow={"distanceBeforeMove": 12.0})


def solution(camera):
    """Tap both bubbles once the goal's first words have gone, then lift the dip while their
    water lies in it."""
    return (tap(camera, TAP_FRAME, LEFT_BUBBLE) + tap(camera, TAP_FRAME + 20, RIGHT_BUBBLE)
            + drag(camera, DRAG_FRAME, DIP, LIFTED_DIP))
