package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;

/**
 * The game as the host drives it, on the drawing thread: the engine's entry points with their
 * statuses checked, the sound queue played after every frame, and the finished frame kept as an
 * image for the window, screenshots and tests.
 */
public final class Game {
    private final Sound sound;
    private final int surfaceWidth;
    private final int surfaceHeight;
    // Two images in turn, so a window can paint the one finished last while the next is copied.
    private final BufferedImage[] images = new BufferedImage[2];
    private volatile BufferedImage frame;
    private volatile long frameNumber;
    private long copies;
    private boolean ended;

    public Game(Sound sound, int surfaceWidth, int surfaceHeight) {
        this.sound = sound;
        this.surfaceWidth = surfaceWidth;
        this.surfaceHeight = surfaceHeight;
    }

    /** Loads the library by its name from java.library.path. */
    public static void loadLibrary() {
        try {
            System.loadLibrary("escape_game");
        } catch (UnsatisfiedLinkError problem) {
            throw new IllegalStateException("cannot load the game's library (libescape_game.so; give its folder with "
                + "-Djava.library.path): " + problem.getMessage(), problem);
        }
    }

    /** Hands the engine its folders and starts the game on the surface; seed < 0 seeds from the clock. */
    public void start(String resourceRoot, String writablePath, long seed) {
        check("init", HostLoop.nativeInit(resourceRoot, writablePath, seed));
        check("surface", HostLoop.nativeSurfaceCreated(surfaceWidth, surfaceHeight));
    }

    /** One frame; true when a new frame was drawn (false when unchanged, in the background or after the end). */
    public boolean step() {
        int status = HostLoop.nativeDrawFrame();
        for (String request : HostLoop.nativeTakeSoundRequests())
            sound.perform(request);
        if (status == HostLoop.ENDED) {
            ended = true;
            return false;
        }
        if (status == HostLoop.IDLE || status == HostLoop.UNCHANGED)
            return false;
        check("frame", status);
        copyFrame();
        return true;
    }

    public void touch(int phase, int id, float viewX, float viewY) {
        float[] pixel = viewToSurface(viewX, viewY);
        touchAtPixel(phase, id, pixel[0], pixel[1]);
    }

    /** A touch already in surface pixels (the window's mouse). */
    public void touchAtPixel(int phase, int id, float x, float y) {
        check("touch", HostLoop.nativeTouches(phase, new int[] { id }, new float[] { x }, new float[] { y }));
    }

    public void back() {
        check("back key", HostLoop.nativeBackKey());
    }

    public void menu() {
        check("menu key", HostLoop.nativeMenuKey());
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
        int paused = HostLoop.nativePause();
        if (paused == HostLoop.ENDED) {
            ended = true;
            return;
        }
        checkOrIdle("pause", paused);
        check("quit", HostLoop.nativeQuit());
        ended = true;
    }

    public boolean hasEnded() {
        return ended;
    }

    /** The frame finished last, or null before the first; any thread may read it. */
    public BufferedImage frame() {
        return frame;
    }

    public long frameNumber() {
        return frameNumber;
    }

    public int surfaceWidth() {
        return surfaceWidth;
    }

    public int surfaceHeight() {
        return surfaceHeight;
    }

    /** View points (320 x 480 design points, origin top left) to surface pixels, through the view-port. */
    public float[] viewToSurface(float viewX, float viewY) {
        int[] corners = new int[4];
        check("view-port", HostLoop.nativeViewPort(corners));
        float scale = (corners[2] - corners[0]) / 320f;
        float top = surfaceHeight - corners[3];
        return new float[] { corners[0] + viewX * scale, top + viewY * scale };
    }

    private void copyFrame() {
        int width = HostLoop.nativeFrameWidth();
        int height = HostLoop.nativeFrameHeight();
        int slot = (int) (copies++ & 1);
        BufferedImage next = images[slot];
        if (next == null || next.getWidth() != width || next.getHeight() != height)
            next = images[slot] = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        int[] pixels = ((DataBufferInt) next.getRaster().getDataBuffer()).getData();
        long number = HostLoop.nativeCopyFrame(pixels);
        if (number == 0)
            throw new IllegalStateException("the finished frame could not be copied");
        frame = next;
        frameNumber = number;
    }

    private static void check(String what, int status) {
        if (status != HostLoop.DONE)
            throw new IllegalStateException(what + ": " + HostLoop.statusName(status));
    }

    private static void checkOrIdle(String what, int status) {
        if (status != HostLoop.IDLE)
            check(what, status);
    }
}
