package jp.co.kestrowe.commonlib;

import bridgetest.HostLog;

// Test double of the host activity: records every call and answers from the host log's table.
public class ActivityBase {
    public static String LocalizedString(String key, int index) {
        HostLog.record("LocalizedString", key, index);
        return HostLog.answer("LocalizedString:" + key);
    }

    public static String GetCachesPath() {
        HostLog.record("GetCachesPath");
        return HostLog.answer("GetCachesPath");
    }

    public static boolean IsInternetConnection() {
        HostLog.record("IsInternetConnection");
        return HostLog.flag("IsInternetConnection", true);
    }

    public static void OpenURL(String url) {
        HostLog.record("OpenURL", url);
    }

    public static void PlayEffectAsync(int loop, String file) {
        HostLog.record("PlayEffectAsync", loop, file);
    }

    public static void SendShareText(String text, String image) {
        HostLog.record("SendShareText", text, image);
    }

    public static boolean IsInstalledApp(String packageName) {
        HostLog.record("IsInstalledApp", packageName);
        return HostLog.flag("IsInstalledApp:" + packageName, false);
    }

    public static void ShowQuitMessageBox() {
        HostLog.record("ShowQuitMessageBox");
    }

    public static void SetGLViewPoint(int left, int top, int right, int bottom) {
        HostLog.record("SetGLViewPoint", left, top, right, bottom);
    }

    public static native boolean NativeCallIsBuildAmazonAppStore();
    public static native void NativeCallSendTweetEnd(long delegate, int result);
    public static native void NativeCallPlayEffectAsync(String name);
    public static native void NativeCallExit();
}
