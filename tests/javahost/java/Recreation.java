import escaperoom.engine.HostLoop;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.zip.CRC32;

/**
 * A phone's activity made again in mid-game: its render thread dies with the view, and a new one
 * takes the surface. Plays fixed input through the frame loop, one frame per advance, and writes
 * the number and checksum of every frame to OUT_DIR/frames.txt. "straight" plays on one thread;
 * "recreated" lets the surface go in the middle of a wall's turn and takes it again on a new thread,
 * which plays on. Both lists must be the same, line for line (JavaHostRecreation.cmake compares them).
 *   Recreation ASSET_DIR DATA_DIR OUT_DIR straight|recreated
 */
public final class Recreation {
    private Recreation() {}

    private static final double FRAME = 1.0 / 60;
    // Input as steps: frames to run, or a tap at a view point (down, a frame, up, a frame).
    private static final int[][] BEFORE = {
        { 180 },           // the splash and the fade to the title
        { 88, 326 },       // new game
        { 30 },
        { 104, 297 },      // yes, start over
        { 120 },
        { 55, 326 },       // turn left to wall 4
        { 12 },            // half way through the turn
    };
    private static final int[][] AFTER = {
        { 50 },
        { 160, 92 },       // zoom onto the mark high on the wall
        { 60 },
        { 160, 192 },      // take the small silver key
        { 40 },
    };

    private static final List<String> frames = new ArrayList<>();
    private static final int[] pixels = new int[640 * 960];
    private static long lastChecksum;

    public static void main(String[] arguments) throws Exception {
        String assets = arguments[0];
        File data = new File(arguments[1]);
        File out = new File(arguments[2]);
        boolean recreated = arguments[3].equals("recreated");
        out.mkdirs();
        Checks.installHost(assets, data, false);
        Checks.expect("init", HostLoop.nativeInit(assets, data.getPath(), 7), HostLoop.DONE);
        Checks.expect("the first surface", HostLoop.nativeSurfaceCreated(640, 960), HostLoop.DONE);
        play(BEFORE);
        if (recreated) {
            long lastFrame = HostLoop.nativeFrameNumber();
            long shown = lastChecksum;
            Checks.expect("the surface let go", HostLoop.nativeSurfaceDestroyed(), HostLoop.DONE);
            Checks.expect("a frame without a surface", HostLoop.nativeAdvance(FRAME), HostLoop.IDLE);
            Checks.expect("a second let go", HostLoop.nativeSurfaceDestroyed(), HostLoop.IDLE);
            CountDownLatch bound = new CountDownLatch(1);
            CountDownLatch oldThreadTried = new CountDownLatch(1);
            List<Exception> problems = new ArrayList<>();
            Thread render = new Thread(() -> {
                try {
                    Checks.expect("the surface made again on a new thread", HostLoop.nativeSurfaceCreated(640, 960), HostLoop.DONE);
                    // The last frame lived on: the new thread shows it before any frame of its own.
                    Checks.expect("the frame kept", HostLoop.nativeCopyFrame(pixels), lastFrame);
                    Checks.expect("the picture kept", checksum(pixels), shown);
                    bound.countDown();
                    oldThreadTried.await();
                    play(AFTER);
                } catch (Exception problem) {
                    problems.add(problem);
                } finally {
                    bound.countDown();
                }
            }, "render-2");
            render.start();
            bound.await();
            Checks.expect("the old thread after the new one took the surface", HostLoop.nativeAdvance(FRAME), HostLoop.WRONG_THREAD);
            oldThreadTried.countDown();
            render.join();
            if (!problems.isEmpty())
                throw problems.get(0);
        } else {
            play(AFTER);
        }
        Files.write(new File(out, "frames.txt").toPath(), frames, StandardCharsets.UTF_8);
        Checks.finish(frames.size() + " frames " + (recreated ? "across a recreated surface" : "on one thread"));
    }

    private static void play(int[][] steps) throws IOException {
        for (int[] step : steps) {
            if (step.length == 1) {
                for (int frame = 0; frame < step[0]; ++frame)
                    frame();
                continue;
            }
            touch(HostLoop.TOUCH_BEGAN, step[0], step[1]);
            touch(HostLoop.TOUCH_ENDED, step[0], step[1]);
        }
    }

    private static void touch(int phase, int x, int y) {
        Checks.expect("a touch", HostLoop.nativeTouchesInView(phase, new int[] { 1 }, new float[] { x }, new float[] { y }),
            HostLoop.DONE);
        frame();
    }

    // One advance of one frame's time; a new picture is copied, an unchanged one keeps the last checksum.
    private static void frame() {
        int status = HostLoop.nativeAdvance(FRAME);
        if (status == HostLoop.DONE) {
            Checks.check("the new frame copied", HostLoop.nativeCopyFrame(pixels) != 0);
            lastChecksum = checksum(pixels);
        } else if (status != HostLoop.UNCHANGED) {
            Checks.expect("an advance of one frame's time", HostLoop.statusName(status), "done or unchanged");
        }
        frames.add(HostLoop.nativeFrameNumber() + " " + Long.toHexString(lastChecksum));
    }

    private static long checksum(int[] argb) {
        ByteBuffer bytes = ByteBuffer.allocate(argb.length * 4).order(ByteOrder.LITTLE_ENDIAN);
        bytes.asIntBuffer().put(argb);
        CRC32 crc = new CRC32();
        crc.update(bytes);
        return crc.getValue();
    }
}
