import escaperoom.engine.HostLoop;
import escaperoom.host.HostServices;
import escaperoom.host.Sound;
import java.nio.ByteBuffer;
import jp.co.kestrowe.commonlib.ActivityBase;

/**
 * The engine's native entry points as Java sees them: their statuses, the refusal of every thread
 * but the drawing thread, and the two ways a frame reaches Java showing the same pixels.
 *   NativeEntryPoints ASSET_DIR DATA_DIR
 */
public final class NativeEntryPoints {
    private NativeEntryPoints() {}

    public static void main(String[] arguments) throws Exception {
        String assets = arguments[0];
        String data = arguments[1];
        new java.io.File(data).mkdirs();
        HostServices.install(new HostServices(assets, 1, new java.io.File(data, "caches"), false, new Sound(null)));
        System.loadLibrary("escape_game");

        Checks.expect("a frame before the start", HostLoop.nativeDrawFrame(), HostLoop.NOT_STARTED);
        Checks.expect("init", HostLoop.nativeInit(assets, data, 7), HostLoop.DONE);
        Checks.expect("a second init", HostLoop.nativeInit(assets, data, 7), HostLoop.INVALID);
        Checks.expect("a surface too small", HostLoop.nativeSurfaceCreated(0, 0), HostLoop.INVALID);
        Checks.expect("the first surface", HostLoop.nativeSurfaceCreated(640, 960), HostLoop.DONE);

        Checks.expect("the first frame", HostLoop.nativeDrawFrame(), HostLoop.DONE);
        for (long number = 2; number <= 3; ++number) {
            ran("frame " + number, HostLoop.nativeDrawFrame());
            Checks.expect("frame number", HostLoop.nativeFrameNumber(), number);
        }
        int width = HostLoop.nativeFrameWidth();
        int height = HostLoop.nativeFrameHeight();
        Checks.expect("frame width", width, 640);
        Checks.expect("frame height", height, 960);
        int[] copied = new int[width * height];
        Checks.expect("the copy's frame number", HostLoop.nativeCopyFrame(copied), 3L);
        Checks.expect("a copy into too small an array", HostLoop.nativeCopyFrame(new int[10]), 0L);
        ByteBuffer bytes = HostLoop.nativeFrameBuffer();
        Checks.check("the frame buffer is direct", bytes != null && bytes.isDirect() && bytes.capacity() == width * height * 4);
        int differences = 0;
        boolean anyColour = false;
        for (int index = 0; bytes != null && index < copied.length; ++index) {
            int r = bytes.get(index * 4) & 0xFF, g = bytes.get(index * 4 + 1) & 0xFF;
            int b = bytes.get(index * 4 + 2) & 0xFF, a = bytes.get(index * 4 + 3) & 0xFF;
            if (copied[index] != (a << 24 | r << 16 | g << 8 | b))
                ++differences;
            anyColour |= (copied[index] & 0xFFFFFF) != 0;
        }
        Checks.expect("pixels that differ between the copy and the buffer", differences, 0);
        Checks.check("the splash frame is not all black", anyColour);

        int[] corners = new int[4];
        Checks.expect("view-port", HostLoop.nativeViewPort(corners), HostLoop.DONE);
        Checks.check("the view-port fills the surface", corners[0] == 0 && corners[1] == 0 && corners[2] == 640 && corners[3] == 960);
        Checks.expect("a wider surface", HostLoop.nativeSurfaceChanged(800, 960), HostLoop.DONE);
        Checks.expect("its view-port", HostLoop.nativeViewPort(corners), HostLoop.DONE);
        Checks.check("the view-port is centred on the wider surface",
            corners[0] == 80 && corners[1] == 0 && corners[2] == 720 && corners[3] == 960);
        Checks.expect("a surface too large", HostLoop.nativeSurfaceChanged(100000, 960), HostLoop.INVALID);
        Checks.expect("the surface as before", HostLoop.nativeSurfaceChanged(640, 960), HostLoop.DONE);
        Checks.expect("the back key", HostLoop.nativeBackKey(), HostLoop.DONE);
        Checks.expect("the menu key", HostLoop.nativeMenuKey(), HostLoop.DONE);
        Checks.expect("touch arrays of different lengths",
            HostLoop.nativeTouches(HostLoop.TOUCH_BEGAN, new int[] { 1, 2 }, new float[] { 1 }, new float[] { 1 }), HostLoop.INVALID);
        Checks.expect("an unknown touch phase",
            HostLoop.nativeTouches(7, new int[] { 1 }, new float[] { 1 }, new float[] { 1 }), HostLoop.INVALID);
        Checks.expect("two fingers",
            HostLoop.nativeTouches(HostLoop.TOUCH_BEGAN, new int[] { 1, 2 }, new float[] { 10, 20 }, new float[] { 10, 20 }), HostLoop.DONE);
        Checks.expect("both up",
            HostLoop.nativeTouches(HostLoop.TOUCH_ENDED, new int[] { 1, 2 }, new float[] { 10, 20 }, new float[] { 10, 20 }), HostLoop.DONE);

        // Another thread is refused and changes nothing.
        Checks.expect("a frame from another thread", Checks.onOtherThread(HostLoop::nativeDrawFrame), HostLoop.WRONG_THREAD);
        Checks.expect("a pause from another thread", Checks.onOtherThread(HostLoop::nativePause), HostLoop.WRONG_THREAD);
        Checks.expect("a copy from another thread", Checks.onOtherThread(() -> HostLoop.nativeCopyFrame(copied)), 0L);
        Checks.check("no buffer for another thread", Checks.onOtherThread(HostLoop::nativeFrameBuffer) == null);
        Checks.onOtherThread(() -> {
            ActivityBase.NativeCallExit();
            return null;
        });
        ran("the frame after refused calls", HostLoop.nativeDrawFrame());
        Checks.expect("its number", HostLoop.nativeFrameNumber(), 4L);

        Checks.expect("pause", HostLoop.nativePause(), HostLoop.DONE);
        Checks.expect("a frame in the background", HostLoop.nativeDrawFrame(), HostLoop.IDLE);
        Checks.expect("resume", HostLoop.nativeResume(), HostLoop.DONE);
        ran("a frame after resuming", HostLoop.nativeDrawFrame());

        // The game's own exit, on the drawing thread, ends it.
        ActivityBase.NativeCallExit();
        Checks.expect("a frame after the exit", HostLoop.nativeDrawFrame(), HostLoop.ENDED);
        Checks.expect("quit after the exit", HostLoop.nativeQuit(), HostLoop.ENDED);

        Checks.finish("every entry point answered as expected");
    }

    // A frame ran: drawn anew, or unchanged.
    private static void ran(String what, int status) {
        Checks.check(what + " ran (status " + status + ")", status == HostLoop.DONE || status == HostLoop.UNCHANGED);
    }
}
