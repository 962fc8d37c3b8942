import escaperoom.engine.HostLoop;
import java.io.File;
import java.nio.ByteBuffer;
import java.util.concurrent.Callable;
import jp.co.kestrowe.commonlib.ActivityBase;
import jp.co.kestrowe.commonlib.AdActivity;

/**
 * Every native method of the library called where a host should not call it: before any game,
 * from a thread that does not hold the surface, after the game ended, and with arguments no host
 * should pass (missing or mismatched arrays, coordinates that are not numbers or far off any
 * screen, sizes out of range, delegates the library never issued). Each answers with a status or
 * an empty result; none crashes or changes the game.   NativeProbes ASSET_DIR DATA_DIR
 */
public final class NativeProbes {
    private NativeProbes() {}

    // What a call gave, as one word: a status by its name, numbers by their sign, objects by whether
    // there is one, "returned" for the natives that give nothing back.
    private static String outcome(Object value) {
        if (value == null)
            return "null";
        if (value instanceof Status)
            return HostLoop.statusName(((Status) value).code);
        if (value instanceof Boolean || value instanceof String && value.equals("returned"))
            return value.toString();
        if (value instanceof Number) {
            double number = ((Number) value).doubleValue();
            return number < 0 ? "negative" : number == 0 ? "0" : "positive";
        }
        return "object";
    }

    private static final class Status {
        final int code;

        Status(int code) {
            this.code = code;
        }
    }

    private static Callable<Object> status(Callable<Integer> call) {
        return () -> new Status(call.call());
    }

    private static Callable<Object> value(Callable<Object> call) {
        return call;
    }

    private static Callable<Object> nothing(Runnable call) {
        return () -> {
            call.run();
            return "returned";
        };
    }

    private static final class Row {
        final String name;
        final Callable<Object> call;
        final String beforeInit;
        final String wrongThread;
        final String afterQuit;

        Row(String name, Callable<Object> call, String beforeInit, String wrongThread, String afterQuit) {
            this.name = name;
            this.call = call;
            this.beforeInit = beforeInit;
            this.wrongThread = wrongThread;
            this.afterQuit = afterQuit;
        }
    }

    private static final float[] ONE = { 10 };

    public static void main(String[] arguments) throws Exception {
        String assets = arguments[0];
        File data = new File(arguments[1]);
        Checks.installHost(assets, data, false);
        int[] pixels = new int[640 * 960];
        // Every native method with valid arguments, in three situations. The game's own exit is
        // refused off the drawing thread; on it, it would end the game, which the last column is
        // already past. After the end the last frame can still be read until a surface call lets
        // the thread go, which the surface calls at the end of the table do.
        Row[] rows = {
            // native, its call, and what it gives before any game, from another thread, after the end
            new Row("nativeInit", status(() -> HostLoop.nativeInit(assets, data.getPath(), 1)), null, "invalid", null),
            new Row("nativeInitWith", status(() -> HostLoop.nativeInitWith(assets, data.getPath(), 1, null, null, 0)), null, "invalid", null),
            new Row("nativeSurfaceChanged", status(() -> HostLoop.nativeSurfaceChanged(640, 960)), "not started", "wrong thread", "ended"),
            new Row("nativeAdvance", status(() -> HostLoop.nativeAdvance(1.0 / 60)), "not started", "wrong thread", "ended"),
            new Row("nativeSecondsUntilNextFrame", HostLoop::nativeSecondsUntilNextFrame, "negative", "negative", "negative"),
            new Row("nativeDrawFrame", status(HostLoop::nativeDrawFrame), "not started", "wrong thread", "ended"),
            new Row("nativeTouches", status(() -> HostLoop.nativeTouches(0, new int[] { 1 }, ONE, ONE)), "not started", "wrong thread", "ended"),
            new Row("nativeTouchesInView", status(() -> HostLoop.nativeTouchesInView(0, new int[] { 1 }, ONE, ONE)), "not started", "wrong thread", "ended"),
            new Row("nativeBackKey", status(HostLoop::nativeBackKey), "not started", "wrong thread", "ended"),
            new Row("nativeMenuKey", status(HostLoop::nativeMenuKey), "not started", "wrong thread", "ended"),
            new Row("nativePause", status(HostLoop::nativePause), "not started", "wrong thread", "ended"),
            new Row("nativeResume", status(HostLoop::nativeResume), "not started", "wrong thread", "ended"),
            new Row("nativeQuit", status(HostLoop::nativeQuit), "not started", "wrong thread", "ended"),
            new Row("nativeFrameNumber", HostLoop::nativeFrameNumber, "0", "0", "positive"),
            new Row("nativeFrameWidth", HostLoop::nativeFrameWidth, "0", "0", "positive"),
            new Row("nativeFrameHeight", HostLoop::nativeFrameHeight, "0", "0", "positive"),
            new Row("nativeFrameBuffer", HostLoop::nativeFrameBuffer, "null", "null", "object"),
            new Row("nativeCopyFrame", () -> HostLoop.nativeCopyFrame(pixels), "0", "0", "positive"),
            new Row("nativePresentFrame", () -> HostLoop.nativePresentFrame(pixels, 640, 960, new int[4], 0), "0", "0", "positive"),
            new Row("nativeFitPicture", () -> HostLoop.nativeFitPicture(640, 960, false), "object", "object", "object"),
            new Row("nativeViewPort", status(() -> HostLoop.nativeViewPort(new int[4])), "not started", "wrong thread", "done"),
            new Row("nativeTakeSoundRequests", HostLoop::nativeTakeSoundRequests, "object", "object", "object"),
            new Row("nativeStateReport", HostLoop::nativeStateReport, "null", "null", "object"),
            new Row("nativePlayEffect", status(() -> HostLoop.nativePlayEffect("se06.ogg", false)), "not started", "wrong thread", "ended"),
            new Row("nativeGameLanguage", HostLoop::nativeGameLanguage, "negative", "negative", "positive"),
            new Row("nativeSavedProgress", () -> HostLoop.nativeSavedProgress(assets, data.getPath()), "object", "null", "null"),
            new Row("nativeLocalizedString", () -> HostLoop.nativeLocalizedString(assets, "langCode", 1), "object", "object", "object"),
            new Row("NativeCallIsBuildAmazonAppStore", ActivityBase::NativeCallIsBuildAmazonAppStore, "false", "false", "false"),
            new Row("NativeCallSendTweetEnd", nothing(() -> ActivityBase.NativeCallSendTweetEnd(0x1234L, 0)), "returned", "returned", "returned"),
            new Row("NativeCallPlayEffectAsync", nothing(() -> ActivityBase.NativeCallPlayEffectAsync("se06")), "returned", "returned", "returned"),
            new Row("NativeCallExit", nothing(ActivityBase::NativeCallExit), "returned", "returned", "returned"),
            new Row("NativeCallRotateAd", nothing(AdActivity::NativeCallRotateAd), "returned", "returned", "returned"),
            new Row("NativeCallIsEnableGameFeat", AdActivity::NativeCallIsEnableGameFeat, "true", "true", "true"),
            new Row("nativeSurfaceCreated", status(() -> HostLoop.nativeSurfaceCreated(640, 960)), "not started", "wrong thread", "ended"),
            new Row("nativeSurfaceDestroyed", status(HostLoop::nativeSurfaceDestroyed), "not started", "wrong thread", "done"),
        };

        for (Row row : rows)
            if (row.beforeInit != null)
                Checks.expect(row.name + " before any game", outcome(row.call.call()), row.beforeInit);

        Checks.expect("init", HostLoop.nativeInitWith(assets, data.getPath(), 1, null, null, HostLoop.RECORD_FOR_REPORT), HostLoop.DONE);
        Checks.expect("the surface", HostLoop.nativeSurfaceCreated(640, 960), HostLoop.DONE);
        for (int frame = 0; frame < 30; ++frame)
            HostLoop.nativeDrawFrame();
        long framesBefore = HostLoop.nativeFrameNumber();
        String stateBefore = HostLoop.nativeStateReport();

        for (Row row : rows)
            Checks.expect(row.name + " from another thread", outcome(Checks.onOtherThread(row.call)), row.wrongThread);
        Checks.expect("frames after the refused calls", HostLoop.nativeFrameNumber(), framesBefore);
        Checks.expect("the game after the refused calls", HostLoop.nativeStateReport(), stateBefore);

        probeArguments(assets, data);
        Checks.check("the game runs on after the probes", ran(HostLoop.nativeDrawFrame()));

        Checks.expect("quit", HostLoop.nativeQuit(), HostLoop.DONE);
        for (Row row : rows)
            if (row.afterQuit != null)
                Checks.expect(row.name + " after the game ended", outcome(row.call.call()), row.afterQuit);

        Checks.finish("every native method answered every probe with a status");
    }

    // Arguments no host should pass, on the drawing thread of a running game.
    private static void probeArguments(String assets, File data) throws Exception {
        float nan = Float.NaN;
        float inf = Float.POSITIVE_INFINITY;
        int[] one = { 1 };
        int[] tooMany = new int[33];
        float[] manyPoints = new float[33];
        Object[][] probes = {
            { "touches without ids", status(() -> HostLoop.nativeTouches(0, null, ONE, ONE)), "invalid" },
            { "touches without xs", status(() -> HostLoop.nativeTouches(0, one, null, ONE)), "invalid" },
            { "touches without ys", status(() -> HostLoop.nativeTouches(0, one, ONE, null)), "invalid" },
            { "touches of mismatched lengths", status(() -> HostLoop.nativeTouches(0, new int[] { 1, 2 }, ONE, ONE)), "invalid" },
            { "touches of no finger", status(() -> HostLoop.nativeTouches(0, new int[0], new float[0], new float[0])), "invalid" },
            { "touches of 33 fingers", status(() -> HostLoop.nativeTouches(0, tooMany, manyPoints, manyPoints)), "invalid" },
            { "touches of phase -1", status(() -> HostLoop.nativeTouches(-1, one, ONE, ONE)), "invalid" },
            { "touches of phase 4", status(() -> HostLoop.nativeTouches(4, one, ONE, ONE)), "invalid" },
            { "a touch at NaN", status(() -> HostLoop.nativeTouches(0, one, new float[] { nan }, ONE)), "invalid" },
            { "a touch at infinity", status(() -> HostLoop.nativeTouches(0, one, ONE, new float[] { inf })), "invalid" },
            { "a touch at minus infinity", status(() -> HostLoop.nativeTouches(0, one, new float[] { -inf }, ONE)), "invalid" },
            { "a touch beyond a million pixels", status(() -> HostLoop.nativeTouches(0, one, new float[] { 1.5e6f }, ONE)), "invalid" },
            { "a view touch without ids", status(() -> HostLoop.nativeTouchesInView(0, null, ONE, ONE)), "invalid" },
            { "view touches of mismatched lengths", status(() -> HostLoop.nativeTouchesInView(1, one, new float[2], ONE)), "invalid" },
            { "a view touch at NaN", status(() -> HostLoop.nativeTouchesInView(0, one, ONE, new float[] { nan })), "invalid" },
            { "a view touch at infinity", status(() -> HostLoop.nativeTouchesInView(0, one, new float[] { inf }, ONE)), "invalid" },
            { "a view touch far off", status(() -> HostLoop.nativeTouchesInView(0, one, new float[] { -3e7f }, ONE)), "invalid" },
            { "a time that is not a number", status(() -> HostLoop.nativeAdvance(Double.NaN)), "invalid" },
            { "a negative time", status(() -> HostLoop.nativeAdvance(-0.5)), "invalid" },
            { "minus infinite time", status(() -> HostLoop.nativeAdvance(Double.NEGATIVE_INFINITY)), "invalid" },
            { "a surface of no size", status(() -> HostLoop.nativeSurfaceChanged(0, 0)), "invalid" },
            { "a surface of negative size", status(() -> HostLoop.nativeSurfaceChanged(-640, 960)), "invalid" },
            { "a surface beyond any screen", status(() -> HostLoop.nativeSurfaceChanged(Integer.MAX_VALUE, 960)), "invalid" },
            { "a second surface too large", status(() -> HostLoop.nativeSurfaceCreated(640, 100000)), "invalid" },
            { "a copy into no array", value(() -> HostLoop.nativeCopyFrame(null)), "0" },
            { "a copy into too small an array", value(() -> HostLoop.nativeCopyFrame(new int[10])), "0" },
            { "a picture into no array", value(() -> HostLoop.nativePresentFrame(null, 640, 960, null, 0)), "0" },
            { "a picture into too small an array", value(() -> HostLoop.nativePresentFrame(new int[10], 640, 960, null, 0)), "0" },
            { "a picture of no size", value(() -> HostLoop.nativePresentFrame(pixels(), 0, 960, null, 0)), "0" },
            { "a picture of negative size", value(() -> HostLoop.nativePresentFrame(pixels(), 640, -960, null, 0)), "0" },
            { "a picture beyond any screen", value(() -> HostLoop.nativePresentFrame(pixels(), 1, 100000, null, 0)), "0" },
            { "a picture whose change has no room", value(() -> HostLoop.nativePresentFrame(pixels(), 640, 960, new int[3], 0)), "0" },
            { "a picture held that never was", value(() -> HostLoop.nativePresentFrame(pixels(), 640, 960, null, -7)), "positive" },
            { "the fit of no space", value(() -> HostLoop.nativeFitPicture(-1, Integer.MIN_VALUE, true)[2]), "0" },
            { "a view-port into no array", status(() -> HostLoop.nativeViewPort(null)), "invalid" },
            { "a view-port into three ints", status(() -> HostLoop.nativeViewPort(new int[3])), "invalid" },
            { "a second init", status(() -> HostLoop.nativeInit(assets, data.getPath(), 1)), "invalid" },
            { "an init without folders", status(() -> HostLoop.nativeInit(null, null, 1)), "invalid" },
            { "an init with unknown flags", status(() -> HostLoop.nativeInitWith(assets, data.getPath(), 1, null, null, 8)), "invalid" },
            { "an effect of no name", status(() -> HostLoop.nativePlayEffect(null, false)), "invalid" },
            { "an effect without its extension", status(() -> HostLoop.nativePlayEffect("se06", false)), "invalid" },
            { "an effect that is only an extension", status(() -> HostLoop.nativePlayEffect(".ogg", false)), "invalid" },
            { "saved progress of no folder", value(() -> HostLoop.nativeSavedProgress(assets, null)), "null" },
            { "a text of no key", value(() -> HostLoop.nativeLocalizedString(assets, null, 1)), "null" },
            { "a text in no language", value(() -> HostLoop.nativeLocalizedString(assets, "langCode", 2)), "null" },
            { "a text of no folder", value(() -> HostLoop.nativeLocalizedString(null, "langCode", 1)), "null" },
            { "saved progress while a game runs", value(() -> HostLoop.nativeSavedProgress(assets, data.getPath())), "null" },
            { "an unknown delegate", nothing(() -> ActivityBase.NativeCallSendTweetEnd(0x1234L, 0)), "returned" },
            { "the delegate -1", nothing(() -> ActivityBase.NativeCallSendTweetEnd(-1L, 1)), "returned" },
            { "the largest delegate", nothing(() -> ActivityBase.NativeCallSendTweetEnd(Long.MAX_VALUE, 0)), "returned" },
            { "the smallest delegate", nothing(() -> ActivityBase.NativeCallSendTweetEnd(Long.MIN_VALUE, -1)), "returned" },
            { "no delegate", nothing(() -> ActivityBase.NativeCallSendTweetEnd(0L, 0)), "returned" },
            { "an effect of no name from the activity", nothing(() -> ActivityBase.NativeCallPlayEffectAsync(null)), "returned" },
        };
        for (Object[] probe : probes) {
            @SuppressWarnings("unchecked")
            Callable<Object> call = (Callable<Object>) probe[1];
            Checks.expect((String) probe[0], outcome(call.call()), probe[2]);
        }
        // The queued delegates ran at this frame and found nothing to call.
        Checks.check("a frame after the bogus delegates", ran(HostLoop.nativeDrawFrame()));
        // An endless time is a stall: a few frames catch up and the rest is let go.
        long before = HostLoop.nativeFrameNumber();
        Checks.check("an endless time runs frames", ran(HostLoop.nativeAdvance(Double.POSITIVE_INFINITY)));
        long caughtUp = HostLoop.nativeFrameNumber() - before;
        Checks.check("an endless time catches up a few frames, not an endless number (" + caughtUp + ")",
            caughtUp >= 1 && caughtUp <= 4);
        ByteBuffer frame = HostLoop.nativeFrameBuffer();
        Checks.check("the frame is still there", frame != null && frame.capacity() == 640 * 960 * 4);
    }

    private static int[] pixels() {
        return new int[640 * 960];
    }

    private static boolean ran(int status) {
        return status == HostLoop.DONE || status == HostLoop.UNCHANGED;
    }
}
