package jp.co.kestrowe.commonlib;

import escaperoom.host.HostServices;

/**
 * The host activity the game's library calls: its static methods answer the game's host calls
 * (found by class, name and signature), and its native methods call back into the game. Every
 * answer comes from the running host's services; all of them run on the drawing thread.
 */
public class ActivityBase {
    protected ActivityBase() {}

    public static String LocalizedString(String key, int index) {
        HostServices host = HostServices.current();
        host.record("LocalizedString", key, index);
        return key == null ? null : host.localizedString(key, index);
    }

    public static String GetCachesPath() {
        HostServices host = HostServices.current();
        host.record("GetCachesPath");
        return host.cachesPath();
    }

    public static boolean IsInternetConnection() {
        HostServices host = HostServices.current();
        host.record("IsInternetConnection");
        return host.isOnline();
    }

    public static void OpenURL(String url) {
        HostServices host = HostServices.current();
        host.record("OpenURL", url);
        host.openURL(url);
    }

    // Played on the engine's effect player, whose request the host plays after the frame, as the
    // desktop program does; answering with NativeCallPlayEffectAsync would ask the host again.
    public static void PlayEffectAsync(int loop, String file) {
        HostServices host = HostServices.current();
        host.record("PlayEffectAsync", loop, file);
        host.playEffect(file, loop != 0);
    }

    public static void SendShareText(String text, String image) {
        HostServices host = HostServices.current();
        host.record("SendShareText", text, image);
        host.shareText(text, image);
    }

    // No store to ask: every promoted app counts as not installed.
    public static boolean IsInstalledApp(String packageName) {
        HostServices.current().record("IsInstalledApp", packageName);
        return false;
    }

    public static void ShowQuitMessageBox() {
        HostServices host = HostServices.current();
        host.record("ShowQuitMessageBox");
        host.askToQuit();
    }

    public static void SetGLViewPoint(int left, int bottom, int right, int top) {
        HostServices host = HostServices.current();
        host.record("SetGLViewPoint", left, bottom, right, top);
        host.setViewPoint(left, bottom, right, top);
    }

    public static native boolean NativeCallIsBuildAmazonAppStore();
    public static native void NativeCallSendTweetEnd(long delegate, int result);
    public static native void NativeCallPlayEffectAsync(String name);
    /** Ends the game; only on the drawing thread. */
    public static native void NativeCallExit();
}
