package jp.co.kestrowe.commonlib;

import escaperoom.host.HostServices;

/**
 * The host's advertising part. There are no ad networks on the desktop: the requests are shown as
 * a neutral placeholder strip where the phone's banner goes, so its showing and hiding can be seen.
 */
public class AdActivity extends ActivityBase {
    protected AdActivity() {}

    public static void SelectViewAd(String network) {
        HostServices host = HostServices.current();
        host.record("SelectViewAd", network);
        host.ads().select(network);
    }

    public static void showAdBanner() {
        HostServices host = HostServices.current();
        host.record("showAdBanner");
        host.ads().setBannerShown(true);
    }

    public static void hideAdBanner() {
        HostServices host = HostServices.current();
        host.record("hideAdBanner");
        host.ads().setBannerShown(false);
    }

    public static void ShowPopupAdView(int type) {
        HostServices host = HostServices.current();
        host.record("ShowPopupAdView", type);
        host.ads().showPopup(type);
    }

    /** Chooses the next banner network. */
    public static native void NativeCallRotateAd();
    public static native boolean NativeCallIsEnableGameFeat();
}
