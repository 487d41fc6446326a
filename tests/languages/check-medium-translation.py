#!/usr/bin/env python3
"""Runs the medium translator on a small fixture and checks that it writes the translated
Setup.ini and licence, or refuses the translation with the fault named.
Usage: check-medium-translation.py TRANSLATE_MEDIUM_PY FIXTURES OUT CASE
"""
import os
import subprocess
import sys

# case: fixture file, exit code, what the refusal must say
CASES = {
    'writes_the_translated_setup_ini_and_licence': ('medium-good.txt', 0, ''),
    'refuses_a_missing_component_text': ('medium-missing.txt', 1,
                                         'the Setup.ini text "What it does." has no translation'),
    'refuses_a_component_text_setup_ini_lacks': ('medium-unknown.txt', 1,
                                                 'the text "Gone component" is not a text of Setup.ini'),
}


def check_written(out):
    with open(os.path.join(out, 'Setup.ini'), 'rb') as f:
        ini = f.read()
    if not ini.startswith(b'\xff\xfe'):
        sys.exit('Setup.ini is not UTF-16 with a byte-order mark')
    text = ini[2:].decode('utf-16-le')
    for line in ('LANGUAGE=ZH_CN\r\n', 'name=一个组件\r\n', 'description=它的用途。\r\n', 'package=a.exe\r\n'):
        if line not in text:
            sys.exit('Setup.ini lacks %r:\n%s' % (line, text))
    with open(os.path.join(out, 'License.rtf'), 'rb') as f:
        licence = f.read()
    if b'\\u19968? licence' not in licence or any(b > 0x7f for b in licence):
        sys.exit('License.rtf is not the licence in RTF escapes: %r' % licence)


def main():
    translate, fixtures, out, case = sys.argv[1:5]
    name, code, message = CASES[case]
    out = os.path.join(out, case)
    run = subprocess.run([sys.executable, '-B', translate,
                          '--translation', os.path.join(fixtures, name),
                          '--setup-ini', os.path.join(fixtures, 'Setup.ini'),
                          '--licence', os.path.join(fixtures, 'License.rtf'),
                          '--language', 'ZH_CN', '--out', out],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    print(run.stderr, end='')
    if run.returncode != code:
        sys.exit('%s: exit code %d, expected %d' % (name, run.returncode, code))
    if code == 0:
        check_written(out)
        return
    faults = [line for line in run.stderr.splitlines() if line.startswith(name + ':')]
    if len(faults) != 1 or message not in faults[0]:
        sys.exit('%s: expected exactly one fault saying %r, got %r' % (name, message, faults))


if __name__ == '__main__':
    main()
