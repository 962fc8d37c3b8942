package bridgetest;

import jp.co.kestrowe.commonlib.ActivityBase;
import jp.co.kestrowe.commonlib.AdActivity;

// Calls the game's native methods from Java, as the host activity does.
public final class NativeDriver {
    private NativeDriver() {}

    public static void load(String libraryPath) {
        System.load(libraryPath);
    }

    public static boolean isBuildAmazonAppStore() {
        return ActivityBase.NativeCallIsBuildAmazonAppStore();
    }

    public static void sendTweetEnd(long delegate, int result) {
        ActivityBase.NativeCallSendTweetEnd(delegate, result);
    }

    public static void playEffectAsync(String name) {
        ActivityBase.NativeCallPlayEffectAsync(name);
    }

    public static void exit() {
        ActivityBase.NativeCallExit();
    }

    public static void rotateAd() {
        AdActivity.NativeCallRotateAd();
    }

    public static boolean isEnableGameFeat() {
        return AdActivity.NativeCallIsEnableGameFeat();
    }
}
