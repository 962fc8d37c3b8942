import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/**
 * Compares PNG pictures pixel for pixel: FrameCompare DIR_A DIR_B NAME... Exits 1 and says where
 * the first difference is when any pair differs in size or in one pixel's colour or alpha.
 */
public final class FrameCompare {
    private FrameCompare() {}

    public static void main(String[] arguments) throws IOException {
        int failures = 0;
        for (int index = 2; index < arguments.length; ++index) {
            String name = arguments[index];
            String difference = difference(new File(arguments[0], name), new File(arguments[1], name));
            if (difference != null) {
                System.err.println(name + ": " + difference);
                ++failures;
            }
        }
        System.exit(failures == 0 ? 0 : 1);
    }

    static String difference(File first, File second) throws IOException {
        BufferedImage a = ImageIO.read(first);
        BufferedImage b = ImageIO.read(second);
        if (a == null || b == null)
            return "missing or unreadable: " + (a == null ? first : second);
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return "sizes differ: " + a.getWidth() + "x" + a.getHeight() + " and " + b.getWidth() + "x" + b.getHeight();
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getRGB(x, y) != b.getRGB(x, y))
                    return String.format("pixel (%d, %d) is %08x and %08x", x, y, a.getRGB(x, y), b.getRGB(x, y));
        return null;
    }
}
