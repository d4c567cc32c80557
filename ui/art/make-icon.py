#!/usr/bin/env python3
"""Writes the program icon in every form the builds need: icon16.xpm and
icon32.xpm (compiled into the program), photometer-16.png and photometer-32.png
and photometer.svg (the hicolor theme), photometer.ico (Windows) and photometer.icns (macOS).

The icon: a round eyepiece field split down the middle on a black rim, the left
half a one-pixel yellow/white checkerboard, the right half black; the larger
icon has a grey shadow along the lower right of the rim."""
import math
import struct
import zlib

COLOURS = {' ': None, 'k': (0, 0, 0), 'y': (255, 255, 0), 'w': (255, 255, 255),
           'g': (128, 128, 128)}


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


def write_xpm(name, rows):
    size = len(rows)
    lines = ['/* XPM */', f'static const char* const {name}[] = {{', f'"{size} {size} 5 1",',
             '"  c None",', '"k c #000000",', '"y c #FFFF00",', '"w c #FFFFFF",', '"g c #808080",']
    lines += [f'"{r}",' for r in rows[:-1]] + [f'"{rows[-1]}"', '};']
    with open(f'{name}.xpm', 'w') as out:
        out.write('\n'.join(lines) + '\n')


def rgba(rows):
    for row in rows:
        yield bytes(b for ch in row
                    for b in ((*COLOURS[ch], 255) if COLOURS[ch] else (0, 0, 0, 0)))


def png(rows):
    size = len(rows)
    raw = b''.join(b'\0' + line for line in rgba(rows))

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def ico(images):
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b'', b''
    for size, blob in images:
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    return header + entries + data


def icns(images):
    kinds = {16: b'icp4', 32: b'icp5'}
    body = b''.join(kinds[size] + struct.pack('>I', 8 + len(blob)) + blob for size, blob in images)
    return b'icns' + struct.pack('>I', 8 + len(body)) + body


def svg():
    """The same drawing as vectors, for the scalable theme icon. Plain shapes only:
    no patterns or clipping, which some renderers lack."""
    centre, radius, rim = 15.5, 15.3, 2.0
    inner = round(radius - rim, 3)
    cells = []
    for y in range(32):
        for x in range(16):
            if (x + y) % 2 == 0 and x + 1 <= centre and math.hypot(x + 0.5 - centre, y + 0.5 - centre) < inner:
                cells.append(f'<rect x="{x}" y="{y}" width="1" height="1"/>')
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- The program icon at any size: the eyepiece field split down the middle, the
     sample half a yellow and white checkerboard, the reference half black.
     Written by make-icon.py. -->
<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="32" height="32" viewBox="0 0 32 32">
  <circle cx="{centre + 1}" cy="{centre + 1}" r="{radius}" fill="#808080"/>
  <circle cx="{centre}" cy="{centre}" r="{radius}" fill="#000000"/>
  <path d="M{centre},{centre - inner:g} A{inner},{inner} 0 0 0 {centre},{centre + inner:g} Z" fill="#ffffff"/>
  <g fill="#ffff00">
    {chr(10).join('    ' + c for c in cells).strip()}
  </g>
  <circle cx="{centre}" cy="{centre}" r="{radius - rim / 2}" fill="none" stroke="#000000" stroke-width="{rim}"/>
</svg>
"""


big = pixels(32, 15.0, 15.3, 2.0, True)
small = pixels(16, 7.5, 7.9, 1.0, False)
write_xpm('icon32', big)
write_xpm('icon16', small)
images = [(16, png(small)), (32, png(big))]
for size, blob in images:
    with open(f'photometer-{size}.png', 'wb') as out:
        out.write(blob)
with open('photometer.ico', 'wb') as out:
    out.write(ico(images))
with open('photometer.icns', 'wb') as out:
    out.write(icns(images))
with open('photometer.svg', 'w') as out:
    out.write(svg())
