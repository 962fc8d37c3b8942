package bridgetest;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// What the host test doubles were asked, the answers they give, and the strings that crossed the
// bridge, held weakly so a test can see whether the native side still holds any of them.
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final List<WeakReference<Object>> crossed = new ArrayList<>();
    private static boolean tracking = false;

    private HostLog() {}

    // Records one call as "Method(arg,arg)"; a null text shows as <null>.
    public static void record(String method, Object... arguments) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int index = 0; index < arguments.length; ++index) {
            if (index > 0)
                line.append(',');
            line.append(arguments[index] == null ? "<null>" : arguments[index].toString());
            if (tracking && arguments[index] instanceof String)
                crossed.add(new WeakReference<>(arguments[index]));
        }
        calls.add(line.append(')').toString());
    }

    // Every call since the last take, one per line, and forgets them.
    public static String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    public static void setAnswer(String key, String value) {
        if (value == null)
            answers.remove(key);
        else
            answers.put(key, value);
    }

    public static void clearAnswers() {
        answers.clear();
    }

    // A fresh string object for every answer, so each one can be collected on its own.
    public static String answer(String key) {
        String value = answers.get(key);
        if (value == null)
            return null;
        String fresh = new String(value);
        if (tracking)
            crossed.add(new WeakReference<>(fresh));
        return fresh;
    }

    public static boolean flag(String key, boolean fallback) {
        String value = answers.get(key);
        return value == null ? fallback : Boolean.parseBoolean(value);
    }

    public static void setTracking(boolean on) {
        tracking = on;
        crossed.clear();
    }

    public static int trackedCount() {
        return crossed.size();
    }

    // How many of the tracked strings survive full collections: something still refers to them.
    public static int liveTracked() {
        int live = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {
            System.gc();
            live = 0;
            for (WeakReference<Object> reference : crossed)
                if (reference.get() != null)
                    ++live;
            if (live == 0)
                break;
        }
        return live;
    }
}
