"""Colours of the five countries and of the depth layers.

Every backdrop layer is its country's base colour pulled toward the country's
haze (the colour of the sky near the horizon) by the layer's haze amount, so
far layers come out paler and bluer than near ones.
"""

from svg import mix

COUNTRIES = ["Singapore", "Japan", "China", "US", "Eskimo_Ice"]

# How far each layer is pulled toward the haze colour (0 = full colour).
LAYER_HAZE = {
    "Tree": 0.0,
    "Building": 0.5,
    "BackBuilding": 0.62,
    "Landmark": 0.7,
    "Far": 0.82,
}

P = {
    "Singapore": {
        "sky_top": "#3fb8e6",
        "sky_mid": "#8fdcf0",
        "sky_bottom": "#ffe3b8",
        "haze": "#b9e6f2",
        "sun": "#fff2a8",
        "wall": "#fff3dc",
        "wall_shade": "#f0dcb8",
        "glass": "#4fb6c9",
        "glass_dark": "#2b7f99",
        "window": "#2b4c6f",
        "lit": "#ffe08a",
        "accents": ["#2ec4b6", "#ff6b6b", "#ffb703", "#7bd389"],
        "leaf": "#3bb273",
        "leaf_dark": "#23895a",
        "trunk": "#8a5a3c",
        "silhouette": "#5aa0b8",
    },
    "Japan": {
        "sky_top": "#5b4b9a",
        "sky_mid": "#b07ab8",
        "sky_bottom": "#ffc2a6",
        "haze": "#d9b4d0",
        "sun": "#ff7a59",
        "wall": "#3d3b6e",
        "wall_shade": "#2c2a55",
        "plaster": "#f4efe6",
        "timber": "#5b3a2e",
        "eave": "#3f4a5c",
        "window": "#1f1d45",
        "lit": "#ffe9a8",
        "accents": ["#ff5fa2", "#45e3ff", "#ffd23f", "#9b7bff"],
        "red": "#e63946",
        "leaf": "#ffb7d0",
        "leaf_dark": "#f28bb0",
        "trunk": "#6b4435",
        "silhouette": "#7c6aa8",
    },
    "China": {
        "sky_top": "#ff9a76",
        "sky_mid": "#ffc48a",
        "sky_bottom": "#fff0c2",
        "haze": "#f7d9b0",
        "sun": "#fff6d0",
        "wall": "#c8302e",
        "wall_shade": "#a3231f",
        "stone": "#efe3cc",
        "gold": "#f2b632",
        "jade": "#2f8f83",
        "roof_tile": "#2f6f73",
        "window": "#5a1a14",
        "lit": "#ffd27a",
        "accents": ["#f2b632", "#2f8f83", "#e85d3f", "#ffd27a"],
        "leaf": "#4f9a5a",
        "leaf_dark": "#34734a",
        "trunk": "#6e4a33",
        "silhouette": "#c98f78",
    },
    "US": {
        "sky_top": "#2f7fe0",
        "sky_mid": "#7fb8f2",
        "sky_bottom": "#d8ecff",
        "haze": "#bcd8f2",
        "sun": "#fff6c8",
        "brick": "#b5523b",
        "brick_dark": "#8e3b2a",
        "stone": "#efe6d6",
        "glass": "#5aa9e6",
        "glass_dark": "#2f6fa8",
        "steel": "#2f4b66",
        "wood": "#9a6240",
        "window": "#2a3f5a",
        "lit": "#fff0a0",
        "accents": ["#ffb703", "#e63946", "#8ecae6", "#f4a261"],
        "leaf": "#5fae4e",
        "leaf_dark": "#3f8a3c",
        "trunk": "#7a4f34",
        "silhouette": "#7d9cc4",
    },
    "Eskimo_Ice": {
        "sky_top": "#0b1d3a",
        "sky_mid": "#1d4466",
        "sky_bottom": "#3f7f99",
        "haze": "#4f86a6",
        "sun": "#f3f7ff",
        "ice": "#cdefff",
        "ice_line": "#9fd8f0",
        "ice_dark": "#8fd3e8",
        "ice_deep": "#4aa3c7",
        "snow": "#f7fcff",
        "snow_shade": "#d6ecf7",
        "window": "#1b4f72",
        "lit": "#ffd58a",
        "accents": ["#6cf0c2", "#a78bfa", "#ffd58a", "#7fd6ff"],
        "aurora_a": "#6cf0c2",
        "aurora_b": "#a78bfa",
        "silhouette": "#5d8fae",
    },
}


def haze(country, colour, layer):
    """The colour as seen on a backdrop layer of the country."""
    return mix(colour, P[country]["haze"], LAYER_HAZE[layer])
