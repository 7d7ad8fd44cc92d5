"""Screenshots of the X display or of a Wayland compositor's layout, and what a test reads off them
(ImageMagick; grim in sway, KWin's screenshot interface in KWin)."""

import collections
import json
import os
import subprocess
import threading
from pathlib import Path


def capture(path, box=None, display=None):
    """Saves the screen, or the part of it in box (left, top, right, bottom), as a PNG; returns the path. In a
    Wayland session (no X display) the screen is the output at the layout's origin, and box is in the layout."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    if display is None and not os.environ.get("DISPLAY") and os.environ.get("WAYLAND_DISPLAY"):
        return _capture_layout(path, box)
    command = ["import", "-display", display or os.environ["DISPLAY"], "-window", "root"]
    if box is not None:
        left, top, right, bottom = box
        command += ["-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage"]
    subprocess.run(command + [str(path)], check=True, capture_output=True, timeout=60)
    return path


def _capture_layout(path, box):
    # Logical pixels are the image's where the output's scale is 1, as the one at the origin's is here.
    if not os.environ.get("SWAYSOCK"):  # KWin: an output of 1280x800 at the origin (scripts/lib/kwin-session)
        left, top, right, bottom = box if box is not None else (0, 0, 1280, 800)
        kwin_screenshot(path, "CaptureArea", (left, top, right - left, bottom - top, {}), "iiuua{sv}")
        return path
    left, top, right, bottom = box if box is not None else _output_at_origin()
    subprocess.run(["grim", "-g", f"{left},{top} {right - left}x{bottom - top}", str(path)], check=True,
                   capture_output=True, timeout=60)
    return path


# QImage's formats that KWin hands out, as ImageMagick reads their bytes.
RAW_FORMATS = {4: "bgra", 5: "bgra", 6: "bgra", 16: "rgba", 17: "rgba", 18: "rgba"}


def kwin_screenshot(path, method, args, signature):
    """Saves what org.kde.KWin.ScreenShot2's method (CaptureArea, CaptureScreen) gives as a PNG; returns its
    width and height. KWin writes the raw image into a pipe of ours, then answers with its size and format."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    read_end, write_end = os.pipe()
    chunks = []

    def read():
        with os.fdopen(read_end, "rb") as pipe:
            chunks.append(pipe.read())
    reader = threading.Thread(target=read)
    reader.start()
    fds = Gio.UnixFDList.new()
    index = fds.append(write_end)
    os.close(write_end)
    try:
        reply, _ = bus.call_with_unix_fd_list_sync(
            "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", method,
            GLib.Variant(f"({signature}h)", (*args, index)), None, Gio.DBusCallFlags.NONE, 30000, fds, None)
    finally:
        for fd in fds.steal_fds():  # our copy of the write end: the pipe ends once KWin's is closed too
            os.close(fd)
    reader.join(30)
    (result,) = reply.unpack()
    width, height, stride, image_format = (result[k] for k in ("width", "height", "stride", "format"))
    if image_format not in RAW_FORMATS:
        raise RuntimeError(f"KWin's screenshot has QImage format {image_format}")
    rows = b"".join(chunks[0][row * stride:row * stride + width * 4] for row in range(height))
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", f"{RAW_FORMATS[image_format]}:-",
                    "-alpha", "off", str(path)], input=rows, check=True, capture_output=True, timeout=60)
    return width, height


def _output_at_origin():
    outputs = json.loads(subprocess.run(["swaymsg", "-r", "-t", "get_outputs"], check=True, capture_output=True,
                                        timeout=30).stdout)
    rect = next(o["rect"] for o in outputs if (o["rect"]["x"], o["rect"]["y"]) == (0, 0))
    return 0, 0, rect["width"], rect["height"]


def _read_netpbm(data):
    """(width, height, channels, pixel bytes) of a binary PGM (P5) or PPM (P6) with maxval 255."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if maxval != 255 or magic not in (b"P5", b"P6"):
        raise ValueError(f"unexpected image format {magic!r} maxval {maxval}")
    channels = 1 if magic == b"P5" else 3
    pixels = data[pos + 1:pos + 1 + width * height * channels]
    return width, height, channels, pixels


def _convert(png, box, colours):
    command = ["convert", str(png)]
    if box is not None:
        left, top, right, bottom = box
        command += ["-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage"]
    command += ["-depth", "8"]
    command += ["ppm:-"] if colours else ["-colorspace", "Gray", "pgm:-"]
    return _read_netpbm(subprocess.run(command, check=True, capture_output=True, timeout=60).stdout)


def gray(png, box=None):
    """Grey levels of png (or of box in it) as rows of ints."""
    width, height, _, pixels = _convert(png, box, colours=False)
    return [list(pixels[y * width:(y + 1) * width]) for y in range(height)]


def rgb(png, box=None):
    """Colours of png (or of box in it) as rows of (r, g, b)."""
    width, height, _, pixels = _convert(png, box, colours=True)
    return [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]


def colour_count(png, colour, box=None):
    """How many pixels of png (or of box in it) have exactly colour (r, g, b)."""
    _, _, _, pixels = _convert(png, box, colours=True)
    wanted, count, start = bytes(colour), 0, 0
    while (found := pixels.find(wanted, start)) >= 0:
        if found % 3 == 0:
            count += 1
            start = found + 3
        else:
            start = found + 1
    return count


def glyph_shapes(rows, threshold=60):
    """Splits a line of text into glyphs and returns each one's ink bitmap.

    Ink is every pixel that differs from the most common grey (the background) by more than
    threshold; a glyph is a run of columns holding ink, trimmed to its inked rows. Glyphs drawn
    alike (as the boxes of a font without the characters are) give equal bitmaps.
    """
    if not rows or not rows[0]:
        return []
    background = collections.Counter(v for row in rows for v in row).most_common(1)[0][0]
    ink = [[abs(v - background) > threshold for v in row] for row in rows]
    width = len(ink[0])
    inked_columns = [any(row[x] for row in ink) for x in range(width)]
    shapes = []
    x = 0
    while x < width:
        if not inked_columns[x]:
            x += 1
            continue
        start = x
        while x < width and inked_columns[x]:
            x += 1
        bitmap = [tuple(row[start:x]) for row in ink]
        while bitmap and not any(bitmap[0]):
            bitmap.pop(0)
        while bitmap and not any(bitmap[-1]):
            bitmap.pop()
        shapes.append(tuple(bitmap))
    return shapes


def looks_like_rendered_text(shapes, minimum_glyphs=6):
    """True when a line of several different characters was drawn with real glyphs.

    A font without the characters draws each of them as the same box (or nothing), so most
    glyphs repeat; real Chinese text of different characters gives mostly distinct shapes.
    """
    distinct = len(set(shapes))
    return len(shapes) >= minimum_glyphs and distinct >= max(minimum_glyphs, 0.6 * len(shapes))
