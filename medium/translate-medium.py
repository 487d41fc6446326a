#!/usr/bin/env python3
"""Writes a translated medium's own files: its Setup.ini and its License.rtf.

  translate-medium.py --translation res/texts/XX.txt --setup-ini medium/Setup.ini
                      --licence medium/License.XX.rtf --language XX_YY --out DIR

Setup.ini is the English one with [RES] LANGUAGE set to the language and each component's name
and description replaced by its translation from the translation file's [medium] section. It is
written as UTF-16 with a byte-order mark: Windows reads such a profile file in Unicode on a
system of any code page. The licence source is an RTF file written in UTF-8 for the translator;
every character outside ASCII becomes an RTF Unicode escape, as rich edit controls read them.
Refuses (exit code 1) a Setup.ini text without a translation and a translation of a text
Setup.ini does not have.
"""
import argparse
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'res', 'texts'))
import translate  # noqa: E402

SECTION = re.compile(r'^\[([^\]]+)\]\s*$')
VALUE = re.compile(r'^(name|description)=(.*)$')
COMPONENT_SECTION = re.compile(r'^sub[0-9]+$')


def component_texts(lines):
    """The name and description values of the component sections, in order."""
    texts, section = [], None
    for line in lines:
        m = SECTION.match(line)
        if m:
            section = m.group(1)
            continue
        m = VALUE.match(line)
        if m and section and COMPONENT_SECTION.match(section) and m.group(2):
            texts.append(m.group(2))
    return texts


def translated_setup_ini(lines, words, language):
    out, section, languages = [], None, 0
    for line in lines:
        m = SECTION.match(line)
        if m:
            section = m.group(1)
        elif section == 'RES' and line.startswith('LANGUAGE='):
            line = 'LANGUAGE=' + language
            languages += 1
        else:
            m = VALUE.match(line)
            if m and section and COMPONENT_SECTION.match(section) and m.group(2):
                line = '%s=%s' % (m.group(1), words[m.group(2)])
        out.append(line)
    if languages != 1:
        raise SystemExit('translate-medium.py: Setup.ini has no [RES] LANGUAGE line to set')
    return '\ufeff' + '\r\n'.join(out) + '\r\n'


def rtf_escaped(text):
    """Characters outside ASCII as \\uN? (N a signed 16-bit unit, ? shown by older readers)."""
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
            continue
        units = ch.encode('utf-16-le')
        for i in range(0, len(units), 2):
            unit = int.from_bytes(units[i:i + 2], 'little')
            out.append('\\u%d?' % (unit - 0x10000 if unit >= 0x8000 else unit))
    return ''.join(out)


def write(path, data):
    """Writes only when the content changes, so a rebuild leaves the medium alone."""
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, 'wb') as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    for option in ('translation', 'setup-ini', 'licence', 'language', 'out'):
        parser.add_argument('--' + option, required=True)
    args = parser.parse_args()

    faults = translate.Faults(os.path.basename(args.translation))
    given = translate.read_translation(args.translation, faults)['medium']
    with open(args.setup_ini, encoding='utf-8') as f:
        lines = f.read().splitlines()
    wanted = component_texts(lines)
    for english in wanted:
        if english not in given or given[english][1] is None:
            faults.add(0, 'the Setup.ini text %s has no translation' % translate.shown(english))
    for english, (line, _) in given.items():
        if english not in wanted:
            faults.add(line, 'the text %s is not a text of Setup.ini' % translate.shown(english))
    if faults.lines:
        print('\n'.join(faults.lines), file=sys.stderr)
        print('translate-medium.py: %s refused: %d fault(s)' % (faults.name, len(faults.lines)), file=sys.stderr)
        return 1

    words = {english: value for english, (_, value) in given.items()}
    os.makedirs(args.out, exist_ok=True)
    write(os.path.join(args.out, 'Setup.ini'),
          translated_setup_ini(lines, words, args.language).encode('utf-16-le'))
    with open(args.licence, encoding='utf-8') as f:
        licence = f.read()
    write(os.path.join(args.out, 'License.rtf'), rtf_escaped(licence).encode('ascii'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
