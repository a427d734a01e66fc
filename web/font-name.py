# Renames a font cut for the browser: a changed font may not carry its maker's reserved name
# (SIL Open Font License 1.1), so the cut one is called after the app. Usage: font-name.py IN OUT NAME
import sys

from fontTools.ttLib import TTFont

source, target, family = sys.argv[1:4]
font = TTFont(source)
names = font['name']
style = names.getDebugName(2) or 'Regular'
for record in list(names.names):
    if record.nameID in (1, 16):
        names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID in (3, 4):
        names.setName(f'{family} {style}', record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID == 6:
        names.setName(f'{family.replace(" ", "")}-{style.replace(" ", "")}', record.nameID, record.platformID,
                      record.platEncID, record.langID)
font.save(target)
