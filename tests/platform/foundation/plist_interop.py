#!/usr/bin/env python3
"""Property lists exchanged with Python's plistlib, for the interoperability test.

  plist_interop.py write xml|binary FILE   writes the fixture with plistlib
  plist_interop.py check FILE              loads FILE with plistlib and compares it
                                           with the fixture: types, values, key order
  plist_interop.py redump FILE OUT [xml|binary]
                                           loads FILE and writes it back (XML unless
                                           told), keeping the key order
"""
import datetime
import plistlib
import sys


def fixture():
    # The same values as the C++ side of the test builds.
    item = {"name": "视频", "x": "0", "videoUrl": "file:///var/mobile/a b.mp4"}
    return {
        "zeta": "last key first",
        "empty": "",
        "markup": "<a href=\"x\">&amp;</a> 'quoted'",
        "negative": -42,
        "big": 1 << 62,
        "real": 0.5,
        "yes": True,
        "no": False,
        "data": bytes([0, 1, 2, 0xFE, 0xFF]),
        "date": datetime.datetime(2002, 1, 1, 0, 0, 0),
        "items": [dict(item), dict(item), {}],
        "nothing": [],
    }


def typed(value):
    """The value with its types and dictionary order made explicit, so that True
    differs from 1 and {"a", "b"} from {"b", "a"}."""
    if isinstance(value, dict):
        return ("dict", [(key, typed(item)) for key, item in value.items()])
    if isinstance(value, list):
        return ("array", [typed(item) for item in value])
    return (type(value).__name__, value)


def main(argv):
    if len(argv) == 4 and argv[1] == "write":
        fmt = {"xml": plistlib.FMT_XML, "binary": plistlib.FMT_BINARY}[argv[2]]
        with open(argv[3], "wb") as f:
            plistlib.dump(fixture(), f, fmt=fmt, sort_keys=False)
        return 0
    if len(argv) == 3 and argv[1] == "check":
        with open(argv[2], "rb") as f:
            loaded = plistlib.load(f)
        if typed(loaded) != typed(fixture()):
            print("plistlib read:\n%r\nexpected:\n%r" % (typed(loaded), typed(fixture())), file=sys.stderr)
            return 1
        return 0
    if len(argv) in (4, 5) and argv[1] == "redump":
        fmt = {"xml": plistlib.FMT_XML, "binary": plistlib.FMT_BINARY}[argv[4] if len(argv) == 5 else "xml"]
        with open(argv[2], "rb") as f:
            loaded = plistlib.load(f)
        with open(argv[3], "wb") as f:
            plistlib.dump(loaded, f, fmt=fmt, sort_keys=False)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
