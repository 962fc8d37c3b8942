package escaperoom.host;

import java.awt.Rectangle;

/**
 * Where the game's picture goes in a window: the 320 x 480 art at the largest whole scale that fits
 * (320 x 480, 640 x 960, 960 x 1440, ...), centred, so every art pixel covers the same square of
 * screen pixels; a window too small even for 1x gets the largest fraction that fits instead. The
 * desktop program uses the same rule; this class is the only place the Java host keeps it.
 */
public final class PictureFit {
    public static final int ART_WIDTH = 320;
    public static final int ART_HEIGHT = 480;

    private PictureFit() {}

    /** The picture's rectangle in a drawable area of `width` x `height` pixels; empty for an empty area. */
    public static Rectangle letterbox(int width, int height) {
        if (width <= 0 || height <= 0)
            return new Rectangle();
        Rectangle picture = fit(width, height);
        picture.x = (width - picture.width) / 2;
        picture.y = (height - picture.height) / 2;
        return picture;
    }

    /** The picture's size in an area of `width` x `height` pixels, at its origin. */
    public static Rectangle fit(int width, int height) {
        int scale = Math.min(width / ART_WIDTH, height / ART_HEIGHT);
        if (scale >= 1)
            return new Rectangle(0, 0, ART_WIDTH * scale, ART_HEIGHT * scale);
        double fraction = Math.min((double) width / ART_WIDTH, (double) height / ART_HEIGHT);
        return new Rectangle(0, 0, Math.max(1, (int) Math.round(ART_WIDTH * fraction)),
            Math.max(1, (int) Math.round(ART_HEIGHT * fraction)));
    }
}
