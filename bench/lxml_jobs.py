"""The page jobs as an author would script them with lxml instead of using the editor.

    python3 lxml_jobs.py gradient|insert|open-save IN OUT

gradient: every cell of every table row gets a background colour, a gradient down the rows from
#0000FF in the first row to #FF0000 in the last. insert: a table is appended at the end of the
body. open-save: the page read and written back. Prints the seconds the work took (reading,
editing and writing the page, not the interpreter's start) as "work_s=...".
"""
import sys
import time

from lxml import html

# What "Insert Table" pastes with the dialog's design values.
TABLE = ('<DIV ALIGN="Default"><TABLE border="0" cellpadding="0" cellspacing="0" '
         'bordercolor="#FFFFFF" bordercolorlight="#FFFFFF" bordercolordark="#FFFFFF" '
         'bgcolor="#FFFFFF" width="800" background=""><TR><TD>&nbsp;</TD><TD>&nbsp;</TD></TR>'
         '<TR><TD>&nbsp;</TD><TD>&nbsp;</TD></TR></TABLE></DIV>')


def gradient(tree):
    rows = list(tree.iter('tr'))
    steps = max(len(rows) - 1, 1)
    for position, row in enumerate(rows):
        red = int(position * 255 / steps + 0.5)
        colour = '#%02X00%02X' % (red, 255 - red)
        for cell in row:
            if cell.tag in ('td', 'th'):
                cell.set('bgcolor', colour)


def insert(tree):
    tree.getroot().body.append(html.fragment_fromstring(TABLE))


def main():
    job, source, target = sys.argv[1:4]
    start = time.perf_counter()
    tree = html.parse(source, html.HTMLParser(encoding='utf-8'))
    if job == 'gradient':
        gradient(tree)
    elif job == 'insert':
        insert(tree)
    elif job != 'open-save':
        sys.exit('lxml_jobs.py: unknown job ' + job)
    tree.write(target, method='html', encoding='utf-8')
    print('work_s=%.6f' % (time.perf_counter() - start))


if __name__ == '__main__':
    main()
