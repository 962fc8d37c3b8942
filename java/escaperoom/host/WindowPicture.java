package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;

/**
 * The picture the window shows: the game's frame written by the library straight into the pixels
 * of one image, at the size the picture rule asks for (the picture itself, or wholeScale times the
 * art when the linear step follows), which the window then draws as it is or through the linear
 * step. The drawing thread writes it once per new frame or new size; the window's thread paints it.
 * Both hold the lock for their part, so a paint never shows a half-written frame.
 */
final class WindowPicture {
    private BufferedImage image;
    private Picture shown;

    /**
     * The drawing thread: writes the last frame for `picture`; false when there is no frame yet (or
     * the picture is empty).
     */
    synchronized boolean present(Picture picture) {
        if (picture.isEmpty())
            return false;
        int width = picture.imageWidth();
        int height = picture.imageHeight();
        BufferedImage target = image;
        // Opaque: the window draws it without blending.
        if (target == null || target.getWidth() != width || target.getHeight() != height)
            target = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        int[] pixels = ((DataBufferInt) target.getRaster().getDataBuffer()).getData();
        if (HostLoop.nativePresentFrame(pixels, width, height) == 0)
            return false;
        image = target;
        shown = picture;
        return true;
    }

    /** The picture the last frame was written for, or null before the first. */
    synchronized Picture shown() {
        return shown;
    }

    /**
     * The window's thread: draws the picture into `picture`'s place, through the linear step where
     * its image is not the picture's own size (the filter's second step, or a window resized since
     * the last frame was written).
     */
    synchronized void paint(Graphics2D graphics, Picture picture) {
        if (image == null || picture.isEmpty())
            return;
        if (image.getWidth() == picture.width && image.getHeight() == picture.height) {
            graphics.drawImage(image, picture.x, picture.y, null);
            return;
        }
        Object before = graphics.getRenderingHint(RenderingHints.KEY_INTERPOLATION);
        graphics.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
        graphics.drawImage(image, picture.x, picture.y, picture.width, picture.height, null);
        if (before != null)
            graphics.setRenderingHint(RenderingHints.KEY_INTERPOLATION, before);
    }
}
