package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.awt.Graphics2D;
import java.awt.GraphicsConfiguration;
import java.awt.Rectangle;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.awt.image.VolatileImage;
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
    private BufferedImage image;
    // The picture `image` holds, by the library's number (0 for none).
    private long holds;
    private final int[] changed = new int[4];
    private VolatileImage copy;
    // The image `copy` was last brought up to date from.
    private BufferedImage copyWritten;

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
        long held = holds;
        if (target == null || target.getWidth() != width || target.getHeight() != height) {
            target = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
            held = 0;
        }
        int[] pixels = ((DataBufferInt) target.getRaster().getDataBuffer()).getData();
        long written = HostLoop.nativePresentFrame(pixels, width, height, changed, held);
        if (written == 0)
            return null;
        image = target;
        holds = written;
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
            VolatileImage copy = screenCopy(g.getDeviceConfiguration(), part);
            boolean exact = image.getWidth() == picture.width && image.getHeight() == picture.height;
            if (part != null) {
                // The window pixels a changed pixel reaches through the linear step.
                int reach = exact ? 0 : 1;
                double scaleX = picture.width / (double) image.getWidth();
                double scaleY = picture.height / (double) image.getHeight();
                int left = (int) Math.floor(picture.x + (part.x - reach) * scaleX);
                int top = (int) Math.floor(picture.y + (part.y - reach) * scaleY);
                int right = (int) Math.ceil(picture.x + (part.x + part.width + reach) * scaleX);
                int bottom = (int) Math.ceil(picture.y + (part.y + part.height + reach) * scaleY);
                g.clipRect(left, top, right - left, bottom - top);
            }
            if (!exact)
                g.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BILINEAR);
            g.drawImage(copy, picture.x, picture.y, picture.width, picture.height, null);
            over.accept(g);
        } finally {
            g.dispose();
        }
    }

    // The image as the screen holds it (in the X server, where there is one), brought up to date
    // where `part` changed, or whole when it is new or was lost; the window's picture is drawn from
    // it, so a frame sends the screen only what changed.
    private VolatileImage screenCopy(GraphicsConfiguration configuration, Rectangle part) {
        if (copy == null || copy.getWidth() != image.getWidth() || copy.getHeight() != image.getHeight()
            || copy.validate(configuration) == VolatileImage.IMAGE_INCOMPATIBLE) {
            copy = configuration.createCompatibleVolatileImage(image.getWidth(), image.getHeight());
            copyWritten = null;
        }
        Rectangle update = part;
        if (copyWritten != image || copy.contentsLost() || update == null)
            update = new Rectangle(0, 0, image.getWidth(), image.getHeight());
        Graphics2D g = copy.createGraphics();
        try {
            g.drawImage(image, update.x, update.y, update.x + update.width, update.y + update.height, update.x, update.y,
                update.x + update.width, update.y + update.height, null);
        } finally {
            g.dispose();
        }
        copyWritten = image;
        return copy;
    }
}
