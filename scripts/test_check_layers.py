#!/usr/bin/python3
"""Runs check-layers.py over small made-up source trees, one per case."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")

TABLE = """\
platform:
core: platform
clock: platform core
organiser: platform core
windows: app
app: platform core clock organiser
only core/ui/Shell.h: app
"""

# The tree every case starts from: one legal include of each kind.
CLEAN = {
    "layers.txt": TABLE,
    "platform/Clock.h": "#pragma once\n",
    "core/Log.h": '#include "platform/Clock.h"\n#include <QString>\n',
    "core/ui/Shell.h": '#include "core/Log.h"\n',
    "core/ui/Menu.h": '#include "core/ui/Shell.h"\n',
    "clock/Theme.cpp": '#include "clock/Theme.h"\n#include "core/Log.h"\n#include "Local.h"\n',
    "clock/ui/Window.cpp": '#include "clock/Theme.h"\n#include "core/ui/Menu.h"\n',
    "organiser/ToDo.cpp": '// #include "clock/Theme.h" is only a comment\n#include "core/Log.h"\n',
    "app/main.cpp": '#include "clock/ui/Window.h"\n#include "core/ui/Shell.h"\n',
}

# name, files changed or added, exit code, texts the output must hold
CASES = [
    ("clean tree passes", {}, 0, []),
    ("include of a module not listed", {"organiser/ToDo.cpp": '#include "core/Log.h"\n#include "clock/Theme.h"\n'},
     1, ["organiser/ToDo.cpp:2:", "organiser may not include clock/Theme.h"]),
    ("include of a higher module", {"core/Log.h": '\n\n#include "organiser/ToDo.h"\n'},
     1, ["core/Log.h:3:", "core may not include organiser/ToDo.h"]),
    ("logic includes a window header", {"clock/Theme.cpp": '#include "core/ui/Menu.h"\n'},
     1, ["clock/Theme.cpp:1:", "logic", "core/ui/Menu.h"]),
    ("logic includes its own window header", {"clock/Theme.h": '#include "clock/ui/Window.h"\n'},
     1, ["clock/Theme.h:1:", "clock/ui/Window.h"]),
    ("header kept for a few", {"clock/ui/Other.cpp": '#include "core/ui/Shell.h"\n'},
     1, ["clock/ui/Other.cpp:1:", "only app may"]),
    ("folder missing from the table", {"telephony/Modem.cpp": '#include "core/Log.h"\n'},
     1, ["src/telephony is not in the table"]),
    ("known exception passes",
     {"organiser/ToDo.cpp": '#include "clock/Theme.h"\n',
      "layers.txt": TABLE + "exception organiser/ToDo.cpp: clock/Theme.h\n"}, 0, []),
    ("stale exception is only noted",
     {"layers.txt": TABLE + "exception organiser/ToDo.cpp: clock/Theme.h\n"}, 0, ["no longer needed"]),
    ("table listing a module above", {"layers.txt": "platform: core\ncore: platform\n"},
     2, ["may only use modules listed above it, not core"]),
]


def run_checker(files):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for rel, text in files.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, src], capture_output=True, text=True,
                              check=False)
        return done.returncode, done.stdout.replace(src + os.sep, "")


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for name, changes, code, texts in CASES:
            with self.subTest(name):
                rc, out = run_checker({**CLEAN, **changes})
                self.assertEqual(rc, code, out)
                for text in texts:
                    self.assertIn(text, out)
                if code == 0:
                    self.assertNotIn(": may not", out)

    def test_each_wrong_include_is_reported_once_with_its_line(self):
        rc, out = run_checker({**CLEAN, "core/Log.h": '#include "clock/Theme.h"\n#include "app/main.h"\n'})
        self.assertEqual(rc, 1)
        self.assertEqual([l for l in out.splitlines() if l.startswith("core/Log.h:")],
                         ["core/Log.h:1: core may not include clock/Theme.h: core may use platform",
                          "core/Log.h:2: core may not include app/main.h: core may use platform"])


if __name__ == "__main__":
    unittest.main()
