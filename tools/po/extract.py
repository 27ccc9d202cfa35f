#!/usr/bin/env python3
"""The program's Russian texts: every "..."_cp literal of the sources and every label text of the
window layouts (data/layouts) that holds a character outside ASCII (a text of ASCII alone reads
the same in English); the keyboard layout's letters are no text. Prints them as a PO template, or
with --check PO, lists those the catalogue lacks, its entries no source holds, and runs
`msgfmt --statistics` on it: any missing, stale, untranslated or fuzzy entry, or an English text
outside ASCII, fails."""
import os
import re
import subprocess
import sys

# Literal sequences ending in the _cp suffix; adjacent literals join as the compiler joins them.
LITERALS = re.compile(r'((?:"(?:[^"\\\n]|\\.)*"\s*)+)_cp')
PIECE = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
LAYOUT_TEXT = re.compile(r'\btext "((?:[^"\\\n]|\\.)*)"')
NOT_TEXTS = {'src/base/input/key_to_char.cpp'}
ESCAPES = {'n': '\n', 't': '\t', '"': '"', '\\': '\\', "'": "'", '0': '\0'}


def unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == '\\' and i + 1 < len(s):
            out.append(ESCAPES.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(s[i])
            i += 1
    return ''.join(out)


def strip_comments(code):
    # Comments may quote texts the program does not show; string contents are kept as they are.
    return re.sub(r'//[^\n]*|/\*.*?\*/|("(?:[^"\\\n]|\\.)*")',
                  lambda m: m.group(1) or ' ', code, flags=re.S)


def texts(root):
    found = {}
    for folder in ('src', 'tools'):
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(dirpath, name)
                if os.path.relpath(path, root) in NOT_TEXTS:
                    continue
                with open(path, encoding='utf-8') as f:
                    code = strip_comments(f.read())
                for m in LITERALS.finditer(code):
                    value = ''.join(unescape(p) for p in PIECE.findall(m.group(1)))
                    if any(ord(c) > 127 for c in value):
                        found.setdefault(value, os.path.relpath(path, root))
    layouts = os.path.join(root, 'data', 'layouts')
    for name in sorted(os.listdir(layouts)):
        if name.endswith('.txt'):
            with open(os.path.join(layouts, name), encoding='utf-8') as f:
                for line in f:
                    for m in LAYOUT_TEXT.finditer(line.split('#')[0] if line.lstrip().startswith('#') else line):
                        value = unescape(m.group(1))
                        if any(ord(c) > 127 for c in value):
                            found.setdefault(value, 'data/layouts/' + name)
    return found


def po_quote(s):
    body = s.replace('\\', '\\\\').replace('"', '\\"').replace('\t', '\\t')
    lines = body.split('\n')
    if len(lines) == 1:
        return '"%s"' % body
    parts = ['"%s\\n"' % l for l in lines[:-1]]
    if lines[-1]:
        parts.append('"%s"' % lines[-1])
    return '""\n' + '\n'.join(parts)


def read_po(path):
    """msgid -> (msgstr, fuzzy), joined and unescaped."""
    entries, cur, field, fuzzy = {}, {}, None, False

    def flush():
        nonlocal cur, fuzzy
        if 'msgid' in cur:
            entries[cur['msgid']] = (cur.get('msgstr', ''), fuzzy)
        cur, fuzzy = {}, False

    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('#,') and 'fuzzy' in line:
                fuzzy = True
            elif line.startswith('msgid '):
                if 'msgid' in cur:
                    flush()
                field = 'msgid'
                cur[field] = unescape(line[6:].strip()[1:-1])
            elif line.startswith('msgstr '):
                field = 'msgstr'
                cur[field] = unescape(line[7:].strip()[1:-1])
            elif line.startswith('"') and field:
                cur[field] += unescape(line.strip()[1:-1])
            elif not line.strip():
                flush()
                field = None
    flush()
    return entries


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = sys.argv[1:]
    found = texts(root)
    if not args:
        print('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
        for value, where in found.items():
            print('#: %s\nmsgid %s\nmsgstr ""\n' % (where, po_quote(value)))
        return 0
    if args[0] != '--check' or len(args) != 2:
        print('usage: extract.py [--check PO]', file=sys.stderr)
        return 2
    po = read_po(args[1])
    faults = []
    for value, where in found.items():
        if value not in po:
            faults.append('missing (%s): %r' % (where, value))
    for key, (value, fuzzy) in po.items():
        if not key:
            continue
        if key not in found:
            faults.append('no source holds: %r' % key)
        if any(ord(c) > 127 for c in value):
            faults.append('English outside ASCII: %r' % value)
        if value.count('%') != key.count('%'):
            faults.append('format differs: %r' % key)
    stats = subprocess.run(['msgfmt', '--check', '--statistics', '-o', os.devnull, args[1]],
                           capture_output=True, text=True)
    report = (stats.stderr + stats.stdout).strip()
    if stats.returncode != 0 or 'untranslated' in report or 'fuzzy' in report:
        faults.append('msgfmt: ' + report)
    for f in faults:
        print(f)
    print('%d texts, %s' % (len(found), report))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
