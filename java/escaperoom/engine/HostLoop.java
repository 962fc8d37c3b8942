package escaperoom.engine;

import java.nio.ByteBuffer;

/**
 * The engine's entry points for a Java host, as native methods of the game's library.
 *
 * Threads: the drawing thread is whichever thread holds the surface. {@link #nativeSurfaceCreated}
 * binds its caller, {@link #nativeSurfaceDestroyed} lets it go, and the next
 * {@link #nativeSurfaceCreated} binds the thread that calls it (a phone's render thread dies with
 * its view); the game, its textures and the last frame live on. While a thread holds the surface, a
 * call from any other thread is refused ({@link #WRONG_THREAD}) and changes nothing. The host
 * activity's interface-thread natives (NativeCallRotateAd, NativeCallPlayEffectAsync,
 * NativeCallSendTweetEnd) are queued instead and run at the drawing thread's next frame.
 *
 * Order: {@link #nativeInit} (or {@link #nativeInitWith}), then {@link #nativeSurfaceCreated}
 * (which starts the game), then frames, input and lifecycle. After the game ended (quit, or it
 * ended itself) the next init in the same process starts a fresh game from the save.
 *
 * Frames: {@link #nativeAdvance} is the frame loop: fed the time that passed, it runs the whole
 * fixed frames owed and draws once. The finished frame is the design size times the content scale
 * the game chose at start (640 x 960 on a surface of at least that size, else 320 x 480), rows top
 * to bottom. {@link #nativeCopyFrame} writes it as 0xAARRGGBB ints (the layout of a TYPE_INT_RGB or
 * TYPE_INT_ARGB image) straight into the image's pixels, and {@link #nativePresentFrame} at another
 * size through the nearest step of the picture rule ({@link #nativeFitPicture});
 * {@link #nativeFrameBuffer} shows the framebuffer itself as R, G, B, A bytes (the byte order of an
 * Android ARGB_8888 bitmap), read-only and valid only until the next frame.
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

    /** The flag of {@link #nativeInitWith} that keeps every host call and sound for {@link #nativeStateReport}. */
    public static final int RECORD_FOR_REPORT = 1;

    private HostLoop() {}

    /**
     * Makes a fresh game over the folder of the resources and the writable folder (both required);
     * seed &lt; 0 seeds from the clock. INVALID while a game runs.
     */
    public static native int nativeInit(String resourceRoot, String writablePath, long seed);
    /**
     * {@link #nativeInit} with the promotion server's base address (null keeps the game's own), a
     * certificate authority's PEM file to trust for the downloads (null keeps the system's) and flags.
     */
    public static native int nativeInitWith(String resourceRoot, String writablePath, long seed, String promoServer,
        String caFile, int flags);
    /** The surface exists and the caller draws on it: the first call starts the game, a later one binds the caller. */
    public static native int nativeSurfaceCreated(int width, int height);
    /** The surface has a new size: the view-port is fitted again. */
    public static native int nativeSurfaceChanged(int width, int height);
    /** The surface is gone: the drawing thread is let go (IDLE when none held it). */
    public static native int nativeSurfaceDestroyed();
    /**
     * The frame loop: `elapsedSeconds` passed since the last call. Runs the fixed frames owed (a few
     * at most after a stall) and draws once: DONE when a new picture exists, UNCHANGED when frames
     * ran and the picture is the last one, IDLE when no frame was owed or in the background.
     */
    public static native int nativeAdvance(double elapsedSeconds);
    /** How long until {@link #nativeAdvance} owes a frame; negative without a game or off the drawing thread. */
    public static native double nativeSecondsUntilNextFrame();
    /**
     * Exactly one frame of the game's fixed interval, for scripts and tests: DONE when a new frame
     * was drawn, UNCHANGED when it looks as the last one (which stands for it), IDLE in the background.
     */
    public static native int nativeDrawFrame();
    /** Fingers in surface pixels (origin top left); the arrays are parallel, one entry per finger. */
    public static native int nativeTouches(int phase, int[] ids, float[] xs, float[] ys);
    /** Fingers in view points of the 320 x 480 design screen (origin top left), as scripts name them. */
    public static native int nativeTouchesInView(int phase, int[] ids, float[] xs, float[] ys);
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
    /**
     * Writes the frame as 0xAARRGGBB at `width` x `height`, each pixel the frame's pixel under its
     * centre, and only where `pixels` held something else; `changed` (4 ints, or null) gets the
     * rectangle of what changed, { x, y, width, height }, width 0 when nothing did. `holds` is the
     * picture `pixels` holds already, as an earlier call returned it (0 for none): when it is the
     * frame drawn before this one, only the part the engine says changed is looked at. The number
     * of the picture `pixels` now holds (never the same for two pictures in the process), or 0 when
     * nothing was written (no frame, a size out of range, too small an array, not the drawing thread).
     */
    public static native long nativePresentFrame(int[] pixels, int width, int height, int[] changed, long holds);
    /**
     * Where the 320 x 480 art goes in a space of `width` x `height` pixels, by the picture rule of
     * every host: { x, y, width, height, wholeScale, smooth (1 or 0) }, origin top left. The largest
     * whole scale of the art when it fills most of the height, else the height filled through the
     * sharp-pixel filter (nearest up to wholeScale times the art, then linear down, when smooth);
     * `wholePixels` takes whole scales only. Any thread, with or without a game.
     */
    public static native int[] nativeFitPicture(int width, int height, boolean wholePixels);
    /** Where the game is drawn in the surface: left, bottom, right, top in pixels, origin bottom left. */
    public static native int nativeViewPort(int[] corners);
    /**
     * The sound requests since the last call, oldest first, each "kind TAB id TAB loop TAB path" with
     * kind one of preload, effect, stopEffects, music, stopMusic, pauseMusic, resumeMusic.
     */
    public static native String[] nativeTakeSoundRequests();
    /**
     * What the game holds now, as the JSON a script's `state FILE` writes (the same fields under
     * every host); host calls and sounds are listed after {@link #RECORD_FOR_REPORT}. Null off the
     * drawing thread or before the start.
     */
    public static native String nativeStateReport();
    /**
     * Why the last init failed ({@link #FAILED}): another copy of the game runs with the data
     * folder, a file of the assets is missing or damaged, or the saved progress cannot be read;
     * the file or folder is named. Empty after an init that did not fail.
     */
    public static native String nativeStartFailure();
    /**
     * Plays an effect file the game named ("se06.ogg") on the engine's effect player, now: how a
     * host answers the game's PlayEffectAsync without asking the game again. The request comes back
     * through {@link #nativeTakeSoundRequests} and in the state report, as every other sound.
     * The drawing thread only.
     */
    public static native int nativePlayEffect(String file, boolean loop);
    /** The game's language now (0 Japanese, 1 English), for the texts the host shows itself; -1 without a game. */
    public static native int nativeGameLanguage();
    /**
     * The text of `key` in language `language` (0 Japanese, 1 English) from the strings files in
     * `resourceRoot`, read by the game's one reader of them; null when there is none. Needs no game.
     */
    public static native String nativeLocalizedString(String resourceRoot, String key, int language);
    /**
     * The progress and settings saved in `dataFolder` as a JSON object, as the game (with its
     * resources in `resourceRoot`) would load them,
     * without changing the store, or (not starting with "{") the sentence saying why the store cannot
     * be read; null without a folder, or once a game was started in this process.
     */
    public static native String nativeSavedProgress(String resourceRoot, String dataFolder);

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
