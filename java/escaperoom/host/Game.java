package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;

/**
 * The game as the host drives it, on the drawing thread: the engine's entry points with their
 * statuses checked, the sound queue played after every frame, and the finished frame as an image
 * for screenshots and tests, copied when it is asked for.
 */
public final class Game {
    /** The game refused to start (its data folder held by another copy, a damaged asset, an unreadable store), and why. */
    public static final class StartFailure extends RuntimeException {
        private static final long serialVersionUID = 1L;

        StartFailure(String reason) {
            super(reason);
        }
    }

    /** How a game is started. */
    public static final class Start {
        public String resourceRoot;
        public String writablePath;
        /** Below 0: from the clock. */
        public long seed = -1;
        /** Null keeps the game's own. */
        public String promoServer;
        /** A certificate authority's PEM file to trust for the downloads; null keeps the system's. */
        public String caFile;
        /** Keep every host call and sound for {@link #stateReport}. */
        public boolean recordForReport;
    }

    private final Sound sound;
    private final int surfaceWidth;
    private final int surfaceHeight;
    // The last frame copied for `frame`, and its number.
    private volatile BufferedImage frame;
    private volatile long frameNumber;
    private volatile boolean ended;

    public Game(Sound sound, int surfaceWidth, int surfaceHeight) {
        this.sound = sound;
        this.surfaceWidth = surfaceWidth;
        this.surfaceHeight = surfaceHeight;
    }

    private static volatile boolean libraryLoaded;

    /** Loads the library by its name from java.library.path. */
    public static void loadLibrary() {
        try {
            System.loadLibrary("escape_game");
            libraryLoaded = true;
        } catch (UnsatisfiedLinkError problem) {
            throw new IllegalStateException("cannot load the game's library (libescape_game.so; give its folder with "
                + "-Djava.library.path): " + problem.getMessage(), problem);
        }
    }

    /** True once {@link #loadLibrary} loaded the game's library, so the host's answers may call into it. */
    public static boolean libraryLoaded() {
        return libraryLoaded;
    }

    /** Hands the engine its folders and starts the game on the surface, which the calling thread then draws on. */
    public void start(Start start) {
        init(start);
        attach();
    }

    /**
     * Makes the game with its folders, on any thread; a {@link StartFailure} with the library's
     * reason when it must not start.
     */
    public void init(Start start) {
        ended = false;
        int status = HostLoop.nativeInitWith(start.resourceRoot, start.writablePath, start.seed, start.promoServer,
            start.caFile, start.recordForReport ? HostLoop.RECORD_FOR_REPORT : 0);
        if (status == HostLoop.FAILED)
            throw new StartFailure(HostLoop.nativeStartFailure());
        check("init", status);
    }

    /** Starts the game made by {@link #init} on the surface, which the calling thread then draws on. */
    public void attach() {
        int surface = HostLoop.nativeSurfaceCreated(surfaceWidth, surfaceHeight);
        if (surface != HostLoop.DONE)
            throw new IllegalStateException("surface: " + HostLoop.statusName(surface));
    }

    /** Exactly one fixed frame, for scripts; true when a new frame was drawn (false when unchanged, in the background or after the end). */
    public boolean step() {
        return finish("frame", HostLoop.nativeDrawFrame());
    }

    /** The frame loop: `elapsedSeconds` passed since the last call; true when a new picture exists. */
    public boolean advance(double elapsedSeconds) {
        return finish("advance", HostLoop.nativeAdvance(elapsedSeconds));
    }

    /** How long until {@link #advance} owes a frame. */
    public double secondsUntilNextFrame() {
        return Math.max(0, HostLoop.nativeSecondsUntilNextFrame());
    }

    /** A finger in view points of the 320 x 480 screen (origin top left). */
    public void touch(int phase, int id, float viewX, float viewY) {
        check("touch", HostLoop.nativeTouchesInView(phase, new int[] { id }, new float[] { viewX }, new float[] { viewY }));
    }

    public void back() {
        check("back key", HostLoop.nativeBackKey());
    }

    /** To the background; a second call does nothing. */
    public void pause() {
        checkOrIdle("pause", HostLoop.nativePause());
    }

    public void resume() {
        checkOrIdle("resume", HostLoop.nativeResume());
    }

    /** Leaves the game as closing the window does: the background path, which saves, then the end. */
    public void leave() {
        if (ended)
            return;
        checkOrIdle("pause", HostLoop.nativePause());
        if (!ended)
            check("quit", HostLoop.nativeQuit());
        ended = true;
    }

    /** What the game holds now, as a script's `state` writes it. */
    public String stateReport() {
        String report = HostLoop.nativeStateReport();
        if (report == null)
            throw new IllegalStateException("the game gave no state report");
        return report;
    }

    public boolean hasEnded() {
        return ended;
    }

    /**
     * The frame finished last, or null before the first: copied on the drawing thread when a newer
     * one exists; any other thread gets the one copied last.
     */
    public BufferedImage frame() {
        int width = HostLoop.nativeFrameWidth();
        int height = HostLoop.nativeFrameHeight();
        long number = HostLoop.nativeFrameNumber();
        if (width > 0 && height > 0 && number != frameNumber) {
            // Its own image each time: one handed out stays as it was.
            BufferedImage copy = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
            long copied = HostLoop.nativeCopyFrame(((DataBufferInt) copy.getRaster().getDataBuffer()).getData());
            if (copied != 0) {
                frame = copy;
                frameNumber = copied;
            }
        }
        return frame;
    }

    /** How many frames ran so far, drawn or unchanged; the drawing thread only. */
    public long framesRun() {
        return HostLoop.nativeFrameNumber();
    }

    public int surfaceWidth() {
        return surfaceWidth;
    }

    public int surfaceHeight() {
        return surfaceHeight;
    }

    // After a frame: its sounds played, its picture kept when it is a new one.
    private boolean finish(String what, int status) {
        for (String request : HostLoop.nativeTakeSoundRequests())
            sound.perform(request);
        if (status == HostLoop.ENDED) {
            ended = true;
            return false;
        }
        if (status == HostLoop.IDLE || status == HostLoop.UNCHANGED)
            return false;
        check(what, status);
        return true;
    }

    // A game that ended (the player quit, or the game ended itself) takes no more input: that is
    // the end of the run, not a failure of the host.
    private void check(String what, int status) {
        if (status == HostLoop.ENDED)
            ended = true;
        else if (status != HostLoop.DONE)
            throw new IllegalStateException(what + ": " + HostLoop.statusName(status));
    }

    private void checkOrIdle(String what, int status) {
        if (status != HostLoop.IDLE)
            check(what, status);
    }
}
