package escaperoom.engine;

import java.nio.ByteBuffer;

/**
 * The engine's entry points for a Java host, as native methods of the game's library.
 *
 * Threads: the first thread that calls in becomes the drawing thread; a call from any other thread
 * is refused ({@link #WRONG_THREAD}) and changes nothing. Order: {@link #nativeInit} once, then
 * {@link #nativeSurfaceCreated} (which starts the game), then frames, input and lifecycle.
 *
 * Frames: the finished frame is the design size times the content scale the game chose at start
 * (640 x 960 on a surface of at least that size, else 320 x 480), rows top to bottom.
 * {@link #nativeCopyFrame} writes it as 0xAARRGGBB ints (the layout of a TYPE_INT_ARGB image);
 * {@link #nativeFrameBuffer} shows the framebuffer itself as R, G, B, A bytes (the byte order of
 * an Android ARGB_8888 bitmap), read-only and valid only until the next frame.
 */
public final class HostLoop {
    // Statuses, the values of the engine's HostStatus.
    public static final int DONE = 0;
    public static final int IDLE = 1;
    public static final int NOT_STARTED = 2;
    public static final int ENDED = 3;
    public static final int WRONG_THREAD = 4;
    public static final int INVALID = 5;
    public static final int FAILED = 6;
    public static final int UNCHANGED = 7;

    // Touch phases.
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private HostLoop() {}

    /** Makes the game's application object; seed &lt; 0 seeds from the clock. Once per process. */
    public static native int nativeInit(String resourceRoot, String writablePath, long seed);
    /** The surface exists: the first call starts the game (resources, scale, view-port). */
    public static native int nativeSurfaceCreated(int width, int height);
    public static native int nativeSurfaceChanged(int width, int height);
    /**
     * One frame of the game's fixed interval; DONE when a new frame was drawn, UNCHANGED when it
     * looks as the last one (which stands for it), IDLE in the background.
     */
    public static native int nativeDrawFrame();
    /** Fingers in surface pixels (origin top left); the arrays are parallel, one entry per finger. */
    public static native int nativeTouches(int phase, int[] ids, float[] xs, float[] ys);
    public static native int nativeBackKey();
    public static native int nativeMenuKey();
    /** To the background (the game saves) and back. */
    public static native int nativePause();
    public static native int nativeResume();
    public static native int nativeQuit();

    /** How many frames ran, drawn or unchanged: 1 for the first, 0 before. */
    public static native long nativeFrameNumber();
    public static native int nativeFrameWidth();
    public static native int nativeFrameHeight();
    /** The framebuffer as R, G, B, A bytes; null before the first frame. */
    public static native ByteBuffer nativeFrameBuffer();
    /** Copies the frame as 0xAARRGGBB; its frame number, or 0 when nothing was copied. */
    public static native long nativeCopyFrame(int[] pixels);
    /** Where the game is drawn in the surface: left, bottom, right, top in pixels, origin bottom left. */
    public static native int nativeViewPort(int[] corners);
    /**
     * The sound requests since the last call, oldest first, each "kind TAB id TAB loop TAB path" with
     * kind one of preload, effect, stopEffects, music, stopMusic, pauseMusic, resumeMusic.
     */
    public static native String[] nativeTakeSoundRequests();

    /** The status as a word, for messages. */
    public static String statusName(int status) {
        switch (status) {
        case DONE: return "done";
        case IDLE: return "idle";
        case NOT_STARTED: return "not started";
        case ENDED: return "ended";
        case WRONG_THREAD: return "wrong thread";
        case INVALID: return "invalid";
        case FAILED: return "failed";
        case UNCHANGED: return "unchanged";
        default: return "status " + status;
        }
    }
}
