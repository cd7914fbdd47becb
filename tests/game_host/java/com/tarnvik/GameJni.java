package com.tarnvik;

import java.util.ArrayList;
import java.util.List;

// Stands in for the host application: loads the game's library, calls its entry
// points and records what the game calls back. Exits non-zero on a mismatch.
public class GameJni {
    static final List<String> calls = new ArrayList<>();

    public static void gameLevelStart(int level) { calls.add("gameLevelStart " + level); }
    public static void gameLevelEnd(int level, boolean won) { calls.add("gameLevelEnd " + level + " " + won); }
    public static void gamePause() { calls.add("gamePause"); }
    public static void gameClose() { calls.add("gameClose"); }
    public static void ShowBanner(boolean on) { calls.add("ShowBanner " + on); }
    public static void TriggerPointCallBack(int point) { calls.add("TriggerPointCallBack " + point); }
    public static void Statistics_UseProp(int item) { calls.add("Statistics_UseProp " + item); }
    public static void Statistics_GetFreeProp(int source, int item, int amount) {
        calls.add("Statistics_GetFreeProp " + source + " " + item + " " + amount);
    }
    public static void Statistics_CostCoins(int reason, int amount) {
        calls.add("Statistics_CostCoins " + reason + " " + amount);
    }

    static native void VideoResult(int result, boolean ok);
    static native void loginSuccess(boolean ok);
    static native void loginOutSuccess(boolean ok);
    static native void setFriendsScore(int a, int b, String c, String d);
    static native String parseXML(String text);
    static native void runNativeCalls();

    static int failures = 0;

    static void expect(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAILED: " + what);
            failures++;
        }
    }

    public static void main(String[] args) {
        System.load(args[0]);

        String[] texts = {"", "plain <xml a=\"1\"/>", "h\u00e9llo w\u00f6rld \u2014 \u4e2d\u6587\u6e38\u620f",
                          "emoji \ud83c\udf53 and a\u0000nul"};
        for (String t : texts) {
            String back = parseXML(t);
            expect(back != null && back.equals(t), "parseXML round trip of [" + t + "] gave [" + back + "]");
            expect(back != t || t.isEmpty(), "parseXML answers a new string");
        }
        VideoResult(1, true);
        loginSuccess(true);
        loginOutSuccess(false);
        setFriendsScore(1, 2, "x", "\u4e2d");

        runNativeCalls();
        String[] expected = {"gameLevelStart 12", "gameLevelEnd 12 true", "gamePause", "gameClose",
                             "ShowBanner true", "TriggerPointCallBack 4", "Statistics_UseProp 3",
                             "Statistics_GetFreeProp 2 5 1", "Statistics_CostCoins 9 50"};
        expect(calls.size() == expected.length, "call count " + calls.size() + " " + calls);
        for (int i = 0; i < Math.min(calls.size(), expected.length); i++)
            expect(calls.get(i).equals(expected[i]), "call " + i + ": " + calls.get(i) + " != " + expected[i]);

        if (failures > 0) System.exit(1);
        System.out.println("host round trip ok: " + calls.size() + " calls");
    }
}
