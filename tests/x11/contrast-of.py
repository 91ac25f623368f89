#!/usr/bin/python3
"""contrast-of.py IMAGE X Y WIDTH HEIGHT: the WCAG contrast ratio of what is
drawn in that box of IMAGE against the box's background, from its pixels:
the background is the box's commonest colour, the drawing the pixel whose
relative luminance lies farthest from it (the edges of text, smoothed, lie
between the two). Prints the ratio to two places, then both colours."""
import subprocess
import sys
from collections import Counter


def pixels(image, x, y, w, h):
    """The box's pixels as (r, g, b), read through ImageMagick."""
    raw = subprocess.run(["convert", image, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw) - 2, 3)]


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    high, low = max(a, b), min(a, b)
    return (high + 0.05) / (low + 0.05)


def main():
    image, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
    box = pixels(image, x, y, w, h)
    if not box:
        sys.exit("no pixels in the box")
    background = Counter(box).most_common(1)[0][0]
    lb = luminance(background)
    drawn = max(set(box), key=lambda p: abs(luminance(p) - lb))
    print("%.2f #%02x%02x%02x #%02x%02x%02x" % (ratio(lb, luminance(drawn)), *drawn, *background))


main()
