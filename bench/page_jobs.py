"""The page jobs of tabrix-host against their two references, in one run, as ratios.

    python3 bench/page_jobs.py [--build DIR] [--runs N] [--jobs table,big,nested] [--depths D,...]

Three sides do each job as whole processes:
  - tabrix-host, on a console script, with the Tabrix add-in registered in a private settings
    file;
  - the parser library alone (build/bin/parser_alone): parse, the same edit through the library's
    own API, serialise; what no page job can avoid;
  - the same job scripted with lxml (bench/lxml_jobs.py, Debian's python3-lxml), the tool an
    author who outgrows the editor would reach for.

Jobs:
  table   a 4 MB page holding a table of 500 x 500 cells: open, Table Effects gradient down the
          rows (#0000FF to #FF0000), save.
  big     a 50 MB page of paragraphs and small tables: open, Insert Table at the end, save.
  nested  pages of nested DIVs (10,000 to 100,000 deep): open and save.

Each side runs --runs times, interleaved with the others, and counts the median of its wall
times, of its peak resident memory and of its processor time (user and system, which a busy
machine disturbs less than the wall time), each from getrusage of the child. The results are compared before
any timing counts: every side's output must hold the same colours, in order, and the same number
of elements of each name, so that every side did the same work.
"""
import argparse
import collections
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
LXML_PYTHON = '/usr/bin/python3'  # the system's Python, where Debian's python3-lxml lives
TIME = '/usr/bin/time'  # GNU time

HEAD = ('<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>%s</title></head><body>\n')


def paragraph(i):
    return ('<p align="center"><font face="Arial" color="#ff0000">Paragraph %d with <b>bold</b> '
            'and <a href="page%d.htm">a link</a>, caf\u00e9 cr\u00e8me.</font></p>\n' % (i, i))


def table_page(path, rows=500, cols=500, size=4 << 20):
    parts = [HEAD % 'Table', '<table id="big" border="1"><tbody>\n']
    for r in range(rows):
        parts.append('<tr>' + ''.join('<td>r%dc%d</td>' % (r, c) for c in range(cols)) +
                     '</tr>\n')
    parts.append('</tbody></table>\n')
    written = sum(len(p) for p in parts)
    i = 0
    while written < size:
        parts.append(paragraph(i))
        written += len(parts[-1])
        i += 1
    parts.append('</body></html>\n')
    with open(path, 'w', encoding='utf-8') as f:
        f.write(''.join(parts))


def big_page(path, size=50 << 20):
    parts = [HEAD % 'Big']
    written = 0
    i = 0
    while written < size:
        block = (paragraph(i) +
                 '<table border="1" cellpadding="2"><tbody><tr><td bgcolor="#FFFFFF">&nbsp;</td>'
                 '<td>Caf\u00e9 %d</td></tr>\n<tr><td><img src="images/p%d.gif" width="10"></td>'
                 '<td>x &lt; y</td></tr></tbody></table>\n' % (i, i))
        parts.append(block)
        written += len(block)
        i += 1
    parts.append('</body></html>\n')
    with open(path, 'w', encoding='utf-8') as f:
        f.write(''.join(parts))


def nested_page(path, depth):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(HEAD % 'Deep' + '<div>' * depth + 'deep' + '</div>' * depth +
                '</body></html>\n')


# Console scripts of tabrix-host, run in the work folder.
HOST_SCRIPTS = {
    'table': ['web open web', 'page open table.htm', 'caret "#big td"',
              'menu Tools Tabrix "Table Effects"', 'click Option1(0)',
              'click Command1', 'set HTMLColor #0000FF', 'key HTMLColor Enter', 'click Command2',
              'click Command4', 'set HTMLColor #FF0000', 'key HTMLColor Enter', 'click Command2',
              'click Command2', 'page save {work}/out/table-host.htm'],
    'big': ['web open web', 'page open big.htm', 'caret body end',
            'menu Tools Tabrix "Insert Table"', 'click Command2', 'page save {work}/out/big-host.htm'],
    'nested': ['web open web', 'page open {page}', 'page save {work}/out/{out}'],
}

# Elements the inserted table adds (its TBODY is left out, as every count leaves TBODY out:
# an HTML5 parser adds one to a table written without, lxml does not).
INSERTED = {'div': 1, 'table': 1, 'tr': 2, 'td': 4}
INSERTED_COLOURS = ['#FFFFFF']  # its bgcolor, at the end of the page


def run_measured(argv, cwd):
    """Runs a process to its end: its wall time, its own peak resident memory in MB, its
    processor time (user and system) and its stdout. The peak comes from GNU time (getrusage of its child): a child spawned from this
    process directly would count this process's memory as its own."""
    out_path = os.path.join(cwd, 'stdout.txt')
    err_path = os.path.join(cwd, 'stderr.txt')
    rss_path = os.path.join(cwd, 'peak.txt')
    argv = [TIME, '-f', '%M %U %S', '-o', rss_path] + argv
    actions = [(os.POSIX_SPAWN_OPEN, 1, out_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
               (os.POSIX_SPAWN_OPEN, 2, err_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    here = os.getcwd()
    os.chdir(cwd)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
        _, status = os.waitpid(pid, 0)
        wall = time.perf_counter() - start
    finally:
        os.chdir(here)
    with open(out_path, encoding='utf-8', errors='replace') as f:
        stdout = f.read()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        with open(err_path, encoding='utf-8', errors='replace') as f:
            sys.exit('page_jobs: %s failed (%d):\n%s%s' % (' '.join(argv), code, stdout, f.read()))
    with open(rss_path) as f:
        peak_kb, user, system = f.read().split()[-3:]
    return wall, int(peak_kb) / 1024.0, float(user) + float(system), stdout


def contents(path):
    """The colours an output holds, in order, and its elements counted by name."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    colours = re.findall(r'\b(?:bg)?colou?r="?(#[0-9A-Fa-f]{6})', text, re.IGNORECASE)
    counts = collections.Counter(m.lower() for m in re.findall(r'<([A-Za-z][A-Za-z0-9]*)', text))
    counts.pop('tbody', None)
    return [c.upper() for c in colours], counts


def check_same(job, outputs, inserted_by):
    """Every side's output holds the same colours and element counts, but for the table that
    the sides in `inserted_by` inserted."""
    reference = None
    for side, path in outputs.items():
        colours, counts = contents(path)
        if inserted_by and side not in inserted_by:
            counts = counts + collections.Counter(INSERTED)
            colours = colours + INSERTED_COLOURS
        if reference is None:
            reference = (side, colours, counts)
            continue
        if colours != reference[1] or counts != reference[2]:
            diff = {k: (reference[2].get(k), counts.get(k))
                    for k in set(counts) | set(reference[2]) if reference[2].get(k) != counts.get(k)}
            sys.exit('page_jobs: %s: %s and %s did different work (%d and %d colours; '
                     'element counts differing: %s)' % (job, reference[0], side,
                                                        len(reference[1]), len(colours), diff))
    return len(reference[1]), sum(reference[2].values())


def median(values):
    return statistics.median(values)


class Side:
    def __init__(self, name, argv, output=None, work_time=False):
        self.name = name
        self.argv = argv
        self.output = output
        self.work_time = work_time
        self.walls = []
        self.peaks = []
        self.cpus = []
        self.works = []

    def run(self, cwd):
        wall, peak, cpu, stdout = run_measured(self.argv, cwd)
        self.walls.append(wall)
        self.peaks.append(peak)
        self.cpus.append(cpu)
        if self.work_time:
            m = re.search(r'work_s=([0-9.]+)', stdout)
            self.works.append(float(m.group(1)) if m else float('nan'))

    def time(self):
        return median(self.walls)

    def peak(self):
        return median(self.peaks)

    def cpu(self):
        return median(self.cpus)

    def clear(self):
        for values in (self.walls, self.peaks, self.cpus, self.works):
            values.clear()

    def work(self):
        return median(self.works) if self.works else None


def run_sides(sides, runs, cwd):
    for r in range(runs):
        # Interleaved, each run in a rotated order, so that a slow spell of the machine does not
        # fall on one side alone.
        for k in range(len(sides)):
            sides[(k + r) % len(sides)].run(cwd)


def write_script(work, name, lines, **fields):
    path = os.path.join(work, name)
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(l.format(work=work, **fields) for l in lines) + '\n')
    return path


def verdict(value, limit):
    return 'within' if value <= limit else 'OVER'


def report_side(side):
    work = side.work()
    extra = '  (work alone %.3f s)' % work if work is not None else ''
    print('  %-34s %7.3f s  %8.1f MB  (processor %.3f s)%s' %
          (side.name, side.time(), side.peak(), side.cpu(), extra))


def job_table(work, tools, runs):
    table_page(os.path.join(work, 'web', 'table.htm'))
    page = os.path.join(work, 'web', 'table.htm')
    script = write_script(work, 'table.tbx', HOST_SCRIPTS['table'])
    host = Side('tabrix-host', tools['host'] + [script], 'out/table-host.htm')
    alone = Side('parser alone, parse + serialise', [tools['alone'], page, 'out/table-alone.htm'],
                 'out/table-alone.htm')
    edit = Side('parser alone, with the cell edit',
                [tools['alone'], page, 'out/table-edit.htm', 'gradient'], 'out/table-edit.htm')
    lxml = Side('lxml script', tools['lxml'] + ['gradient', page, 'out/table-lxml.htm'],
                'out/table-lxml.htm', work_time=True)
    sides = [host, edit, alone, lxml]
    for s in sides:
        s.run(work)
    colours, elements = check_same('table', {s.name: os.path.join(work, s.output)
                                             for s in (host, edit, lxml)}, ())
    for s in sides:
        s.clear()
    run_sides(sides, runs, work)
    size = os.path.getsize(page)
    print('Job 1: %.1f MB page with a 500 x 500 table: open, gradient down the rows, save '
          '(%d colours, %d elements, alike on every side)' % (size / 2**20, colours, elements))
    for s in sides:
        report_side(s)
    t = host.time() / edit.time()
    m = host.peak() / edit.peak()
    print('  tabrix-host / parser alone with the edit: time %.2f (goal 1.25, %s), peak memory '
          '%.2f (goal 1.15, %s); processor time %.2f' %
          (t, verdict(t, 1.25), m, verdict(m, 1.15), host.cpu() / edit.cpu()))
    w = host.time() / lxml.work()
    print('  tabrix-host / lxml script\'s work: time %.2f (goal below 1, %s)' %
          (w, verdict(w, 0.999)))
    return t <= 1.25 and m <= 1.15 and w < 1


def job_big(work, tools, runs):
    big_page(os.path.join(work, 'web', 'big.htm'))
    page = os.path.join(work, 'web', 'big.htm')
    script = write_script(work, 'big.tbx', HOST_SCRIPTS['big'])
    host = Side('tabrix-host', tools['host'] + [script], 'out/big-host.htm')
    alone = Side('parser alone, parse + serialise', [tools['alone'], page, 'out/big-alone.htm'],
                 'out/big-alone.htm')
    lxml_insert = Side('lxml script, open + insert + save',
                       tools['lxml'] + ['insert', page, 'out/big-lxml.htm'], 'out/big-lxml.htm',
                       work_time=True)
    lxml_plain = Side('lxml script, open + save',
                      tools['lxml'] + ['open-save', page, 'out/big-plain.htm'],
                      'out/big-plain.htm', work_time=True)
    sides = [host, alone, lxml_insert, lxml_plain]
    for s in sides:
        s.run(work)
    colours, elements = check_same(
        'big', {s.name: os.path.join(work, s.output) for s in (host, alone, lxml_insert)},
        (host.name, lxml_insert.name))
    for s in sides:
        s.clear()
    run_sides(sides, runs, work)
    size = os.path.getsize(page)
    print('Job 2: %.1f MB page of paragraphs and small tables: open, Insert Table, save '
          '(%d colours, %d elements, alike on every side)' % (size / 2**20, colours, elements))
    for s in sides:
        report_side(s)
    t = host.time() / alone.time()
    m = host.peak() / alone.peak()
    print('  tabrix-host / parser alone: time %.2f (goal 1.25, %s), peak memory %.2f (goal 1.3, '
          '%s); processor time %.2f' % (t, verdict(t, 1.25), m, verdict(m, 1.3),
                                        host.cpu() / alone.cpu()))
    w = host.time() / lxml_plain.time()
    print('  tabrix-host / lxml script\'s open + save (whole process): time %.2f (goal 1, %s)' %
          (w, verdict(w, 1)))
    return t <= 1.25 and m <= 1.3 and w <= 1


def job_nested(work, tools, runs, depths):
    print('Job 3: pages of nested DIVs: open and save')
    for depth in depths:
        name = 'deep%d.htm' % depth
        page = os.path.join(work, 'web', name)
        nested_page(page, depth)
        script = write_script(work, 'nested.tbx', HOST_SCRIPTS['nested'], page=name,
                              out='deep-host.htm')
        host = Side('tabrix-host', tools['host'] + [script], 'out/deep-host.htm')
        alone = Side('parser alone', [tools['alone'], page, 'out/deep-alone.htm'],
                     'out/deep-alone.htm')
        host.run(work)
        alone.run(work)
        check_same('nested', {s.name: os.path.join(work, s.output) for s in (host, alone)}, ())
        for s in (host, alone):
            s.clear()
        # The deepest pages take many seconds a run: fewer runs for them.
        run_sides([host, alone], runs if depth <= 50000 else 1, work)
        print('  depth %6d: tabrix-host %7.3f s, %7.1f MB; parser alone %7.3f s, %7.1f MB; '
              'time ratio %.2f' % (depth, host.time(), host.peak(), alone.time(), alone.peak(),
                                   host.time() / alone.time()))
        os.remove(page)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--build', default='build')
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--jobs', default='table,big,nested')
    parser.add_argument('--depths', default='10000,25000,50000,100000')
    parser.add_argument('--keep', action='store_true', help='keep the work folder')
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    host = os.path.join(build, 'bin', 'tabrix-host')
    alone = os.path.join(build, 'bin', 'parser_alone')
    for tool in (host, alone):
        if not os.access(tool, os.X_OK):
            sys.exit('page_jobs: %s is missing: build the release first' % tool)
    if subprocess.run([LXML_PYTHON, '-c', 'import lxml'], capture_output=True).returncode != 0:
        sys.exit('page_jobs: %s has no lxml: install python3-lxml' % LXML_PYTHON)

    work = tempfile.mkdtemp(prefix='tabrix-page-jobs-')
    try:
        os.makedirs(os.path.join(work, 'web'))
        os.makedirs(os.path.join(work, 'out'))
        shutil.copytree(os.path.join(build, 'addin'), os.path.join(work, 'addin'))
        settings = os.path.join(work, 'settings.ini')
        register = write_script(work, 'register.tbx', ['register addin/libtabrix.so'])
        run_measured([host, '--settings', settings, '--script', register], work)
        tools = {
            'host': [host, '--settings', settings, '--script'],
            'alone': alone,
            'lxml': [LXML_PYTHON, os.path.join(HERE, 'lxml_jobs.py')],
        }
        with open('/proc/loadavg') as f:
            load = f.read().split()[:3]
        print('Page jobs, medians of %d interleaved runs of each side (load average at the '
              'start: %s)' % (args.runs, ' '.join(load)))
        jobs = args.jobs.split(',')
        met = True
        if 'table' in jobs:
            met &= job_table(work, tools, args.runs)
        if 'big' in jobs:
            met &= job_big(work, tools, args.runs)
        if 'nested' in jobs:
            job_nested(work, tools, args.runs, [int(d) for d in args.depths.split(',') if d])
        with open('/proc/loadavg') as f:
            print('Load average at the end: %s' % ' '.join(f.read().split()[:3]))
        print('Goals %s' % ('met' if met else 'NOT met'))
    finally:
        if args.keep:
            print('work folder kept: %s' % work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
