"""Placeholder until this level is designed: a copy of Level 1."""
import level1

NAME = "Level3"


def scene():
    s = level1.scene()
    s["name"] = NAME
    return s


solution = level1.solution
