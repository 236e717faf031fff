"""Shared constants and helpers of the art generators."""

import os
import random
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SPRITES = os.path.join(ASSETS, "sprites")

# World sprites are drawn at this many picture pixels per world unit.
PPU = 100


def rng(*key):
    """A generator seeded from a stable key, so every build draws the same picture."""
    return random.Random(zlib.crc32("/".join(str(k) for k in key).encode()))


def rel(path):
    """Asset path as the game loads it (relative to assets/)."""
    return os.path.relpath(path, ASSETS).replace(os.sep, "/")


def r4(v):
    return round(float(v), 4)
