#!/usr/bin/env python3
"""Checks a translation of the resource library's texts and writes the translated library's
sources from it.

  translate.py check --index TextIndex.inc [--template RC]... [--pictures] TRANSLATION
  translate.py build --index TextIndex.inc --template RC... --library IntallerRes.rc
                     --language "LANG_X, SUBLANG_Y" --code-page-id 0xLLLL --picture-font FONT
                     --out DIR TRANSLATION

check refuses (exit code 1, one line per fault) a translation that lacks a text ID of the index,
has an ID the index does not have, or whose %s placeholders and line feeds differ from the
English text's; the same for the texts of the page templates and, with --pictures, of the
pictures. build checks first, then writes into DIR: the string table (IntallerResStrings.rc),
each template with its texts translated, the library's main file with the language statement
(IntallerRes.rc) and the pictures' words (picture-texts.json).
"""
import argparse
import json
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'art'))
import picturetexts  # noqa: E402

INDEX_LINE = re.compile(r'^TOLV_TEXT\(([0-9]+), *([A-Za-z0-9_]+), *(.*)\)$')
C_STRING = r'"((?:[^"\\]|\\.)*)"'
ID_LINE = re.compile(r'^([0-9]+)\s+(?:' + C_STRING + r'|(keep))\s*(?:#.*)?$')
WORD_LINE = re.compile(r'^' + C_STRING + r'\s+(?:' + C_STRING + r'|(keep))\s*(?:#.*)?$')
SECTION_LINE = re.compile(r'^\[([a-z]+)\]\s*$')
# [medium] translates the medium's own texts; medium/translate-medium.py checks and uses it.
SECTIONS = ('texts', 'pages', 'pictures', 'medium')
# A template statement whose first string is a text the user reads (class names, font names and
# the like come later on the line or on other statements).
TEMPLATE_TEXT = re.compile(r'^(\s*(?:CAPTION|LTEXT|RTEXT|CTEXT|PUSHBUTTON|DEFPUSHBUTTON|GROUPBOX|'
                           r'CHECKBOX|AUTOCHECKBOX|RADIOBUTTON|AUTORADIOBUTTON|CONTROL)\s+)'
                           r'"((?:[^"]|"")*)"(.*)$')
PLACEHOLDER = re.compile(r'%[-+ #0]*[0-9]*(?:\.[0-9]+)?[a-zA-Z%]|\n')


class Faults:
    def __init__(self, name):
        self.name = name
        self.lines = []

    def add(self, line, message):
        where = '%s:%d' % (self.name, line) if line else self.name
        self.lines.append('%s: %s' % (where, message))


def decode_c(text):
    """The characters of a C string literal's body (the escapes the text index uses)."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c != '\\':
            out.append(c)
            i += 1
            continue
        nxt = text[i + 1]
        if nxt == 'x':
            m = re.match(r'[0-9A-Fa-f]+', text[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        else:
            out.append({'n': '\n', 't': '\t', '"': '"', '\\': '\\', '0': '\0'}[nxt])
            i += 2
    return ''.join(out)


def rc_string(text):
    """A wide string for the resource compiler: ASCII as is, the rest as 4-digit escapes."""
    out = []
    for c in text:
        if c == '"':
            out.append('""')
        elif c == '\\':
            out.append('\\\\')
        elif c == '\n':
            out.append('\\n')
        elif ' ' <= c <= '~':
            out.append(c)
        else:
            out.append('\\x%04x' % ord(c))
    return 'L"%s"' % ''.join(out)


def marks(text):
    return PLACEHOLDER.findall(text)


def shown(text):
    return json.dumps(text, ensure_ascii=False)


def read_index(path):
    """{ID: (name, value as written, English text or None for a build setting)}, in order."""
    index = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            m = INDEX_LINE.match(line.rstrip('\n'))
            if not m:
                continue
            value = m.group(3)
            s = re.fullmatch(r'L' + C_STRING, value)
            index[int(m.group(1))] = (m.group(2), value, decode_c(s.group(1)) if s else None)
    return index


def template_texts(paths):
    """The texts of the templates that a user reads, in order, each once."""
    texts = []
    for path in paths:
        with open(path, encoding='utf-8') as f:
            for line in f:
                m = TEMPLATE_TEXT.match(line.rstrip('\n'))
                if m and m.group(2) and m.group(2).replace('""', '"') not in texts:
                    texts.append(m.group(2).replace('""', '"'))
    return texts


def read_translation(path, faults):
    """{section: {key: (line, translation or None for keep)}}."""
    entries = {name: {} for name in SECTIONS}
    section = None
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith('#'):
                continue
            m = SECTION_LINE.match(line)
            if m:
                section = m.group(1)
                if section not in SECTIONS:
                    faults.add(number, 'unknown section [%s]' % section)
                continue
            if section not in SECTIONS:
                faults.add(number, 'a text outside the sections %s'
                           % ', '.join('[%s]' % s for s in SECTIONS))
                continue
            m = (ID_LINE if section == 'texts' else WORD_LINE).match(line)
            if not m:
                form = 'ID "text" or ID keep' if section == 'texts' else '"English" "text" or "English" keep'
                faults.add(number, 'cannot read this line (expected %s)' % form)
                continue
            key = int(m.group(1)) if section == 'texts' else decode_c(m.group(1))
            value = None if m.group(3) else decode_c(m.group(2))
            if key in entries[section]:
                faults.add(number, '%s is translated twice (first on line %d)'
                           % (describe_key(section, key), entries[section][key][0]))
                continue
            entries[section][key] = (number, value)
    return entries


def describe_key(section, key):
    return 'text %d' % key if section == 'texts' else 'the text %s' % shown(key)


def check_value(faults, section, key, english, line, value):
    if value is None:
        return
    what = describe_key(section, key)
    if value == '':
        faults.add(line, '%s is empty (the program would show the English text)' % what)
    elif english is not None and value == english:
        faults.add(line, '%s is the English text: write keep where a text stays English' % what)
    elif english is not None and marks(value) != marks(english):
        faults.add(line, '%s: the placeholders and line feeds %s differ from the English %s'
                   % (what, shown(marks(value)), shown(marks(english))))


def check(translation_path, index, templates, pictures):
    faults = Faults(os.path.basename(translation_path))
    entries = read_translation(translation_path, faults)
    texts = entries['texts']
    for ident, (name, _, english) in index.items():
        if ident not in texts:
            faults.add(0, 'text %d (%s) of the index has no translation' % (ident, name))
        else:
            line, value = texts[ident]
            if value is not None and english is None:
                faults.add(line, 'text %d (%s) is a build setting: write keep' % (ident, name))
            check_value(faults, 'texts', ident, english, line, value)
    for ident, (line, _) in texts.items():
        if ident not in index:
            faults.add(line, 'text %d is not in the index' % ident)

    template_words = template_texts(templates)
    picture_words = [w for w in picturetexts.all_texts() if w not in template_words] if pictures else []
    for section, wanted, source in (('pages', template_words, 'the page templates'),
                                    ('pictures', picture_words, 'the pictures')):
        given = entries[section]
        for english in wanted:
            if english not in given:
                faults.add(0, 'the text %s of %s has no translation' % (shown(english), source))
        for english, (line, value) in given.items():
            if english not in wanted:
                faults.add(line, 'the text %s is not a text of %s' % (shown(english), source))
            else:
                check_value(faults, section, english, english, line, value)
    return faults, entries


def translated_template(path, words):
    out = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            m = TEMPLATE_TEXT.match(line.rstrip('\n'))
            english = m.group(2).replace('""', '"') if m else ''
            if english and words.get(english) is not None:
                line = '%s%s%s\n' % (m.group(1), rc_string(words[english]), m.group(3))
            out.append(line)
    return ''.join(out)


def write(path, text):
    """Writes only when the content changes, so a rebuild leaves the library alone."""
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def build(args, index, entries):
    source = os.path.basename(args.translation)
    banner = '// Generated from %s: do not edit.\n' % source
    os.makedirs(args.out, exist_ok=True)
    rows = []
    for ident, (_, value, _) in index.items():
        translation = entries['texts'][ident][1]
        # A kept text is written as the index writes it (a build setting stays a macro).
        rows.append('  %d, %s\n' % (ident, value.replace('\\"', '""') if translation is None
                                    else rc_string(translation)))
    write(os.path.join(args.out, 'IntallerResStrings.rc'),
          banner + 'STRINGTABLE\nBEGIN\n' + ''.join(rows) + 'END\n')

    words = {k: v for k, (_, v) in entries['pages'].items()}
    for template in args.template:
        write(os.path.join(args.out, os.path.basename(template)),
              banner + translated_template(template, words))

    # The library's main file with every resource in the language: the files named in it are
    # found in this folder first (the translated ones), then on the include path.
    with open(args.library, encoding='utf-8') as f:
        library = f.read()
    statement = ('LANGUAGE %s\n#define TOLV_VERSION_BLOCK "%04x04b0"\n'
                 '#define TOLV_VERSION_TRANSLATION %s\n' % (args.language, int(args.code_page_id, 16),
                                                            args.code_page_id))
    library, count = re.subn(r'(#include <windows\.h>\n)', lambda m: m.group(1) + statement, library, 1)
    if count != 1:
        raise SystemExit('%s does not include <windows.h>' % args.library)
    write(os.path.join(args.out, os.path.basename(args.library)), banner + library)

    picture_words = {k: v for k, (_, v) in entries['pictures'].items()}
    picture_words.update({k: v for k, v in words.items() if k in picturetexts.all_texts()})
    picture_words = {k: (k if v is None else v) for k, v in picture_words.items()}
    write(os.path.join(args.out, 'picture-texts.json'),
          json.dumps({'font': args.picture_font, 'texts': picture_words}, ensure_ascii=False,
                     indent=1, sort_keys=True) + '\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('action', choices=('check', 'build'))
    parser.add_argument('--index', required=True)
    parser.add_argument('--template', action='append', default=[])
    parser.add_argument('--pictures', action='store_true')
    parser.add_argument('--library')
    parser.add_argument('--language')
    parser.add_argument('--code-page-id')
    parser.add_argument('--picture-font')
    parser.add_argument('--out')
    parser.add_argument('translation')
    args = parser.parse_args()
    if args.action == 'build':
        args.pictures = True
        missing = [o for o in ('library', 'language', 'code_page_id', 'picture_font', 'out')
                   if not getattr(args, o)]
        if missing:
            parser.error('build needs --%s' % ', --'.join(m.replace('_', '-') for m in missing))

    index = read_index(args.index)
    faults, entries = check(args.translation, index, args.template, args.pictures)
    if faults.lines:
        print('\n'.join(faults.lines), file=sys.stderr)
        print('translate.py: %s refused: %d fault(s)' % (faults.name, len(faults.lines)),
              file=sys.stderr)
        return 1
    if args.action == 'build':
        build(args, index, entries)
    return 0


if __name__ == '__main__':
    sys.exit(main())
