package hosttest;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** Static methods in every shape the native side calls; each records how it was called. */
public final class HostCallRecorder {
    private static final List<String> calls = new ArrayList<>();
    private static final List<WeakReference<String>> tracked = new ArrayList<>();

    private HostCallRecorder() {}

    private static String show(String text) {
        return text == null ? "null" : "\"" + text + "\"";
    }

    private static void record(String call) {
        calls.add(call);
    }

    /** The calls recorded since the last time, one per line; forgets them. */
    public static String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void noArguments() {
        record("noArguments()");
    }

    public static void text(String value) {
        record("text(" + show(value) + ")");
    }

    public static void numberThenText(int number, String value) {
        record("numberThenText(" + number + ", " + show(value) + ")");
    }

    public static void twoTexts(String first, String second) {
        record("twoTexts(" + show(first) + ", " + show(second) + ")");
    }

    public static void fourNumbers(int left, int top, int right, int bottom) {
        record("fourNumbers(" + left + ", " + top + ", " + right + ", " + bottom + ")");
    }

    public static boolean negate(boolean value) {
        record("negate(" + value + ")");
        return !value;
    }

    public static boolean endsWithAbc(String value) {
        record("endsWithAbc(" + show(value) + ")");
        return value != null && value.endsWith(".abc");
    }

    public static int twice(int value) {
        record("twice(" + value + ")");
        return 2 * value;
    }

    public static String localized(String key, int index) {
        record("localized(" + show(key) + ", " + index + ")");
        return key + "#" + index;
    }

    public static String noText() {
        record("noText()");
        return null;
    }

    /** A type the native side cannot pass: calls to it must be refused before they are made. */
    public static long wide(long value) {
        record("wide(" + value + ")");
        return value;
    }

    /** Not static, so a static lookup must not find it. */
    public void instanceMethod() {
        record("instanceMethod()");
    }

    public static void fails() {
        record("fails()");
        throw new IllegalStateException("thrown on purpose");
    }

    public static boolean failsWithAnswer() {
        record("failsWithAnswer()");
        throw new IllegalStateException("thrown on purpose");
    }

    /** The code points of the text as "U+XXXX" words, to show what arrived on the Java side. */
    public static String codePoints(String value) {
        StringBuilder out = new StringBuilder();
        value.codePoints().forEach(c -> out.append(out.length() == 0 ? "" : " ").append(String.format("U+%04X", c)));
        return out.toString();
    }

    /** A string that is not valid UTF-16: an unpaired high surrogate between two letters. */
    public static String loneSurrogate() {
        return "a\uD800b";
    }

    /** A new copy of the text; both the text received and the copy are watched for collection. */
    public static String echo(String value) {
        String copy = new String(value);
        tracked.add(new WeakReference<>(value));
        tracked.add(new WeakReference<>(copy));
        return copy;
    }

    /** How many strings watched by echo are still reachable after collecting garbage; stops watching them. */
    public static int liveEchoStrings() throws InterruptedException {
        int live = tracked.size();
        for (int attempt = 0; attempt < 20 && live > 0; ++attempt) {
            System.gc();
            Thread.sleep(attempt);
            live = (int) tracked.stream().filter(reference -> reference.get() != null).count();
        }
        tracked.clear();
        return live;
    }

    public static String currentThreadName() {
        return Thread.currentThread().getName();
    }

    public static int liveThreads() {
        return Thread.activeCount();
    }
}
