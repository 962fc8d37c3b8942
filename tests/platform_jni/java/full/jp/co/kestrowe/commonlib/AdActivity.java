package jp.co.kestrowe.commonlib;

import bridgetest.HostLog;

// Test double of the host's advertising part: records every call.
public class AdActivity {
    public static void SelectViewAd(String func) {
        HostLog.record("SelectViewAd", func);
    }

    public static void showAdBanner() {
        HostLog.record("showAdBanner");
    }

    public static void hideAdBanner() {
        HostLog.record("hideAdBanner");
    }

    public static void ShowPopupAdView(int type) {
        HostLog.record("ShowPopupAdView", type);
    }

    public static native void NativeCallRotateAd();
    public static native boolean NativeCallIsEnableGameFeat();
}
