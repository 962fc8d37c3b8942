import escaperoom.host.Game;
import escaperoom.host.HostServices;
import escaperoom.host.Sound;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;

/** What the Java host's test programs share: failures collected, then reported at the end with the exit status. */
final class Checks {
    private static final List<String> failures = new ArrayList<>();

    private Checks() {}

    /**
     * The host activity's answers for a test, in English, silent, their downloads under `data`, and
     * the game's library loaded.
     */
    static HostServices installHost(String assets, File data, boolean online) throws IOException {
        removeAll(data);
        data.mkdirs();
        HostServices host = new HostServices(assets, 1, new File(data, "caches"), online, new Sound(null));
        HostServices.install(host);
        Game.loadLibrary();
        return host;
    }

    // A folder and all it holds (links not followed), so a test starts from no save.
    private static void removeAll(File folder) throws IOException {
        if (!folder.exists())
            return;
        try (java.util.stream.Stream<Path> paths = Files.walk(folder.toPath())) {
            for (Path path : (Iterable<Path>) paths.sorted(java.util.Comparator.reverseOrder())::iterator)
                Files.delete(path);
        }
    }

    static void expect(String what, Object actual, Object expected) {
        if (actual == null ? expected != null : !actual.equals(expected))
            failures.add(what + ": got " + actual + ", expected " + expected);
    }

    static void check(String what, boolean holds) {
        if (!holds)
            failures.add("not so: " + what);
    }

    /** Exits 1 with every failure when there was one, else prints `success`. */
    static void finish(String success) {
        if (!failures.isEmpty()) {
            failures.forEach(System.err::println);
            System.exit(1);
        }
        System.out.println(success);
    }

    /** Runs `call` on a thread of its own, which ends before this returns. */
    static <T> T onOtherThread(Callable<T> call) throws Exception {
        List<T> result = new ArrayList<>();
        List<Exception> problems = new ArrayList<>();
        Thread thread = new Thread(() -> {
            try {
                result.add(call.call());
            } catch (Exception problem) {
                problems.add(problem);
            }
        });
        thread.start();
        thread.join();
        if (!problems.isEmpty())
            throw problems.get(0);
        return result.get(0);
    }

    /** The JSON array of `field` in a state report, without its spaces and line breaks ("[3,7]"). */
    static String arrayField(String report, String field) {
        int start = report.indexOf("\"" + field + "\": [");
        if (start < 0)
            return null;
        int open = report.indexOf('[', start);
        int close = report.indexOf(']', open);
        return report.substring(open, close + 1).replaceAll("\\s", "");
    }

    /** The value of a field that is a number or a string in a state report ("3", "\"GameMainLayer\""). */
    static String valueField(String report, String field) {
        int start = report.indexOf("\"" + field + "\": ");
        if (start < 0)
            return null;
        int from = start + field.length() + 4;
        int end = report.indexOf('\n', from);
        return report.substring(from, end).replaceAll(",$", "");
    }
}
