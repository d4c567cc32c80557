#!/usr/bin/env python3
"""Writes icon16.xpm and icon32.xpm: a round eyepiece field split down the middle
on a black rim, the left half a one-pixel yellow/white checkerboard, the right
half black; the larger icon has a grey shadow along the lower right of the rim."""
import math


def pixels(size, centre, radius, rim, shadow):
    rows = []
    inside = lambda x, y: math.hypot(x - centre, y - centre) <= radius
    for y in range(size):
        row = ''
        for x in range(size):
            if inside(x, y):
                if math.hypot(x - centre, y - centre) > radius - rim or x >= centre:
                    row += 'k'
                else:
                    row += 'y' if (x + y) % 2 == 0 else 'w'
            elif shadow and inside(x - 1, y - 1) and x + y > 2 * centre:
                row += 'g'
            else:
                row += ' '
        rows.append(row)
    return rows


def write(name, rows):
    size = len(rows)
    lines = ['/* XPM */', f'static const char* const {name}[] = {{', f'"{size} {size} 5 1",',
             '"  c None",', '"k c #000000",', '"y c #FFFF00",', '"w c #FFFFFF",', '"g c #808080",']
    lines += [f'"{r}",' for r in rows[:-1]] + [f'"{rows[-1]}"', '};']
    with open(f'{name}.xpm', 'w') as out:
        out.write('\n'.join(lines) + '\n')


write('icon32', pixels(32, 15.0, 15.3, 2.0, True))
write('icon16', pixels(16, 7.5, 7.9, 1.0, False))
