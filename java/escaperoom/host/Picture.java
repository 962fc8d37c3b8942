package escaperoom.host;

import escaperoom.engine.HostLoop;

/**
 * Where the game's 320 x 480 art goes in a space of the window, by the engine's picture rule, which
 * every host shares: the largest whole scale of the art when it fills most of the height, else the
 * height filled through the sharp-pixel filter (nearest up to a whole scale of the art, then linear
 * down); whole pixels only on request. The window keeps no rule of its own.
 */
public final class Picture {
    public static final int ART_WIDTH = 320;
    public static final int ART_HEIGHT = 480;
    // View points are kept to this fraction of a point, which a recorded script writes exactly.
    private static final double VIEW_POINT_STEP = 64;

    /** The picture's place in the space, in its pixels, origin top left. */
    public final int x;
    public final int y;
    public final int width;
    public final int height;
    /** The whole scale of the art the nearest step makes. */
    public final int wholeScale;
    /** True when a linear step from wholeScale times the art down to width x height follows. */
    public final boolean smooth;

    Picture(int x, int y, int width, int height, int wholeScale, boolean smooth) {
        this.x = x;
        this.y = y;
        this.width = width;
        this.height = height;
        this.wholeScale = wholeScale;
        this.smooth = smooth;
    }

    /** The picture in a space of `width` x `height` pixels; empty for an empty space. Needs the game's library. */
    public static Picture fit(int width, int height, boolean wholePixels) {
        int[] fit = HostLoop.nativeFitPicture(width, height, wholePixels);
        return new Picture(fit[0], fit[1], fit[2], fit[3], fit[4], fit[5] != 0);
    }

    public boolean isEmpty() {
        return width <= 0 || height <= 0;
    }

    /** The width of the image the frame is written at: the picture's, or wholeScale times the art's before the linear step. */
    public int imageWidth() {
        return smooth ? ART_WIDTH * wholeScale : width;
    }

    public int imageHeight() {
        return smooth ? ART_HEIGHT * wholeScale : height;
    }

    /**
     * A point of the space as a view point of the 320 x 480 screen (origin top left), kept to a 64th
     * of a point; the origin for an empty picture.
     */
    public double[] viewPoint(double spaceX, double spaceY) {
        if (isEmpty())
            return new double[2];
        return new double[] { step((spaceX - x) * ART_WIDTH / width), step((spaceY - y) * ART_HEIGHT / height) };
    }

    private static double step(double point) {
        return Math.round(point * VIEW_POINT_STEP) / VIEW_POINT_STEP;
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof Picture))
            return false;
        Picture that = (Picture) other;
        return x == that.x && y == that.y && width == that.width && height == that.height
            && wholeScale == that.wholeScale && smooth == that.smooth;
    }

    @Override
    public int hashCode() {
        return ((((x * 31 + y) * 31 + width) * 31 + height) * 31 + wholeScale) * 2 + (smooth ? 1 : 0);
    }

    @Override
    public String toString() {
        return width + "x" + height + "+" + x + "+" + y + (smooth ? " sharp filter from " + wholeScale + "x" : " at " + wholeScale + "x");
    }
}
