#!/usr/bin/env python3
"""Writes src/app/idle-text.ld: the code an idle clock runs, to be linked first.

    scripts/idle-layout.py [BUILD]        BUILD (default build) holds bin/zentick and zentick.map

The kernel maps a touched page of the program's code with the whole 64 KB block around it, so
code that runs only when a window opens still costs memory when it shares a block with the
clock's ticks. This runs the clock from BUILD/bin under callgrind on a private X server, as
bench/measure-desktop.sh starts it (the digital and the analog face, and the digital one with the
mouse resting on it, which opens its information tooltip; no session bus), and once
more in a desktop session with a tray and a session bus (tests/desktop/session.sh); each run
covers the start and more than a minute of ticks. The function sections it ran (from the link
map) are listed for the link, the ones every run needed first. Run it after a change to what the
clock does while idle and commit the list; a stale list only costs memory, never correctness.
Needs valgrind (not installed by scripts/install-deps.sh).
"""
import argparse
import bisect
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'src', 'app', 'idle-text.ld')

# name, theme, whether it runs in the desktop session, whether the mouse rests on the clock (its
# information tooltip opens)
RUNS = [('digital', 'default', False, False), ('analog', 'classic', False, False),
        ('tooltip', 'default', False, True), ('session', 'default', True, False)]

# Runs the clock ("$@") and rests the mouse on its face once it shows.
REST_MOUSE = '''"$@" & pid=$!
for _ in $(seq 1200); do
  for id in $(xdotool search --onlyvisible --pid "$(pgrep -P $pid)" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    [ "${WIDTH:-0}" -gt 1 ] && [ "${HEIGHT:-0}" -gt 1 ] && break 2
  done
  sleep 0.1
done
sleep 2
xdotool mousemove --window "$id" 10 8
wait $pid
'''


def map_sections(path):
    """(address, size, section name) of every input section of the .text* output sections."""
    sections, inside, pending = [], False, None
    for line in open(path, encoding='utf-8', errors='replace'):
        out = re.match(r'^(\.\S+)', line)
        if out:
            inside = out.group(1).startswith('.text')
            pending = None
            continue
        if not inside:
            continue
        m = re.match(r'^ (\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+\S', line)
        if m:
            sections.append((int(m.group(2), 16), int(m.group(3), 16), m.group(1)))
            pending = None
            continue
        m = re.match(r'^ (\.\S+)\s*$', line)
        if m:
            pending = m.group(1)
            continue
        m = re.match(r'^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+\S', line)
        if m and pending:
            sections.append((int(m.group(1), 16), int(m.group(2), 16), pending))
            pending = None
    return sorted(sections)


def executed(callgrind_out, binary):
    """Addresses (as in the file) of the instructions callgrind saw run in the program."""
    names, by_object, firsts = {}, {}, {}
    ob = fn = None
    last = 0

    def name(kind, rest):
        m = re.match(r'\((\d+)\)(?: (.*))?', rest)
        if not m:
            return rest
        if m.group(2) is not None:
            names[(kind, m.group(1))] = m.group(2)
        return names.get((kind, m.group(1)), '?')

    for line in open(callgrind_out, encoding='utf-8', errors='replace'):
        if line[0] in '0123456789+-*':
            tok = line.split()[0]
            if tok.startswith('0x'):
                last = int(tok, 16)
            elif tok[0] in '+-':
                step = int(tok[1:], 0)
                last = last + step if tok[0] == '+' else last - step
            elif tok != '*':
                continue
            by_object.setdefault(ob, set()).add(last)
            firsts.setdefault(ob, {}).setdefault(fn, last)
            continue
        key, _, rest = line.rstrip('\n').partition('=')
        if key in ('ob', 'cob'):
            value = name('ob', rest)
            if key == 'ob':
                ob = value
        elif key in ('fn', 'cfn'):
            value = name('fn', rest)
            if key == 'fn':
                fn = value
        elif key in ('fl', 'fi', 'fe', 'cfi', 'cfl'):
            name('fl', rest)
    # Valgrind knows the program by its file only for the code in its ".text" section and counts
    # from where it was loaded for the rest (".text.idle", "???"): the functions' own addresses
    # give each object's offset.
    nm = subprocess.run(['nm', '-C', binary], capture_output=True, text=True, check=True).stdout
    symbols = {}
    for line in nm.splitlines():
        m = re.match(r'^([0-9a-f]+) [tTwW] (.*)$', line)
        if m:
            symbols.setdefault(m.group(2), int(m.group(1), 16))
    ran = set()
    for ob, addresses in by_object.items():
        if not ob or not (ob.endswith('/zentick') or ob == '???'):
            continue
        votes = {}
        for f, a in firsts[ob].items():
            if f in symbols:
                votes[a - symbols[f]] = votes.get(a - symbols[f], 0) + 1
        if votes:
            base = max(votes, key=votes.get)
            ran |= {a - base for a in addresses}
    return ran


def trace(build, theme, session, tip, seconds, out):
    work = tempfile.mkdtemp(prefix='zt-idle-')
    try:
        app = os.path.join(work, 'app')
        os.makedirs(app)
        for f in ('zentick', 'zentick-services.so'):
            if os.path.exists(os.path.join(build, 'bin', f)):
                shutil.copy2(os.path.join(build, 'bin', f), app)
        for d in ('themes', 'languages'):
            shutil.copytree(os.path.join(build, 'bin', d), os.path.join(app, d))
        with open(os.path.join(app, 'config.ini'), 'w', newline='') as f:
            f.write(f'[CONFIGURATION]\r\nTheme={theme}\r\nLocationX=4\r\nLocationY=4\r\nRunAtStart=0\r\n')
        home = os.path.join(work, 'home')
        for d in ('.config', '.local/share', '.cache'):
            os.makedirs(os.path.join(home, d))
        env = ['env', '-u', 'WAYLAND_DISPLAY', '-u', 'SESSION_MANAGER']
        if not session:
            runtime = os.path.join(work, 'runtime')
            os.mkdir(runtime, 0o700)
            env += ['-u', 'DBUS_SESSION_BUS_ADDRESS', f'XDG_RUNTIME_DIR={runtime}']
        env += [f'HOME={home}', f'XDG_CONFIG_HOME={home}/.config', f'XDG_DATA_HOME={home}/.local/share',
                f'XDG_CACHE_HOME={home}/.cache', 'QT_QPA_PLATFORM=xcb']
        clock = env + ['timeout', '-s', 'TERM', str(seconds), 'valgrind', '--tool=callgrind',
                       '--dump-instr=yes', f'--callgrind-out-file={out}', os.path.join(app, 'zentick')]
        if tip:
            clock = ['bash', '-c', REST_MOUSE, 'rest-mouse'] + clock
        if session:
            clock = ['dbus-run-session', '--', os.path.join(ROOT, 'tests/desktop/session.sh')] + clock
        cmd = ['xvfb-run', '-a', '-s', '-screen 0 1280x1024x24 -nolisten tcp'] + clock
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.exists(out):
            sys.exit(f'idle-layout: the clock with theme {theme} left no trace')
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('build', nargs='?', default='build')
    ap.add_argument('--seconds', type=int, default=90, help='length of each run (90)')
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    binary, link_map = os.path.join(build, 'bin', 'zentick'), os.path.join(build, 'zentick.map')
    for f in (binary, link_map):
        if not os.path.exists(f):
            sys.exit(f'idle-layout: {f} is missing; build zentick first')
    for tool in ('valgrind', 'xvfb-run', 'xdotool', 'dbus-run-session'):
        if not shutil.which(tool):
            sys.exit(f'idle-layout: {tool} is missing')
    sections = map_sections(link_map)
    starts = [s[0] for s in sections]
    runs = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name, theme, session, tip in RUNS:
            print(f'idle-layout: tracing the {name} clock for {args.seconds} s', flush=True)
            out = os.path.join(tmp, f'{name}.callgrind')
            trace(build, theme, session, tip, args.seconds, out)
            ran = set()
            for a in executed(out, binary):
                i = bisect.bisect_right(starts, a) - 1
                if i >= 0 and a < sections[i][0] + sections[i][1]:
                    ran.add(sections[i][2])
            runs[name] = ran
    count = {}
    for ran in runs.values():
        for s in ran:
            count[s] = count.get(s, 0) + 1
    # The start-up and hot sections and the C run-time's code are taken whole by the rules
    # above the list.
    listed = sorted((s for s in count if s.startswith('.text.') and not s.startswith(('.text.startup', '.text.hot'))),
                    key=lambda s: (-count[s], s))
    with open(OUT, 'w') as f:
        f.write('/* The code an idle clock runs (start-up and ticks), linked first so that it fills as few\n'
                '   64 KB blocks as it can. Made by scripts/idle-layout.py from traced runs, with the\n'
                '   sections they ran: ' + ', '.join(f'{n} {len(r)}' for n, r in runs.items()) + '.\n'
                '   The sections every run needed come first. A name no longer built only costs memory. */\n'
                'SECTIONS\n{\n  .text.idle :\n  {\n'
                '    *(.text.startup .text.startup.*)\n    *(.text.hot .text.hot.*)\n    *crt*.o(.text)\n')
        for s in listed:
            f.write(f'    *({s})\n')
        f.write('  }\n}\nINSERT BEFORE .text;\n')
    print(f'idle-layout: {len(listed)} sections written to {os.path.relpath(OUT, ROOT)}')


if __name__ == '__main__':
    main()
