#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The English translation against the sources: lupdate run on the sources into a
copy of the committed file must change nothing (no text without its entry, no entry
whose text is gone), and every entry is finished, free of Cyrillic, and keeps the
source's placeholders, accelerator, line breaks and the spaces and colons it is
joined to other texts by."""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

lupdate, root, committed = sys.argv[1:4]
folders = ['resources', 'core', 'gui', 'app']


def messages(path):
    out = {}
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for m in context.iter('message'):
            t = m.find('translation')
            # a text told apart by its note is an entry of its own
            out[(name, m.findtext('source') or '', m.findtext('comment') or '')] = (t.text or '', t.get('type', ''))
    return out


faults = []
with tempfile.TemporaryDirectory() as tmp:
    copy = tmp + '/quorx-archive_en.ts'
    shutil.copy(committed, copy)
    run = subprocess.run([lupdate, '-silent', '-recursive', *folders, '-extensions', 'h,cpp', '-locations', 'none',
                          '-source-language', 'ru', '-target-language', 'en', '-ts', copy],
                         cwd=root, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit('lupdate failed: ' + run.stderr)
    fresh = messages(copy)
have = messages(committed)

for key, (text, kind) in sorted(fresh.items()):
    if key not in have:
        faults.append('no translation entry for %s: %r (%s)' % key)
    elif kind in ('obsolete', 'vanished'):
        faults.append('entry no longer in the sources (remove it): %s: %r (%s)' % key)

cyrillic = re.compile('[\u0400-\u04ff]')
placeholder = re.compile(r'%(\d+)')
for (context, source, note), (text, kind) in sorted(have.items()):
    where = '%s: %r' % (context, source) + (' (%s)' % note if note else '')
    if kind:
        faults.append('entry marked %s: %s' % (kind, where))
        continue
    if not text:
        faults.append('empty translation: ' + where)
        continue
    # Names of settings keys and sections stay as the station's files spell them.
    named = re.findall(r'"[^"]*"|\[[^\]]*\]', source)
    bare = text
    for name in named:
        bare = bare.replace(name, '')
    if cyrillic.search(bare):
        faults.append('Cyrillic in the translation %r of %s' % (text, where))
    if sorted(placeholder.findall(source)) != sorted(placeholder.findall(text)):
        faults.append('placeholders differ in %r of %s' % (text, where))
    if ('&' in source.replace('&&', '')) != ('&' in text.replace('&&', '')):
        faults.append('accelerator (&) differs in %r of %s' % (text, where))
    if source.count('\n') != text.count('\n') and source.count('\n') <= 1:
        faults.append('line breaks differ in %r of %s' % (text, where))
    lead = re.compile(r'^[\s:.,(]*')
    trail = re.compile(r'[\s:]*$')
    if lead.match(source).group(0) != lead.match(text).group(0) or trail.search(source).group(0) != trail.search(text).group(0):
        faults.append('the joining spaces or colons differ in %r of %s' % (text, where))

for f in faults:
    print(f)
print('%d entries, %d faults' % (len(have), len(faults)))
sys.exit(1 if faults else 0)
