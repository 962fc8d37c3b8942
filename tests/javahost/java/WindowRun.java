import escaperoom.engine.HostLoop;
import escaperoom.host.Game;
import escaperoom.host.Picture;
import escaperoom.host.Pointer;
import escaperoom.host.Recorder;
import escaperoom.host.Sound;
import escaperoom.host.WindowLoop;
import escaperoom.host.WindowPicture;
import java.awt.Graphics2D;
import java.awt.Rectangle;
import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * A run of the Java window without a window: its mouse and keys fed into the window's own input
 * path (the pointer, the drawing thread's loop) on a clock of irregular turns, with a stall, while
 * the loop records a script. It writes the recording, the state and the last frame, for
 * JavaHostRecording.cmake to play back headless; and it paints the picture as the window does,
 * only where frames changed, in a sharp-filtered and a whole-pixel window, which must each end up
 * as the last frame written afresh and painted whole.
 *   WindowRun ASSET_DIR WORK_DIR SEED
 */
public final class WindowRun {
    private static final long MILLISECOND = 1_000_000L;

    private WindowRun() {}

    // A window of the picture rule's size for a space, painted part by part.
    private static final class Screen {
        final Picture picture;
        final WindowPicture shown = new WindowPicture();
        final BufferedImage pixels;
        int partial;

        Screen(int width, int height, boolean wholePixels) {
            picture = Picture.fit(width, height, wholePixels);
            pixels = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        }

        void present() {
            Rectangle part = shown.present(picture);
            if (part == null)
                return;
            Graphics2D g = pixels.createGraphics();
            shown.paint(g, picture, part, over -> {});
            g.dispose();
            ++partial;
        }

        // Against the last frame written afresh and painted whole, so neither a pixel the
        // library left out nor one the window did not repaint goes unseen.
        String difference() {
            WindowPicture fresh = new WindowPicture();
            fresh.present(picture);
            BufferedImage whole = new BufferedImage(pixels.getWidth(), pixels.getHeight(), BufferedImage.TYPE_INT_RGB);
            Graphics2D g = whole.createGraphics();
            fresh.paint(g, picture, null, over -> {});
            g.dispose();
            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                    if (whole.getRGB(x, y) != pixels.getRGB(x, y))
                        return String.format("(%d, %d) is %06x painted part by part, %06x whole", x, y,
                            pixels.getRGB(x, y) & 0xFFFFFF, whole.getRGB(x, y) & 0xFFFFFF);
            return null;
        }
    }

    private static long now;
    private static int turns;

    public static void main(String[] arguments) throws Exception {
        String assets = arguments[0];
        File work = new File(arguments[1]);
        long seed = Long.parseLong(arguments[2]);
        File data = new File(work, "data");
        Checks.installHost(assets, data, false);
        Game game = new Game(new Sound(null), 640, 960);
        Game.Start start = new Game.Start();
        start.resourceRoot = assets;
        start.writablePath = data.getPath();
        start.seed = seed;
        start.recordForReport = true;
        game.start(start);

        Screen sharp = new Screen(1350, 720, false);
        Screen whole = new Screen(1350, 720, true);
        Recorder recorder = new Recorder(new File(work, "recorded.txt").toPath(),
            List.of("escape-room-java --seed " + seed + " --lang en --offline"));
        WindowLoop loop = new WindowLoop(game, () -> {
            sharp.present();
            whole.present();
        }, recorder, null);
        // Presses on the bottom band belong to the host (its ad strip), as in the window.
        Pointer mouse = new Pointer(() -> sharp.picture, (x, y) -> y >= 430, loop::post);

        run(loop, 3000);                       // the splash, the loading mark, the fade to the title
        click(loop, mouse, sharp.picture, 88, 326);   // new game
        run(loop, 500);
        click(loop, mouse, sharp.picture, 104, 297);  // yes, start over
        run(loop, 2000);
        click(loop, mouse, sharp.picture, 55, 326);   // turn left to wall 4
        run(loop, 1000);
        // A press and its release within one turn: the game still gets them a frame apart.
        Point top = at(sharp.picture, 160, 92);
        mouse.press(top.x, top.y);
        mouse.release(top.x, top.y);
        run(loop, 1000);                       // zoomed onto the mark high on the wall
        // A drag whose moves come faster than the frames, the last where the finger lifts.
        Point key = at(sharp.picture, 160, 192);
        mouse.press(key.x - 30, key.y - 20);
        for (int step = 1; step <= 10; ++step)
            mouse.drag(key.x - 30 + 3 * step, key.y - 20 + 2 * step);
        turn(loop, 16);
        mouse.release(key.x, key.y);
        run(loop, 500);                        // the small silver key taken
        // A press on the host's strip, dragged up onto the game: none of it reaches the game.
        Point strip = at(sharp.picture, 160, 460);
        mouse.press(strip.x, strip.y);
        run(loop, 100);
        mouse.drag(strip.x, strip.y - 200);
        run(loop, 100);
        mouse.release(strip.x, strip.y - 200);
        run(loop, 300);
        click(loop, mouse, sharp.picture, 160, 326);  // back to the whole wall
        // A stall: the loop catches up a few frames and lets the rest go.
        turn(loop, 700);
        run(loop, 1000);
        loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.BACKGROUND));   // minimised: the game saves
        run(loop, 2000);
        loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.FOREGROUND));
        run(loop, 300);
        Point right = at(sharp.picture, 265, 326);
        mouse.press(right.x, right.y);
        mouse.cancel();                         // the window lost the focus with the mouse down
        run(loop, 300);
        click(loop, mouse, sharp.picture, 265, 326);  // turn right, back to wall 1
        run(loop, 1000);
        loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.BACK));
        run(loop, 500);
        // The end comes in the middle of a turn, where every frame differs from the one before.
        click(loop, mouse, sharp.picture, 55, 326);
        run(loop, 150);

        Files.write(new File(work, "window.json").toPath(), game.stateReport().getBytes(StandardCharsets.UTF_8));
        ImageIO.write(game.frame(), "png", new File(work, "window.png"));
        loop.post(WindowLoop.Input.of(WindowLoop.Input.Kind.LEAVE));
        Checks.check("the loop ends when the window closes", !loop.turn(now));

        for (Screen screen : List.of(sharp, whole)) {
            Checks.check("frames were put on the " + screen.picture + " screen part by part (" + screen.partial + ")",
                screen.partial > 50);
            Checks.expect("the " + screen.picture + " screen painted part by part against whole", screen.difference(), null);
        }
        Checks.check("the recording names its seed",
            Files.readAllLines(Path.of(work.getPath(), "recorded.txt")).get(0).equals("# escape-room-java --seed " + seed + " --lang en --offline"));
        Checks.finish("a window run recorded in " + turns + " turns");
    }

    private static final class Point {
        final double x;
        final double y;

        Point(double x, double y) {
            this.x = x;
            this.y = y;
        }
    }

    // The window pixel that shows a view point.
    private static Point at(Picture picture, double viewX, double viewY) {
        return new Point(picture.x + (viewX + 0.25) * picture.width / Picture.ART_WIDTH,
            picture.y + (viewY + 0.25) * picture.height / Picture.ART_HEIGHT);
    }

    private static void click(WindowLoop loop, Pointer mouse, Picture picture, double viewX, double viewY) {
        Point point = at(picture, viewX, viewY);
        mouse.press(point.x, point.y);
        turn(loop, 20);
        mouse.release(point.x, point.y);
    }

    // Turns for `milliseconds` of the clock, as a window's event loop does: mostly at the screen's
    // 60 Hz, some at 120 Hz, some late.
    private static void run(WindowLoop loop, long milliseconds) {
        long end = now + milliseconds * MILLISECOND;
        while (now < end)
            turn(loop, turns % 7 == 3 ? 8 : turns % 11 == 5 ? 37 : 17);
    }

    private static void turn(WindowLoop loop, long milliseconds) {
        now += milliseconds * MILLISECOND;
        ++turns;
        if (!loop.turn(now))
            throw new IllegalStateException("the game ended in the middle of the run");
    }
}
