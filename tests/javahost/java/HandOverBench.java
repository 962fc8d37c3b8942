import escaperoom.engine.HostLoop;
import java.io.File;
import java.util.Arrays;

/**
 * How long a frame takes to reach a Java image against how long the library takes to make it, run
 * by hand (no test runs it): the title for 10 s of game time, then walls turned, which change every
 * pixel. For each new frame it times nativeDrawFrame (the frame's update and draw) and the hand-over
 * the window makes (nativePresentFrame into the image that holds the frame before, at the frame's
 * own size) and nativeCopyFrame into a fresh array (every pixel written).
 *   java -Djava.library.path=build/release/src -cp build/release/java/escape-host.jar:build/release/tests/javahost/java_host_test_classes.jar \
 *     HandOverBench build/release/assets /tmp/hand-over-bench
 */
public final class HandOverBench {
    private HandOverBench() {}

    private static final class Timings {
        final String name;
        final long[] draw = new long[4000];
        final long[] present = new long[4000];
        final long[] copy = new long[4000];
        long changedPixels;
        int count;

        Timings(String name) {
            this.name = name;
        }

        void print() {
            System.out.printf("%-8s %4d new frames: draw %s; hand-over %s (%.0f %% of the pixels changed); full copy %s%n", name,
                count, median(draw), median(present), 100.0 * changedPixels / count / (640 * 960), median(copy));
        }

        private String median(long[] nanos) {
            long[] sorted = Arrays.copyOf(nanos, count);
            Arrays.sort(sorted);
            return String.format("median %.1f us, p90 %.1f us", sorted[count / 2] / 1e3, sorted[count * 9 / 10] / 1e3);
        }
    }

    public static void main(String[] arguments) throws Exception {
        String assets = arguments[0];
        File data = new File(arguments[1]);
        Checks.installHost(assets, data, false);
        check(HostLoop.nativeInitWith(assets, data.getPath(), 1, null, null, 0), "init");
        check(HostLoop.nativeSurfaceCreated(640, 960), "surface");
        int[] shown = new int[640 * 960];
        int[] changed = new int[4];
        Timings title = new Timings("title");
        Timings turning = new Timings("turning");
        // Warm-up: the splash and the way to the title.
        frames(240, null, shown, changed);
        frames(600, title, shown, changed);
        tap(88, 326, shown, changed);
        frames(30, null, shown, changed);
        tap(104, 297, shown, changed);
        frames(120, null, shown, changed);
        for (int turn = 0; turn < 12; ++turn) {
            tap(turn % 2 == 0 ? 55 : 265, 326, shown, changed);
            frames(60, turning, shown, changed);
        }
        title.print();
        turning.print();
        HostLoop.nativeQuit();
    }

    private static long held;

    private static void frames(int count, Timings timings, int[] shown, int[] changed) {
        for (int frame = 0; frame < count; ++frame) {
            long start = System.nanoTime();
            int status = HostLoop.nativeDrawFrame();
            long drawn = System.nanoTime();
            if (status != HostLoop.DONE)
                continue;
            held = HostLoop.nativePresentFrame(shown, 640, 960, changed, held);
            long presented = System.nanoTime();
            int[] fresh = new int[640 * 960];
            long copyStart = System.nanoTime();
            HostLoop.nativeCopyFrame(fresh);
            long copied = System.nanoTime();
            if (timings != null && timings.count < timings.draw.length) {
                timings.draw[timings.count] = drawn - start;
                timings.present[timings.count] = presented - drawn;
                timings.copy[timings.count] = copied - copyStart;
                timings.changedPixels += (long) changed[2] * changed[3];
                ++timings.count;
            }
        }
    }

    private static void tap(float x, float y, int[] shown, int[] changed) {
        for (int phase : new int[] { HostLoop.TOUCH_BEGAN, HostLoop.TOUCH_ENDED }) {
            HostLoop.nativeTouchesInView(phase, new int[] { 1 }, new float[] { x }, new float[] { y });
            frames(1, null, shown, changed);
        }
    }

    private static void check(int status, String what) {
        if (status != HostLoop.DONE)
            throw new IllegalStateException(what + ": " + HostLoop.statusName(status));
    }
}
