package jp.co.kestrowe.commonlib;

import bridgetest.HostLog;

// An older host activity: only "OpenURL" is there, every other host method is missing.
public class ActivityBase {
    public static void OpenURL(String url) {
        HostLog.record("OpenURL", url);
    }

    public static native boolean NativeCallIsBuildAmazonAppStore();
    public static native void NativeCallSendTweetEnd(long delegate, int result);
    public static native void NativeCallPlayEffectAsync(String name);
    public static native void NativeCallExit();
}
