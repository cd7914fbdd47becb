"""Every image the game ships, with where it goes and how it is drawn.

Each entry: name -> Img(w, h, recipe, args, folder, sheet).
  folder  Resources/<folder>/ gets the image as a file (small images too, so
          code may address them as files or as sheet frames alike);
  sheet   when set, the image is also a frame of Resources/<folder of the
          sheet>/<sheet>.plist (big panels and backgrounds have none: files only).
The recipes are functions of make_art.py (recipe name -> draw_<recipe>).
Fonts, sounds, the character and the data files have their own generators;
their names are listed at the end so the content audit sees one list.
"""

from collections import OrderedDict
from dataclasses import dataclass, field

# Sheet name -> folder holding "<name>.plist" and "<name>.png".
SHEETS = OrderedDict([
    ("Candy", "game"),
    ("Base_eff", "game"),
    ("load_", "main"),
    ("Level_Ani", "map"),
    ("default", "purchaseConf"),
])

COLOURS = {1: "red", 2: "yellow", 3: "green", 4: "blue", 5: "purple"}


@dataclass
class Img:
    w: int
    h: int
    recipe: str
    args: dict = field(default_factory=dict)
    folder: str = "game"
    sheet: str | None = None
    jpeg: bool = False


IMAGES: "OrderedDict[str, Img]" = OrderedDict()


def add(name, w, h, recipe, folder, sheet=None, **args):
    assert name not in IMAGES, name
    IMAGES[name] = Img(w, h, recipe, args, folder, sheet, name.endswith(".jpg"))


def series(fmt, values, w, h, recipe, folder, sheet=None, **args):
    vals = list(values)
    for i, v in enumerate(vals):
        add(fmt % v, w, h, recipe, folder, sheet, i=i, n=len(vals), **args)


# ---------------------------------------------------------------- board pieces
CELL = 78
for c in COLOURS:
    add("Candy%d1.png" % c, 76, 76, "candy", "game", "Candy", colour=c)
    add("Candy%d2.png" % c, 76, 76, "candy", "game", "Candy", colour=c, syrup=True)
    add("Candy%d3.png" % c, 76, 76, "candy", "game", "Candy", colour=c, bomb=True)
    for s in range(4, 10):
        add("Candy%d%d.png" % (c, s), 76, 76, "machine", "game", "Candy", colour=c,
            charge=min(s, 6) - 4)
    add("Candy%s06.png" % COLOURS[c], 76, 76, "candy", "game", "Candy", colour=c,
        syrup=True, drip=True)
    for k in range(1, 7):
        add("Candy_eff%d%d.png" % (c, k), 110, 110, "burst", "game", "Base_eff",
            colour=c, i=k - 1, n=6)
for stage in (1, 2, 3):
    add("Candy%d.png" % stage, 76, 76, "cake", "game", "Candy", stage=stage)
add("Candy9.png", 76, 76, "pitaya", "game", "Candy")

add("Obstacle61.png", 78, 78, "bee", "game", "Candy", stage=0, i=0, n=3)
add("Obstacle62.png", 78, 78, "stone", "game", "Candy")
add("Obstacle63.png", 78, 78, "ice", "game", "Candy")
add("Obstacle64.png", 78, 78, "syrup", "game", "Candy")
add("Obstacle65.png", 78, 78, "blank", "game", "Candy")   # hidden syrup shows nothing
for k in (66, 67, 68, 69):
    add("Obstacle%d.png" % k, 78, 78, "lolly", "game", "Candy", layers=k - 66)
add("Obstacle71.png", 78, 78, "monster", "game", "Candy", weak=True)
add("Obstacle72.png", 78, 78, "monster", "game", "Candy")

add("null.png", 4, 4, "blank", "game", "Candy")
add("guojiang.png", 78, 78, "jam", "game", "Candy")
add("guojiang_bottle.png", 76, 76, "jam_jar", "game", "Candy")
add("egg_v2.png", 40, 44, "arrow", "game", "Candy", dir="down", colour=(0.95, 0.35, 0.55))
add("xianshi_dian.png", 78, 78, "hint_glow", "game", "Candy", colour=(1, 0.9, 0.35))
series("select_item_%02d.png", range(1, 7), 90, 90, "select_ring", "game", "Candy")
add("x.png", 78, 10, "frame_edge", "game", "Candy")
add("o.png", 16, 16, "frame_corner", "game", "Candy")

# Effect markers and their arrows.
add("line_1.png", 76, 76, "marker", "game", "Candy", kind="row")
add("line_11.png", 76, 76, "marker", "game", "Candy", kind="col")
add("line_2.png", 76, 76, "marker", "game", "Candy", kind="cross")
add("line_3.png", 76, 76, "marker", "game", "Candy", kind="colour")
add("line_2_1.png", 28, 30, "arrow", "game", "Candy", dir="left", colour=(1, 0.95, 0.5))
add("line_2_2.png", 28, 30, "arrow", "game", "Candy", dir="right", colour=(1, 0.95, 0.5))
add("paopao.png", 80, 80, "bubble", "game", "Candy")

# ---------------------------------------------------------------- board effects
E = "Base_eff"
series("hensu_eff%d.png", range(1, 6), 120, 120, "flash", "game", E, colour=(1, 1, 0.7))
series("paopao_eff0%d.png", range(1, 7), 120, 120, "bubble_pop", "game", E)
series("break_ice_%02d.png", range(1, 8), 100, 100, "shards", "game", E, colour=(0.75, 0.92, 1.0))
series("eff_qiaokeli_%d.png", range(1, 7), 100, 100, "shards", "game", E, colour=(0.55, 0.5, 0.55))
series("lolly1_%d.png", range(1, 7), 100, 100, "shards", "game", E, colour=(1.0, 0.75, 0.4))
series("lolly2_%d.png", range(1, 5), 100, 100, "shards", "game", E, colour=(0.85, 0.6, 0.3))
series("lolly3_%d.png", range(1, 6), 100, 100, "shards", "game", E, colour=(1.0, 0.85, 0.55))
series("monster_eat%d.png", range(1, 8), 78, 78, "monster", "game", E, eat=True)
series("monster_weak%d.png", range(1, 5), 78, 78, "monster", "game", E, weak=True, wobble=True)
series("bee_1_status_%d.png", range(1, 4), 78, 78, "bee", "game", E, stage=0)
series("bee_2_status_%d.png", range(1, 13), 78, 78, "bee", "game", E, stage=1)
series("bee_3_status_%d.png", range(1, 9), 78, 78, "bee", "game", E, stage=2)
for c in COLOURS:
    for s in (4, 5, 6):
        series("MachineEff%d_%%d.png" % (c * 10 + s), range(1, 8), 78, 78, "machine", "game", E,
               colour=c, charge=s - 4, shake=True)
series("MacineStarEff_%d.png", range(1, 6), 60, 60, "twinkle", "game", E)
series("game_eff_tangjiang_%d.png", range(1, 5), 100, 100, "splash", "game", E, colour=(1.0, 0.72, 0.2))
series("guojiang_%d.png", range(1, 6), 100, 100, "splash", "game", E, colour=(0.9, 0.15, 0.35))
series("bomb_explosing_0%d.png", range(1, 8), 160, 160, "explosion", "game", E)
series("boss_%02d.png", range(1, 7), 240, 240, "explosion", "game", E, big=True)
series("game_eff_prop_w_%d.png", range(1, 8), 110, 110, "dust", "game", E)
series("Cream_eff_%d.png", (1, 2, 4, 6, 7, 8), 110, 110, "cream_swirl", "game", E)
series("Moteor_Eff%d.png", range(1, 5), 110, 110, "flash", "game", E, colour=(1.0, 0.85, 0.3))
series("cake1_eff%02d.png", range(1, 5), 110, 110, "sparkle_ring", "game", E, colour=(1.0, 0.8, 0.9))
series("cake2_eff%02d.png", range(1, 5), 110, 110, "sparkle_ring", "game", E, colour=(1.0, 0.9, 0.6))
series("ht_%02d.png", range(1, 7), 90, 90, "glow", "game", E)
series("Prop_ShowEff%d.png", range(1, 8), 120, 120, "sparkle_ring", "game", E, colour=(1.0, 1.0, 0.7))
series("Game_StarEff%d.png", range(1, 10), 100, 100, "star_burst", "game", E)
add("effLine.png", 60, 400, "beam", "game", E, vertical=True)
add("cross_line.png", 60, 400, "beam", "game", E, vertical=True, colour=(1.0, 0.6, 0.9))
add("over_eff_liuxing.png", 40, 160, "comet", "game", E)

# Boosters (bar, shop and board effects).
add("shove.png", 90, 90, "tool", "game", E, tool="shovel")
add("shove_black.png", 90, 90, "tool", "game", E, tool="shovel", grey=True)
add("bomb.png", 90, 90, "tool", "game", E, tool="bomb")
add("bomb_black.png", 90, 90, "tool", "game", E, tool="bomb", grey=True)
add("Cleaner1.png", 90, 90, "tool", "game", E, tool="cleaner")
add("Cleaner2.png", 90, 90, "tool", "game", E, tool="cleaner", grey=True)
add("Shears1.png", 90, 90, "tool", "game", E, tool="hammer")
add("Shears2.png", 90, 90, "tool", "game", E, tool="hammer", grey=True)
add("Shears3.png", 90, 90, "tool", "game", E, tool="hammer", angle=-35)
add("Shears4.png", 90, 90, "tool", "game", E, tool="hammer", angle=-70)
add("Cream1.png", 90, 90, "tool", "game", E, tool="cream")
add("Cream2.png", 90, 90, "tool", "game", E, tool="cream", grey=True)
add("Gameprop_kuang.png", 104, 104, "slot", "game", "load_")
add("Gameprop_buyBtn.png", 40, 40, "round_button", "game", "load_", symbol="+", colour=(0.3, 0.75, 0.25))
# The booster help dims the whole screen: 800 wide (stretched to the visible width) and full height.
add("mengbankang.png", 800, 1280, "dimmer", "game", alpha=0.55)
add("h1.png", 8, 8, "dimmer", "game", "load_", alpha=0.6)

# ---------------------------------------------------------------- level HUD
L = "load_"
# Pictures the loading screen preloads as files, drawn only from the file: as
# frames as well they would be held twice once the sheets are decoded.
PRELOADED = None
add("youxi_top01.png", 800, 320, "top_bar", "game", PRELOADED)
add("Top_PersonBg.png", 190, 190, "medallion", "game", L)
add("Top_TargetBg.png", 230, 140, "panel", "game", L, colour=(1.0, 0.93, 0.82), border=(0.85, 0.45, 0.55))
add("Top_MovesBg.png", 170, 140, "panel", "game", L, colour=(1.0, 0.93, 0.82), border=(0.85, 0.45, 0.55))
add("Top_ScoreBg.png", 190, 46, "pill", "game", L, colour=(0.45, 0.2, 0.35))
add("Top_ScoreTxt.png", 110, 34, "text", "game", L, text="Score", size=26)
add("start_target.png", 360, 70, "banner_text", "game", L, text="Your targets", size=50, fill=(1.0, 0.85, 0.3))
add("target.png", 120, 36, "text", "game", L, text="Target", size=28)
add("target2.png", 120, 36, "text", "game", L, text="Targets", size=26, fill=(1.0, 0.85, 0.3))
add("yidong.png", 120, 36, "text", "game", L, text="Moves", size=28)
add("jindutiao1.png", 320, 34, "bar", "game", L, back=True)
add("jindutiao.png", 310, 24, "bar", "game", L)
add("show_star1.png", 44, 44, "star", "game", L, lit=True)
add("show_star2.png", 44, 44, "star", "game", L, lit=True, tint=0.8)
add("show_star3.png", 44, 44, "star", "game", L, lit=True, tint=0.6)
add("show_star4.png", 44, 44, "star", "game", L)
add("gou.png", 40, 40, "tick", "game", L)
add("xiaocha.png", 40, 40, "cross", "game", L)
add("Top_good.png", 300, 100, "banner_text", "game", L, text="Good!", size=70, fill=(0.4, 0.9, 0.3))
add("Top_wonderful.png", 440, 100, "banner_text", "game", L, text="Wonderful!", size=70, fill=(1.0, 0.55, 0.2))
add("Top_perfect.png", 360, 100, "banner_text", "game", L, text="Perfect!", size=70, fill=(1.0, 0.4, 0.75))
add("left5move.png", 300, 70, "ribbon", "game", L, text="5 moves left!", colour=(0.95, 0.35, 0.45))
add("no_timp_move.png", 800, 160, "ribbon", "game", PRELOADED, text="No more moves! Shuffling...", size=44,
    colour=(0.55, 0.35, 0.85))
add("restart_bg.png", 150, 150, "refresh", "game", L)
add("renwu_Success.png", 520, 110, "banner_text", "game", L, text="Target complete!", size=58,
    fill=(1.0, 0.85, 0.25))
add("targetcomplete_ren.png", 200, 200, "girl_face", "game", PRELOADED, happy=True)
add("targetcomplete_eff.png", 360, 360, "rays", "game", L, colour=(1.0, 0.95, 0.6))
add("Game_heitiao.png", 90, 280, "strip", "game", L)
# The loading screen and the menu draw files only, so "load_" waits until play.
FIRST_SCREEN = None
for b, sym in (("Setting", "gear"), ("Exit", "exit"), ("Sound", "sound"), ("Music", "music")):
    sheet = L if b == "Exit" else FIRST_SCREEN
    add("Top_%sBtn1.png" % b, 76, 76, "icon_button", "main", sheet, symbol=sym)
    add("Top_%sBtn2.png" % b, 76, 76, "icon_button", "main", sheet, symbol=sym, pressed=True,
        off=b in ("Sound", "Music"))
add("help_arrow.png", 70, 90, "arrow", "New_ZOP", L, dir="down", colour=(1.0, 0.55, 0.2))
add("finger.png", 80, 100, "finger", "New_ZOP", L)
add("ShowTip_bgNew.png", 520, 200, "bubble_panel", "New_ZOP")
add("ShowTip_gril.png", 160, 200, "girl_face", "New_ZOP", L)
add("ShowTip_man.png", 160, 200, "chef_face", "New_ZOP", L)
add("blue_btn1.png", 200, 76, "button", "New_ZOP", L, colour=(0.25, 0.55, 0.95))
add("blue_btn2.png", 200, 76, "button", "New_ZOP", L, colour=(0.25, 0.55, 0.95), pressed=True)

# ---------------------------------------------------------------- level backgrounds
for i in range(1, 5):
    add("beijing%d.jpg" % i, 960, 1280, "backdrop", "game", theme=i)

# ---------------------------------------------------------------- intro and result screens
S = "show"
add("Tipshow.png", 600, 680, "big_panel", S)
add("top_dengji.png", 380, 100, "ribbon", S, None, text="", colour=(0.95, 0.4, 0.55))
add("bottom_diban.png", 520, 140, "panel", S, None, colour=(1.0, 0.88, 0.75), border=(0.9, 0.6, 0.5))
for k in (1, 2, 3):
    add("star%d.png" % k, 100, 100, "star", S, L, big=True)
    add("star%d_2.png" % k, 100, 100, "star", S, L, big=True, lit=True)
series("ks_%d.png", range(1, 8), 120, 120, "star_burst", S, E)
add("Span_btn1.png", 220, 90, "button", S, L, colour=(0.3, 0.78, 0.3), text="GO!")
add("Span_btn2.png", 220, 90, "button", S, L, colour=(0.3, 0.78, 0.3), text="GO!", pressed=True)
add("btn_cancel1.png", 64, 64, "round_button", S, L, symbol="x", colour=(0.92, 0.3, 0.35))
add("btn_cancel2.png", 64, 64, "round_button", S, L, symbol="x", colour=(0.92, 0.3, 0.35), pressed=True)
add("huifu.png", 200, 84, "button", S, PRELOADED, colour=(0.3, 0.78, 0.3), text="Next")
add("huifu1.png", 200, 84, "button", S, PRELOADED, colour=(0.3, 0.78, 0.3), text="Next", pressed=True)
add("chongwan.png", 200, 84, "button", S, PRELOADED, colour=(1.0, 0.6, 0.2), text="Replay")
add("chongwan1.png", 200, 84, "button", S, PRELOADED, colour=(1.0, 0.6, 0.2), text="Replay", pressed=True)
add("zhujiemian.png", 200, 84, "button", S, PRELOADED, colour=(0.25, 0.55, 0.95), text="Home")
add("zhujiemian1.png", 200, 84, "button", S, PRELOADED, colour=(0.25, 0.55, 0.95), text="Home", pressed=True)
add("btn_ok1.png", 200, 84, "button", S, PRELOADED, colour=(0.3, 0.78, 0.3), text="OK")
add("btn_ok2.png", 200, 84, "button", S, PRELOADED, colour=(0.3, 0.78, 0.3), text="OK", pressed=True)
add("WinLayer_light.png", 600, 600, "rays", S, None, colour=(1.0, 0.95, 0.7))
add("Over_Complete.png", 480, 110, "banner_text", S, None, text="Level Complete!", size=56,
    fill=(1.0, 0.8, 0.25))
series("cg_%d.png", range(1, 5), 120, 120, "confetti", S, E)
add("score_kuang.png", 300, 70, "pill", S, L, colour=(0.5, 0.22, 0.38))
add("GameWin_guangXIN.png", 140, 140, "heart_glow", S, L)
for k in (1, 2, 3):
    add("GameWin_star%d.png" % k, 50, 50, "star", S, L, lit=True, tint=1.0 - 0.1 * k)
series("over_eff_x_%d.png", range(1, 6), 160, 160, "star_burst", S, E)
add("shibai.png", 360, 100, "banner_text", S, None, text="Failed!", size=70, fill=(0.6, 0.6, 0.95))
series("girl_failed_%d.png", range(1, 5), 200, 200, "girl_face", S, L, sad=True)
series("girl_failed_xin_%d.png", range(1, 5), 90, 90, "broken_heart", S, L)
add("congratulation.png", 520, 100, "banner_text", S, None, text="Congratulations!", size=56,
    fill=(1.0, 0.55, 0.75))
add("youget.png", 240, 60, "text", S, PRELOADED, text="You get:", size=42)
add("pause_more_games.png", 220, 84, "button", S, PRELOADED, colour=(0.65, 0.4, 0.9), text="More games")
add("coin_button.png", 200, 84, "button", S, PRELOADED, colour=(1.0, 0.75, 0.15), coin=True, text="Coins")
add("spr_jin01.png", 64, 64, "coin", S, L)
series("level_tip_%02d.png", range(1, 7), 180, 60, "tip_chip", S, L)

# ---------------------------------------------------------------- out of moves
D = "bg_dialogtip"
add("Tip_lives_target.png", 620, 640, "big_panel", D)
add("Txt_Continue.png", 420, 80, "banner_text", D, None, text="Continue?", size=60, fill=(1.0, 0.8, 0.3))
add("+5bu.png", 240, 96, "button", D, L, colour=(0.3, 0.78, 0.3), text="+5 Moves")
add("+5bu2.png", 240, 96, "button", D, L, colour=(0.3, 0.78, 0.3), text="+5 Moves", pressed=True)

# ---------------------------------------------------------------- loading and main menu
M = "main"
add("BG.jpg", 960, 1280, "backdrop", M, theme=0)
add("Main_BgImage.jpg", 960, 1280, "backdrop", M, theme=5)
add("Loading1.png", 220, 60, "text", M, FIRST_SCREEN, text="Loading", size=44)
add("dian.png", 20, 20, "dot", M, FIRST_SCREEN, colour=(1, 1, 1))
add("Load_pro1.png", 460, 44, "bar", M, FIRST_SCREEN, back=True)
add("Load_pro2.png", 446, 30, "bar", M, FIRST_SCREEN)
add("Main_Log.png", 620, 300, "logo", M)
add("home_logo_eff.png", 160, 160, "rays", M, FIRST_SCREEN, colour=(1.0, 1.0, 0.8))
add("play.png", 280, 120, "button", M, None, colour=(0.3, 0.78, 0.3), text="Play", size=56)
add("Main_play1.png", 280, 120, "button", M, None, colour=(0.3, 0.78, 0.3), text="Play", size=56)
add("Main_play2.png", 280, 120, "button", M, None, colour=(0.3, 0.78, 0.3), text="Play", size=56, pressed=True)

# ---------------------------------------------------------------- world map
P = "map"
A = "Level_Ani"
for i in range(1, 13):
    add("Level_map%02d.jpg" % i, 800, 1280, "map_page", P, page=i)
add("level_di1.png", 90, 90, "level_node", P, A, locked=True)
add("level_di2.png", 90, 90, "level_node", P, A)
add("level_bee.png", 96, 110, "map_marker", P, A)
add("levelDefaultHead.png", 60, 60, "avatar", P, A)
series("unLockLevel_eff%d.png", range(1, 5), 120, 120, "sparkle_ring", P, A, colour=(1.0, 0.95, 0.5))
series("LevelAni_lollipop%d.png", range(1, 5), 70, 120, "deco_lollipop", P, A)
series("LevelAni_water%d.png", range(1, 6), 120, 70, "deco_water", P, A)
series("LevelAni_cactus%d.png", range(1, 6), 80, 110, "deco_cactus", P, A)
series("Level_smoke%d.png", range(1, 6), 70, 90, "deco_smoke", P, A)
series("LevelAni_windmill%d.png", range(1, 6), 130, 130, "deco_windmill", P, A)
add("Windmill_shu.png", 40, 120, "deco_windmill_post", P, A)
add("Windmill_dian.png", 20, 20, "dot", P, A, colour=(1.0, 0.85, 0.3))
series("LevelAni_rotate%d.png", range(1, 8), 100, 100, "deco_rotate", P, A)
series("LevelAni_shitou%d.png", range(1, 3), 90, 70, "deco_rocks", P, A)
add("Level_Guodon1.png", 110, 110, "deco_jelly", P, A, phase=0)
add("Level_Guodon2.png", 110, 110, "deco_jelly", P, A, phase=1)
add("Level_yan.png", 60, 60, "deco_smoke", P, A, i=2, n=5)
series("fly%d.png", range(1, 5), 24, 24, "petal", P, A)
add("Level_top_01.png", 800, 110, "map_top", P)
add("Level_map_life.png", 230, 66, "pill", P, A, colour=(0.98, 0.4, 0.5))
add("Level_map_gold.png", 230, 66, "pill", P, A, colour=(0.98, 0.7, 0.2))
add("Level_map_add_01.png", 44, 44, "round_button", P, A, symbol="+", colour=(0.3, 0.75, 0.25))
add("Level_map_add_02.png", 44, 44, "round_button", P, A, symbol="+", colour=(0.3, 0.75, 0.25), pressed=True)
add("life.png", 56, 52, "heart", P, L)
add("lives_unlimitied.png", 56, 52, "heart", P, L, infinity=True)
add("Level_full.png", 100, 40, "text", P, L, text="FULL", size=30, fill=(1.0, 1.0, 0.9))
add("Level_gold.png", 56, 56, "coin", P, L)
add("Level_back1.png", 90, 90, "round_button", P, L, symbol="back", colour=(0.95, 0.55, 0.2))
add("Level_back2.png", 90, 90, "round_button", P, L, symbol="back", colour=(0.95, 0.55, 0.2), pressed=True)
add("show_spin_bg.png", 130, 150, "spin_badge_bg", P, A)
add("show_spin_1.png", 100, 100, "mini_wheel", P, A)
add("show_spin_2.png", 100, 100, "mini_wheel", P, A, pressed=True)
add("FreeSpin_title.png", 100, 40, "ribbon", P, A, text="FREE", size=26, colour=(0.95, 0.3, 0.4))
add("CandyCastle.png", 140, 150, "castle", P, A)
add("CandyCastle_Bar.png", 320, 130, "panel", P, A, colour=(1.0, 0.9, 0.95), border=(0.85, 0.45, 0.65))
add("Candy_Package.png", 90, 90, "icon_button", P, A, symbol="bag")
add("Candy_Dialy.png", 90, 90, "icon_button", P, A, symbol="calendar")
add("Candy_Shop.png", 90, 90, "icon_button", P, A, symbol="cart")
for i in range(3):
    add("Huodon_Free%d.png" % i, 160, 60, "ribbon", "huodon", L,
        text=("Free boosters!", "Free x1", "Free x2")[i], size=26, colour=(0.3, 0.7, 0.95))
add("booster_bg.png", 300, 300, "rays", "huodon", None, colour=(1.0, 0.9, 0.5))

# ---------------------------------------------------------------- daily reward
R = "dailyreward"
add("Diary_bg.png", 640, 760, "big_panel", R)
add("Diary_bgbg.png", 560, 420, "panel", R, None, colour=(1.0, 0.9, 0.8), border=(0.9, 0.55, 0.45))
add("Day_jiangli.png", 420, 90, "banner_text", R, None, text="Daily Reward", size=56, fill=(1.0, 0.8, 0.3))
add("Diary_downBar.png", 560, 70, "pill", R, None, colour=(0.95, 0.5, 0.6))
add("Diary_Sign1.png", 220, 84, "button", R, L, colour=(0.3, 0.78, 0.3), text="Collect")
add("Diary_Sign2.png", 220, 84, "button", R, L, colour=(0.3, 0.78, 0.3), text="Collect", pressed=True)
add("Diary_RewardBg.png", 116, 130, "panel", R, L, colour=(1.0, 0.97, 0.88), border=(0.95, 0.6, 0.35))
add("Diary_Rewardgou.png", 70, 70, "tick", R, L, big=True)
for d in range(1, 8):
    add("Diary_day%d.png" % d, 100, 30, "text", R, L, text="Day %d" % d, size=24, fill=(0.55, 0.25, 0.15),
        outline=(1, 1, 1))
add("Diary_shove.png", 70, 70, "tool", R, "default", tool="shovel")
add("Diary_gold.png", 70, 70, "coin_pile", R, "default")
add("Diary_Life.png", 70, 70, "bottle", R, "default", colour=(0.95, 0.3, 0.4))
add("Diary_cream.png", 70, 70, "tool", R, "default", tool="cleaner")
add("Diary_move.png", 70, 70, "bottle", R, "default", colour=(0.3, 0.6, 0.95))

# ---------------------------------------------------------------- spin wheel
W = "spin"
add("spin_frame_1.png", 620, 720, "spin_frame", W, lights=0)
add("spin_frame_2.png", 620, 720, "spin_frame", W, lights=1)
add("Spin_ward.png", 500, 500, "wheel", W)
add("SpanPointer.png", 120, 600, "pointer", W)   # centred on the wheel: arrow on top, hub in the middle
add("spin_finger.png", 80, 100, "finger", W, L)
add("Span_txt_dayFree.png", 380, 60, "text", W, None, text="Free spin today!", size=40)
add("gold_01.png", 50, 50, "coin", W, L)
add("logo_haohua.png", 90, 90, "sector_icon", W, "default", kind="haohua")
add("spin_shovel.png", 90, 90, "tool", W, "default", tool="shovel")
add("SpanShears.png", 90, 90, "tool", W, "default", tool="hammer")
add("SpanCream.png", 90, 90, "tool", W, "default", tool="cream")
add("SpanClear.png", 90, 90, "tool", W, "default", tool="cleaner")
add("spin_glod.png", 90, 90, "coin_pile", W, "default", count="10")
add("spin_bobm.png", 90, 90, "tool", W, "default", tool="bomb")

# ---------------------------------------------------------------- booster shop
G = "game_dialog"
add("shopCenter_bg.png", 640, 760, "big_panel", G)
add("shopCenter.png", 300, 90, "banner_text", G, None, text="Shop", size=64, fill=(1.0, 0.8, 0.3))
add("shop_hengxian.png", 520, 12, "divider", G)
add("xindaojukuang.png", 170, 170, "slot", G, L)
for price in (30, 45, 60):
    add("btn_gold_Lab%d.png" % price, 110, 44, "price_tag", G, L, price=price)

# ---------------------------------------------------------------- get lives
B = "buylives"
add("Title_life.png", 360, 84, "banner_text", B, None, text="Get Lives", size=58, fill=(1.0, 0.45, 0.55))
add("max.png", 200, 110, "lives_picture", B, L)
add("Level_unLimited.png", 200, 110, "lives_picture", B, PRELOADED, unlimited=True)
add("buyMaxLife.png", 220, 84, "button", B, L, colour=(1.0, 0.75, 0.15), coin=True, text="40")
add("buyMaxLife1.png", 220, 84, "button", B, L, colour=(1.0, 0.75, 0.15), coin=True, text="40", pressed=True)
add("buy2hourLife.png", 220, 84, "button", B, L, colour=(1.0, 0.75, 0.15), coin=True, text="80")
add("buy2hourLife1.png", 220, 84, "button", B, L, colour=(1.0, 0.75, 0.15), coin=True, text="80", pressed=True)

# ---------------------------------------------------------------- inventory
K = "Package"
add("Package_bgbg.png", 540, 560, "panel", K, None, colour=(1.0, 0.92, 0.84), border=(0.85, 0.55, 0.45))
add("Package_Title.png", 300, 90, "banner_text", K, None, text="My Bag", size=60, fill=(1.0, 0.8, 0.3))
add("Package_PropBg.png", 140, 140, "slot", K, L)
add("Package_Kuang.png", 300, 170, "bubble_panel", K, None, small=True)
add("Package_btnshow1.png", 120, 56, "button", K, L, colour=(0.3, 0.78, 0.3), text="Use", size=30)
add("Package_btnshow2.png", 120, 56, "button", K, L, colour=(0.3, 0.78, 0.3), text="Use", size=30, pressed=True)
for item, tool in enumerate(("shovel", "bomb", "cleaner", "hammer", "cream")):
    add("Package_prop%d.png" % item, 100, 100, "tool", K, "default", tool=tool)
add("Package_prop5.png", 100, 100, "bottle", K, "default", colour=(0.95, 0.3, 0.4))
add("Package_prop6.png", 100, 100, "bottle", K, "default", colour=(0.3, 0.6, 0.95), label="+5")

# ---------------------------------------------------------------- other content
FONTS = OrderedDict()   # .fnt name -> style, filled by make_fonts.py's table
FONT_NAMES = ["font_1.fnt", "font_2.fnt", "font_3.fnt", "font8.fnt", "bomb_font.fnt",
              "CollFont_1.fnt", "CollFont_2.fnt", "CollFont_3.fnt", "CollFont_4.fnt", "CollFont_5.fnt",
              "Level_fnt.fnt", "Level_topNumber.fnt", "level_number.fnt", "w9_BG.TTF"]

FALL_SOUNDS = 15
SOUND_NAMES = ["btn_click.mp3", "swap_ok.mp3", "Game_bg.mp3", "bgm.mp3", "boom.mp3", "normalclear.mp3",
               "paopao.mp3", "colorfruit.mp3", "lineorrowclear.mp3", "win_movestar.mp3", "chick.mp3",
               "binsui.mp3", "lolly.mp3", "Cleaner.mp3", "Cream.mp3", "Shears.mp3", "shoves.mp3",
               "collect.mp3", "start1.mp3", "WinComplete.mp3", "Wonderful.mp3", "win.mp3", "get_Star.mp3",
               "span.mp3", "getward.mp3"] + ["fall_sound%d.mp3" % i for i in range(1, FALL_SOUNDS + 1)]

DATA_FILES = [("purchaseConf", "default.plist"), ("purchaseConf", "default.png"),
              ("game", "sweetchefgirl0.plist"), ("game", "sweetchefgirl0.png"), ("game", "sweetchefgirl.skel"),
              ("data", "levels.plist"), ("map", "level_tiles.png"), ("map", "level_pieces.png")] + \
    [("map", "level%d.tmx" % n) for n in range(1, 151)]


def sheet_of(name):
    return IMAGES[name].sheet


def write_list(path):
    """The audit's list: one "name<TAB>folder<TAB>sheet or -" line per shipped name."""
    lines = ["# Generated by tools/content (manifest.py): every shipped name, its folder and its sheet."]
    for name, img in IMAGES.items():
        lines.append("%s\t%s\t%s" % (name, img.folder, sheet_of(name) or "-"))
    for name in FONT_NAMES:
        lines.append("%s\tfonts\t-" % name)
    for name in SOUND_NAMES:
        lines.append("%s\tmp3\t-" % name)
    for sheet, folder in SHEETS.items():
        lines += ["%s.plist\t%s\t-" % (sheet, folder), "%s.png\t%s\t-" % (sheet, folder)]
    for folder, name in DATA_FILES:
        if not any(l.startswith(name + "\t") for l in lines):
            lines.append("%s\t%s\t-" % (name, folder))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
