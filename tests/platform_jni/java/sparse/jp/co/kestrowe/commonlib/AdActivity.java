package jp.co.kestrowe.commonlib;

import bridgetest.HostLog;

// An older advertising part: the banner calls only.
public class AdActivity {
    public static void showAdBanner() {
        HostLog.record("showAdBanner");
    }

    public static void hideAdBanner() {
        HostLog.record("hideAdBanner");
    }

    public static native void NativeCallRotateAd();
    public static native boolean NativeCallIsEnableGameFeat();
}
