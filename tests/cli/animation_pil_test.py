#!/usr/bin/python3
"""An animation of libration-cli render read by Pillow, an independent decoder: each frame, as a
viewer composes it, is the PNG render after that many batches; it loops, with the delay asked."""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

cli = sys.argv[1]
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
run = ["render", "--date", "1.1.1990", "--time", "1.00", "--size", "480x360"]


def render(*args):
    subprocess.run([cli, *run, *args], env=env, check=True)


def fail(text):
    print("FAIL:", text)
    sys.exit(1)


with tempfile.TemporaryDirectory() as work:
    animation = os.path.join(work, "animation.gif")
    render("--batches", "3", "--animate", "--delay", "120", "--out", animation)
    with Image.open(animation) as movie:
        if movie.n_frames != 3:
            fail(f"{movie.n_frames} frames instead of 3")
        if movie.info.get("loop") != 0:
            fail(f"loop {movie.info.get('loop')} instead of 0 (for ever)")
        for k in range(3):
            movie.seek(k)
            if movie.info.get("duration") != 120:
                fail(f"frame {k}: duration {movie.info.get('duration')} instead of 120 ms")
            png = os.path.join(work, f"after{k + 1}.png")
            render("--batches", str(k + 1), "--out", png)
            with Image.open(png) as picture:
                difference = ImageChops.difference(movie.convert("RGB"), picture.convert("RGB"))
                if difference.getbbox() is not None:
                    fail(f"frame {k} differs from the render after {k + 1} batches "
                         f"in {difference.getbbox()}")
print("PASS")
