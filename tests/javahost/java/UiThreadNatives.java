import escaperoom.engine.HostLoop;
import escaperoom.host.HostServices;
import java.io.File;
import java.util.List;
import jp.co.kestrowe.commonlib.ActivityBase;
import jp.co.kestrowe.commonlib.AdActivity;

/**
 * The natives a phone's host calls from its interface thread (an effect, the next banner, a post's
 * result) are queued: nothing of them happens on that thread, and they take effect at the drawing
 * thread's next frame, in the order they were made; in the background they wait for the next frame
 * after it.   UiThreadNatives ASSET_DIR DATA_DIR
 */
public final class UiThreadNatives {
    private UiThreadNatives() {}

    public static void main(String[] arguments) throws Exception {
        String assets = arguments[0];
        File data = new File(arguments[1]);
        HostServices host = Checks.installHost(assets, data, false);
        Checks.expect("init", HostLoop.nativeInitWith(assets, data.getPath(), 3, null, null, HostLoop.RECORD_FOR_REPORT), HostLoop.DONE);
        Checks.expect("the surface", HostLoop.nativeSurfaceCreated(640, 960), HostLoop.DONE);
        for (int frame = 0; frame < 200; ++frame)
            HostLoop.nativeDrawFrame();
        HostLoop.nativeTakeSoundRequests();

        String effects = Checks.arrayField(HostLoop.nativeStateReport(), "effects");
        int calls = host.calls().size();
        Checks.onOtherThread(() -> {
            ActivityBase.NativeCallPlayEffectAsync("se06");
            AdActivity.NativeCallRotateAd();
            // A delegate the library never issued: looked up at the frame, found nowhere, logged.
            ActivityBase.NativeCallSendTweetEnd(0x1234L, 0);
            return null;
        });
        Checks.expect("the effects before the next frame", Checks.arrayField(HostLoop.nativeStateReport(), "effects"), effects);
        Checks.expect("the host calls before the next frame", host.calls().size(), calls);
        Checks.expect("the sounds before the next frame", HostLoop.nativeTakeSoundRequests().length, 0);

        check("the frame after them", HostLoop.nativeDrawFrame());
        List<String> made = host.calls().subList(calls, host.calls().size());
        // The effect's host call, then the banner rotation's question whether the device is online.
        Checks.expect("the first calls of the next frame", made.size() >= 2 ? made.subList(0, 2).toString() : made.toString(),
            "[PlayEffectAsync(0,se06.ogg), IsInternetConnection()]");
        String after = Checks.arrayField(HostLoop.nativeStateReport(), "effects");
        Checks.expect("the effects after the next frame", after,
            effects.equals("[]") ? "[\"se06\"]" : effects.replaceAll("]$", ",\"se06\"]"));
        String[] sounds = HostLoop.nativeTakeSoundRequests();
        Checks.check("the effect reached the sound queue",
            sounds.length == 1 && sounds[0].startsWith("effect\t") && sounds[0].endsWith("se06.ogg"));

        // In the background the queue waits for the first frame after it.
        Checks.expect("pause", HostLoop.nativePause(), HostLoop.DONE);
        int paused = host.calls().size();
        Checks.onOtherThread(() -> {
            ActivityBase.NativeCallPlayEffectAsync("se07");
            return null;
        });
        Checks.expect("a frame in the background", HostLoop.nativeDrawFrame(), HostLoop.IDLE);
        Checks.expect("host calls in the background", host.calls().size(), paused);
        Checks.expect("resume", HostLoop.nativeResume(), HostLoop.DONE);
        int resumed = host.calls().size();
        check("the frame after the background", HostLoop.nativeDrawFrame());
        Checks.check("the effect queued in the background plays at the first frame after it",
            host.calls().subList(resumed, host.calls().size()).contains("PlayEffectAsync(0,se07.ogg)"));

        Checks.expect("quit", HostLoop.nativeQuit(), HostLoop.DONE);
        Checks.onOtherThread(() -> {
            ActivityBase.NativeCallPlayEffectAsync("se08");
            AdActivity.NativeCallRotateAd();
            return null;
        });
        Checks.finish("the interface thread's natives took effect at the next frame");
    }

    private static void check(String what, int status) {
        Checks.check(what + " ran (" + HostLoop.statusName(status) + ")", status == HostLoop.DONE || status == HostLoop.UNCHANGED);
    }
}
