#!/usr/bin/env python3
"""Runs the translation checker on a small fixture and checks that it accepts or refuses it
with the fault named.  Usage: check-translation.py TRANSLATE_PY FIXTURES CASE
"""
import os
import subprocess
import sys

# case: fixture file, exit code, what the refusal must say
CASES = {
    'accepts_a_complete_translation': ('good.txt', 0, ''),
    'refuses_a_missing_id': ('missing-id.txt', 1, 'text 11 (FileMissing) of the index has no translation'),
    'refuses_an_id_the_index_lacks': ('unknown-id.txt', 1, 'text 14 is not in the index'),
    'refuses_a_lost_placeholder': ('lost-placeholder.txt', 1,
                                   'text 11: the placeholders and line feeds [] differ from the English ["%s"]'),
    'refuses_a_lost_line_feed': ('lost-line-feed.txt', 1,
                                 'text 12: the placeholders and line feeds ["\\n"] differ from the English ["\\n", "\\n"]'),
    'refuses_an_english_text_not_marked_keep': ('english-left.txt', 1, 'text 10 is the English text'),
    'refuses_a_missing_page_text': ('missing-page-text.txt', 1,
                                    'the text "A label" of the page templates has no translation'),
    'refuses_a_page_text_the_templates_lack': ('unknown-page-text.txt', 1,
                                               'the text "Gone label" is not a text of the page templates'),
}


def main():
    translate, fixtures, case = sys.argv[1:4]
    name, code, message = CASES[case]
    run = subprocess.run([sys.executable, '-B', translate, 'check',
                          '--index', os.path.join(fixtures, 'TextIndex.inc'),
                          '--template', os.path.join(fixtures, 'Page.rc'),
                          os.path.join(fixtures, name)],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    print(run.stderr, end='')
    faults = [line for line in run.stderr.splitlines() if line.startswith(name + ':')]
    if run.returncode != code:
        sys.exit('%s: exit code %d, expected %d' % (name, run.returncode, code))
    if code == 0:
        if run.stderr:
            sys.exit('%s: accepted, but with output' % name)
        return
    if len(faults) != 1 or message not in faults[0]:
        sys.exit('%s: expected exactly one fault saying %r, got %r' % (name, message, faults))


if __name__ == '__main__':
    main()
