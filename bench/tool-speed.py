#!/usr/bin/env python3
"""Times whole runs of zentick-tool beside their yardsticks and prints the ratios.

  --version          beside core-floor, a bare Qt core program (bench/floor/core_floor.cpp)
  escape             beside zentick-tool-full itself: what handing a subcommand on costs
  lzw compress/expand of a 16 MB text beside ncompress's `compress` (skipped when missing)

Runs are interleaved and the medians compared, as the machine may be busy with other work;
peak memory is the maximum resident set, from time(1). Usage: tool-speed.py [BUILD_DIR] [RUNS]
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def peak_kb(argv, stdin=None, stdout=None):
    """Peak resident kilobytes of one run, through time(1): a child forked from this script
    would count the script's own memory. None when time(1) is missing."""
    if not os.path.exists('/usr/bin/time'):
        return None
    with tempfile.NamedTemporaryFile('r') as report:
        run(['/usr/bin/time', '-f', '%M', '-o', report.name] + argv, stdin, stdout)
        return int(report.read().split()[-1])


def run(argv, stdin=None, stdout=None):
    """Seconds of wall time of one run, which must succeed."""
    fin = open(stdin, 'rb') if stdin else subprocess.DEVNULL
    fout = open(stdout, 'wb') if stdout else subprocess.DEVNULL
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdin=fin, stdout=fout, stderr=subprocess.PIPE)
    _, status = os.waitpid(proc.pid, 0)
    elapsed = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    err = proc.stderr.read().decode(errors='replace')
    proc.stderr.close()
    for f in (fin, fout):
        if f is not subprocess.DEVNULL:
            f.close()
    if proc.returncode != 0:
        sys.exit(f'{argv[0]} failed ({proc.returncode}): {err}')
    return elapsed


def compare(name, ours, theirs, runs, limit, size=None):
    """Runs both commands `runs` times, alternating, and prints medians and the ratio."""
    a, b = [], []
    for _ in range(runs):
        a.append(run(*ours))
        b.append(run(*theirs))
    ma, mb = statistics.median(a), statistics.median(b)
    spread = (max(a) - min(a)) / ma * 100
    line = f'{name:<14} {ma * 1000:7.1f} ms  yardstick {mb * 1000:7.1f} ms  ratio {ma / mb:5.2f}'
    line += f' (goal <= {limit})' if limit else ' (no goal)'
    line += f'  spread {spread:3.0f}%'
    peak = peak_kb(*ours)
    if peak:
        line += f'  peak {peak / 1024:5.1f} MB (yardstick {peak_kb(*theirs) / 1024:5.1f} MB)'
        if size:
            line += f' = {peak * 1024 / size:4.2f}x the file'
    if size:
        line += f'  {size / ma / 1e6:6.1f} MB/s'
    print(line, flush=True)


def sample_text(path, size):
    """Plain text of many short lines, like a theme or a long note."""
    rng = random.Random(7)
    words = [''.join(rng.choice('etaoinshrdlucmfwypvbgk') for _ in range(rng.randint(2, 9))) for _ in range(800)]
    parts, total = [], 0
    while total < size:
        line = ' '.join(rng.choice(words) for _ in range(rng.randint(3, 14)))
        line += (f'={rng.randint(0, 99999)}' if rng.random() < 0.3 else '.') + '\r\n'
        parts.append(line)
        total += len(line)
    with open(path, 'w', newline='') as f:
        f.write(''.join(parts)[:size])


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    tool = os.path.join(build, 'bin', 'zentick-tool')
    floor = os.path.join(build, 'bin', 'core-floor')
    compress = shutil.which('compress')
    compare('--version', ([tool, '--version'],), ([floor],), runs * 3, 1.2)
    escape = ['escape', 'a=b']
    compare('escape handed', ([tool] + escape,), ([tool + '-full'] + escape,), runs * 3, None)
    if not compress:
        print('lzw: ncompress\'s compress is not installed, skipped')
        return
    with tempfile.TemporaryDirectory() as tmp:
        text = os.path.join(tmp, 'text.txt')
        size = 16 * 1024 * 1024
        sample_text(text, size)
        packed, back = os.path.join(tmp, 'text.lzw'), os.path.join(tmp, 'back.txt')
        packed_z, back_z = os.path.join(tmp, 'text.Z'), os.path.join(tmp, 'back.Z.txt')
        compare('lzw compress', ([tool, 'lzw', 'compress', text, packed],),
                ([compress, '-c'], text, packed_z), runs, 1.2, size)
        compare('lzw expand', ([tool, 'lzw', 'expand', packed, back],),
                ([compress, '-d', '-c'], packed_z, back_z), runs, 1.2, size)
        with open(text, 'rb') as a, open(back, 'rb') as b:
            same = a.read() == b.read()
        print(f'compressed to {os.path.getsize(packed) / size * 100:.1f}% '
              f'(ncompress {os.path.getsize(packed_z) / size * 100:.1f}%); round trip '
              + ('whole' if same else 'DIFFERS'))


if __name__ == '__main__':
    main()
