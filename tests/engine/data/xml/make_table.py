#!/usr/bin/env python3
"""Writes the XML and property-list reference table: one file per case and expected.txt.

Each row of expected.txt reads: file, what expat says of the file's XML, what plistlib says of it
as a property list, what our XML tree must say, what our property-list reader must say, and, where
ours differs from the reference, why. Run it again after editing CASES; the tests read only its output.
"""
import os
import plistlib
import xml.parsers.expat

HERE = os.path.dirname(os.path.abspath(__file__))
HEAD = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
        b'<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n')


def plist(body, head=HEAD):
    return head + b'<plist version="1.0">' + body + b'</plist>\n'


def entry(value):
    return plist(b'<dict><key>a</key>' + value + b'</dict>')


TEXT = 'values are read as their text'
TOP = 'the top level must be one dictionary in a plist element'
UTF8 = ('refuse', 'refuse', 'only UTF-8 is read')
DECLARED = ('refuse', None, 'an entity declaration refuses the file, as plistlib refuses it')
# name, bytes, and where ours differs: (tree, reader, why)
CASES = [
    ('plain', entry(b'<string>b</string>'), None),
    ('pi-after-doctype', HEAD + b'<?app x?><plist><dict/></plist>', None),
    ('pi-in-value', entry(b'<string>a<?app x?>b</string>'), None),
    ('pi-after-root', plist(b'<dict/>') + b'<?app?><!--c-->  ', None),
    ('stylesheet-pi', b'<?xml-stylesheet href="a"?><plist><dict/></plist>', None),
    ('pi-named-xml', b'<plist><?xml x?><dict/></plist>', None),
    ('pi-without-target', b'<plist><? x?><dict/></plist>', None),
    ('declaration-after-comment', b'<!--c--><?xml version="1.0"?><plist><dict/></plist>', None),
    ('declaration-after-space', b' <?xml version="1.0"?><plist><dict/></plist>', None),
    ('declaration-without-version', b'<?xml encoding="UTF-8"?><plist><dict/></plist>', None),
    ('declaration-upper-case', b'<?XML version="1.0"?><plist><dict/></plist>', None),
    ('declaration-standalone', b'<?xml version="1.0" encoding="utf-8" standalone="no" ?><plist><dict/></plist>', None),
    ('version-1.1', b'<?xml version="1.1"?><plist><dict/></plist>', None),
    ('latin-1', b'<?xml version="1.0" encoding="ISO-8859-1"?><plist><dict><key>a</key><string>\xe9</string></dict></plist>',
     UTF8),
    ('byte-order-mark', b'\xef\xbb\xbf' + plist(b'<dict/>'), None),
    ('byte-order-mark-at-end', plist(b'<dict/>') + b'\xef\xbb\xbf', None),
    ('utf-16', '<plist><dict/></plist>'.encode('utf-16'), UTF8),
    ('entity-declared-and-used', b'<!DOCTYPE plist [<!ENTITY fn "v">]>' + entry(b'<string>&fn;</string>')[len(HEAD):], DECLARED),
    ('entity-declared-unused', b'<!DOCTYPE plist [<!ENTITY fn "v">]><plist><dict/></plist>', DECLARED),
    ('entity-external', b'<!DOCTYPE plist SYSTEM "x" [<!ENTITY fn SYSTEM "y">]><plist><dict/></plist>', DECLARED),
    ('parameter-entity-declared', b'<!DOCTYPE plist [<!ENTITY % pe "">]><plist><dict/></plist>', DECLARED),
    ('parameter-entity-unread', b'<!DOCTYPE plist [%pe;]>' + entry(b'<string>&fn;x</string>')[len(HEAD):], None),
    ('entity-after-unread-parameter', b'<!DOCTYPE plist [%pe;<!ENTITY fn "v">]>' + entry(b'<string>&fn;</string>')[len(HEAD):], None),
    ('undeclared-entity-external-dtd', entry(b'<string>&fn;x</string>'), None),
    ('undeclared-entity-in-attribute', HEAD + b'<plist x="&fn;"><dict/></plist>', None),
    ('undeclared-entity-standalone', b'<?xml version="1.0" standalone="yes"?><!DOCTYPE plist SYSTEM "x.dtd">'
     + entry(b'<string>&fn;x</string>')[len(HEAD):], None),
    ('undeclared-entity-internal-dtd', b'<!DOCTYPE plist>' + entry(b'<string>&fn;</string>')[len(HEAD):], None),
    ('undeclared-entity-no-dtd', entry(b'<string>&fn;</string>')[len(HEAD):], None),
    ('predefined-entities', entry(b'<string>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;</string>'), None),
    ('reference-upper-x', entry(b'<string>&#X41;</string>'), None),
    ('reference-unended', entry(b'<string>&#65</string>'), None),
    ('reference-to-nul', entry(b'<string>&#0;</string>'), None),
    ('reference-to-control', entry(b'<string>&#11;</string>'), None),
    ('reference-to-fffe', entry(b'<string>&#xFFFE;</string>'), None),
    ('reference-to-last', entry(b'<string>&#x10FFFF;</string>'), None),
    ('reference-past-last', entry(b'<string>&#x110000;</string>'), None),
    ('bare-ampersand', entry(b'<string>a & b</string>'), None),
    ('less-than-in-attribute', b'<plist a="<"><dict/></plist>', None),
    ('greater-than-in-attribute', b'<plist a=">"><dict/></plist>', None),
    ('two-roots', plist(b'<dict/>') + b'<plist/>', None),
    ('text-after-root', plist(b'<dict/>') + b'x', None),
    ('text-before-root', b'x' + plist(b'<dict/>'), None),
    ('doctype-after-root', b'<plist><dict/></plist><!DOCTYPE plist>', None),
    ('two-doctypes', b'<!DOCTYPE plist><!DOCTYPE plist><plist><dict/></plist>', None),
    ('nul-after-root', plist(b'<dict/>') + b'\x00', None),
    ('control-character', entry(b'<string>x\x0cy</string>'), None),
    ('delete-character', entry(b'<string>x\x7fy</string>'), None),
    ('c1-character', entry(b'<string>x\xc2\x80y</string>'), None),
    ('utf8-surrogate', entry(b'<string>\xed\xa0\x80</string>'), None),
    ('utf8-overlong', entry(b'<string>\xc0\xaf</string>'), None),
    ('utf8-cut-off', entry(b'<string>\xe3\x81</string>'), None),
    ('utf8-fffe', entry(b'<string>\xef\xbf\xbe</string>'), None),
    ('utf8-names-and-text', b'<plist><dict><key>\xc3\xa9</key><string>\xf0\x9f\x98\x80</string></dict></plist>', None),
    ('cdata', entry(b'<string><![CDATA[<&>]]></string>'), None),
    ('cdata-end-in-text', entry(b'<string>a]]>b</string>'), None),
    ('double-dash-in-comment', b'<plist><!-- a -- b --><dict/></plist>', None),
    ('comment-ending-in-dash', b'<plist><dict/><!-- x ---></plist>', None),
    ('empty-comment', b'<plist><dict/><!----></plist>', None),
    ('mismatched-tags', b'<plist><dict></plist></dict>', None),
    ('unclosed', b'<plist><dict/>', None),
    ('space-in-end-tag', b'<plist ><dict/></plist \n>', None),
    ('space-after-less-than', b'< plist><dict/></plist>', None),
    ('repeated-attribute', b'<plist a="1" a="2"><dict/></plist>', None),
    ('attributes-without-space', b'<plist a="1"b="2"><dict/></plist>', None),
    ('unquoted-attribute', b'<plist a=1><dict/></plist>', None),
    ('spaces-around-equals', b'<plist a = "1"><dict/></plist>', None),
    ('qualified-names', b'<plist xmlns:a="x"><dict><key>a</key><a:b:c/></dict></plist>', (None, 'accept', TEXT)),
    ('name-starting-with-digit', b'<plist><1a/><dict/></plist>', None),
    ('carriage-returns', b'<plist>\r\n<dict><key>a</key><string>x\r\ny\rz</string></dict></plist>', None),
    ('doctype-internal-subset', b'<!DOCTYPE plist [<!NOTATION n SYSTEM "x"><!ATTLIST plist a (x|y) #IMPLIED b NOTATION (n) #IMPLIED>'
     b'<!ELEMENT plist (dict|array)*><!ELEMENT dict (#PCDATA|key)*><!-- c --><?app x?>]><plist><dict/></plist>', None),
    ('doctype-spaces', b'<!DOCTYPE plist [ <!ELEMENT plist ANY> ] ><plist><dict/></plist>', None),
    ('doctype-no-space-before-subset', b'<!DOCTYPE plist[<!ELEMENT plist ANY>]><plist><dict/></plist>', None),
    ('doctype-system-without-space', b'<!DOCTYPE plist SYSTEM"x"><plist><dict/></plist>', None),
    ('doctype-public-id-quote', b'<!DOCTYPE plist PUBLIC "a\'b" "c"><plist><dict/></plist>', None),
    ('doctype-public-id-brace', b'<!DOCTYPE plist PUBLIC "a{b" "c"><plist><dict/></plist>', None),
    ('attlist-defaults', b'<!DOCTYPE plist [<!ATTLIST plist a CDATA #FIXED "x" b ID #REQUIRED c CDATA "d">]><plist><dict/></plist>', None),
    ('attlist-less-than', b'<!DOCTYPE plist [<!ATTLIST plist a CDATA "<">]><plist><dict/></plist>', None),
    ('attlist-undeclared-entity', b'<!DOCTYPE plist [<!ATTLIST plist a CDATA "&x;">]><plist><dict/></plist>', None),
    ('element-declaration-bogus', b'<!DOCTYPE plist [<!ELEMENT plist bogus>]><plist><dict/></plist>', None),
    ('element-declaration-mixed-separators', b'<!DOCTYPE plist [<!ELEMENT plist (a,b|c)>]><plist><dict/></plist>', None),
    ('element-declaration-mixed-without-star', b'<!DOCTYPE plist [<!ELEMENT plist (#PCDATA|a)>]><plist><dict/></plist>', None),
    ('element-declaration-nested', b'<!DOCTYPE plist [<!ELEMENT plist ( a , (b | c)? )+ ><!ELEMENT a (#PCDATA)*>]><plist><dict/></plist>', None),
    ('element-declaration-parameter', b'<!DOCTYPE plist [<!ELEMENT plist %pe;>]><plist><dict/></plist>', None),
    ('unknown-declaration', b'<!DOCTYPE plist [<!BOGUS x>]><plist><dict/></plist>', None),
    # The property-list layer, on well-formed XML.
    ('integer-exponent', entry(b'<integer>1e3</integer>'), (None, 'accept', TEXT)),
    ('integer-plus', entry(b'<integer>+5</integer>'), None),
    ('integer-unit', entry(b'<integer>20s</integer>'), (None, 'accept', TEXT)),
    ('real-words', entry(b'<real>fast</real>'), (None, 'accept', TEXT)),
    ('true-with-text', entry(b'<true>x</true>'), None),
    ('date-other-form', entry(b'<date>01/04/2013</date>'), (None, 'accept', TEXT)),
    ('data-bad-base64', entry(b'<data>!!</data>'), None),
    ('unknown-element', entry(b'<float>1</float>'), (None, 'accept', TEXT)),
    ('key-without-value', b'<plist><dict><key>a</key></dict></plist>', (None, 'accept', 'a key without a value is passed over')),
    ('value-without-key', b'<plist><dict><string>a</string></dict></plist>', (None, 'accept', 'a value without a key is passed over')),
    ('text-in-dict', b'<plist><dict>text<key>a</key><string>b</string></dict></plist>', None),
    ('element-in-string', entry(b'<string>x<b/></string>'), None),
    ('array-at-top', b'<plist><array/></plist>', (None, 'refuse', TOP)),
    ('two-top-values', b'<plist><dict/><dict/></plist>', (None, 'refuse', TOP)),
    ('dict-without-plist', b'<dict/>', (None, 'refuse', TOP)),
    ('empty-plist', b'<plist></plist>', None),
    ('empty-file', b'', None),
]


def expat_says(data):
    parser = xml.parsers.expat.ParserCreate()
    try:
        parser.Parse(data, True)
        return 'accept'
    except xml.parsers.expat.ExpatError:
        return 'refuse'


def plistlib_says(data):
    try:
        value = plistlib.loads(data, fmt=plistlib.FMT_XML)
        return 'accept' if value is not None else 'refuse'
    except Exception:
        return 'refuse'


def main():
    for name in os.listdir(HERE):
        if name.endswith('.plist'):
            os.remove(os.path.join(HERE, name))
    rows = []
    for name, data, differs in CASES:
        with open(os.path.join(HERE, name + '.plist'), 'wb') as out:
            out.write(data)
        expat = expat_says(data)
        reference = plistlib_says(data)
        tree, reader, why = differs or (None, None, '')
        tree = tree or expat
        reader = reader or (reference if tree == 'accept' else 'refuse')
        rows.append('\t'.join([name + '.plist', expat, reference, tree, reader, why]).rstrip('\t'))
    with open(os.path.join(HERE, 'expected.txt'), 'w') as out:
        out.write('# file\texpat\tplistlib\ttree\treader\twhy ours differs (written by make_table.py)\n')
        out.write('\n'.join(rows) + '\n')


main()
