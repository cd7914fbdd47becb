"""The economy's configuration, written into "default.plist" next to its frames.

Change a value here and rerun make_art.py (it rewrites default.plist/default.png).
"""

from collections import OrderedDict as D

HOUR = 3600


def prop(price, init=0, count=1, real_time=False, lives=False, unlimited=False, space=False):
    return D([("initCount", init), ("purchaseCount", count), ("purchaseWay", "coins"), ("price", float(price)),
              ("realTime", real_time), ("isPurchaseLives", lives), ("isPurchaseUnlimitedLives", unlimited),
              ("isPurchaseMaxLivesSpace", space)])


def day(type_, kind, count):
    return D([("type", type_), ("kind", kind), ("count", count)])


CONFIG = D([
    ("Version", 1.0),
    ("cfg_purchase", D([
        ("LifeSystem", D([
            ("active", True),
            ("defaultMaxLives", 5),
            ("initLives", 5),
            ("oneLifeTime", 30 * 60),
            ("purchaseMaxLives", 8),
            ("unLimitedTime", 2 * HOUR),
        ])),
        # The calendar dialog grants from its own table; these records mirror it.
        ("DailyRewordSystem", D([
            ("active", True),
            ("cycle", 7),
            ("1", day("props", "SHOVEL", 1)),
            ("2", day("coins", "coins", 10)),
            ("3", day("props", "FULL_LIFE", 1)),
            ("4", day("props", "BULLDOZER", 1)),
            ("5", day("coins", "coins", 20)),
            ("6", day("props", "ADD_FIVE_MOVE", 1)),
            ("7", day("coins", "coins", 30)),
        ])),
        ("PropSystem", D([
            ("active", True),
            # Boosters: the tutorial levels hand out three of each to try.
            ("AllProps", D([
                ("SHOVEL", prop(30, init=3)),
                ("BOMB", prop(45, init=3)),
                ("BULLDOZER", prop(45, init=3)),
                ("KETTLE", prop(60, init=3)),
                ("NEST", prop(60, init=3)),
                ("ADD_FIVE_MOVE", prop(50, real_time=True)),
                ("ADD_FIFTEEN_MOVE", prop(120, real_time=True)),
                ("FULL_LIFE", prop(40, lives=True)),
                ("UNLIMITED_LIFE", prop(80, unlimited=True)),
            ])),
        ])),
        ("VirtualCoinSystem", D([
            ("active", True),
            ("AllShops", D([("coins", D([("name", "coins"), ("initCount", 150)]))])),
        ])),
        # Keys sort into sector order ("0_" first); values are percentages.
        ("SpinWheel", D([
            ("active", True),
            ("probability", D([
                ("0_haohua", 14), ("1_shovel", 14), ("2_shears", 10), ("3_cream", 10),
                ("4_clear", 12), ("5_coin", 28), ("6_bomb", 12),
            ])),
        ])),
    ])),
])


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def value_xml(v, ind):
    if isinstance(v, bool):
        return [ind + ("<true/>" if v else "<false/>")]
    if isinstance(v, int):
        return [ind + "<integer>%d</integer>" % v]
    if isinstance(v, float):
        return [ind + "<real>%s</real>" % repr(v)]
    if isinstance(v, str):
        return [ind + "<string>%s</string>" % esc(v)]
    out = [ind + "<dict>"]
    for k, x in v.items():
        out.append(ind + "\t<key>%s</key>" % esc(k))
        out += value_xml(x, ind + "\t")
    return out + [ind + "</dict>"]


def plist_body():
    """Root-level key/value lines (inside the root <dict>)."""
    lines = value_xml(CONFIG, "")
    return "\n".join(l for l in lines[1:-1])
