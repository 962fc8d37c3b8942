package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.awt.Graphics2D;
import java.awt.Rectangle;
import java.awt.RenderingHints;
import java.awt.geom.AffineTransform;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.util.function.Consumer;

/**
 * The picture the window shows: the game's frame written by the library straight into the pixels
 * of one image, at the size the picture rule asks for (the picture itself, or wholeScale times the
 * art when the linear step follows), and only where it changed; the window then puts on the
 * screen only that part, as it is or through the linear step. The drawing thread writes it once
 * per new frame or new size; either thread may paint it. Both hold the lock for their part, so a
 * paint never shows a half-written frame.
 */
public final class WindowPicture {
    // The source pixels round a changed part that the linear step reads for it.
    private static final int LINEAR_REACH = 2;

    private BufferedImage image;
    private final int[] changed = new int[4];

    /**
     * The drawing thread: writes the last frame for `picture`; the part of the image that changed
     * (all of it for a new size), or null when nothing did or there is no frame yet.
     */
    public synchronized Rectangle present(Picture picture) {
        if (picture.isEmpty())
            return null;
        int width = picture.imageWidth();
        int height = picture.imageHeight();
        BufferedImage target = image;
        // Opaque, so the window draws it without blending; a new one holds no pixel of a frame.
        if (target == null || target.getWidth() != width || target.getHeight() != height)
            target = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        int[] pixels = ((DataBufferInt) target.getRaster().getDataBuffer()).getData();
        if (HostLoop.nativePresentFrame(pixels, width, height, changed) == 0)
            return null;
        image = target;
        return changed[2] > 0 && changed[3] > 0 ? new Rectangle(changed[0], changed[1], changed[2], changed[3]) : null;
    }

    /**
     * Draws the picture into `picture`'s place, through the linear step where its image is not the
     * picture's own size (the filter's second step, or a window resized since the last frame was
     * written): all of it, or only where the image's part `part` shows (null for all). `over` then
     * paints what goes over the picture, clipped alike.
     */
    public synchronized void paint(Graphics2D graphics, Picture picture, Rectangle part, Consumer<Graphics2D> over) {
        if (image == null || picture.isEmpty())
            return;
        Graphics2D g = (Graphics2D) graphics.create();
        try {
            double scaleX = picture.width / (double) image.getWidth();
            double scaleY = picture.height / (double) image.getHeight();
            boolean exact = image.getWidth() == picture.width && image.getHeight() == picture.height;
            if (!exact)
                g.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
            if (part == null) {
                g.drawImage(image, picture.x, picture.y, picture.width, picture.height, null);
            } else if (exact) {
                g.clipRect(picture.x + part.x, picture.y + part.y, part.width, part.height);
                g.drawImage(image, picture.x + part.x, picture.y + part.y, picture.x + part.x + part.width,
                    picture.y + part.y + part.height, part.x, part.y, part.x + part.width, part.y + part.height, null);
            } else {
                // The window pixels a changed pixel reaches through the linear step, drawn from
                // the part with the source pixels round it, which the step reads there.
                int left = (int) Math.floor(picture.x + (part.x - 1) * scaleX);
                int top = (int) Math.floor(picture.y + (part.y - 1) * scaleY);
                int right = (int) Math.ceil(picture.x + (part.x + part.width + 1) * scaleX);
                int bottom = (int) Math.ceil(picture.y + (part.y + part.height + 1) * scaleY);
                g.clipRect(left, top, right - left, bottom - top);
                int x = Math.max(0, part.x - LINEAR_REACH);
                int y = Math.max(0, part.y - LINEAR_REACH);
                int width = Math.min(image.getWidth(), part.x + part.width + LINEAR_REACH) - x;
                int height = Math.min(image.getHeight(), part.y + part.height + LINEAR_REACH) - y;
                g.drawImage(image.getSubimage(x, y, width, height),
                    new AffineTransform(scaleX, 0, 0, scaleY, picture.x + x * scaleX, picture.y + y * scaleY), null);
            }
            over.accept(g);
        } finally {
            g.dispose();
        }
    }
}
