import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

/**
 * Two processes on one data folder: while a first JVM (FolderHolder) holds it, a second Java host
 * and the desktop program are refused with exit status 1, naming the folder and the first one's
 * process; the first plays on and saves, and what it saved is what the folder then holds.
 *   OneCopyPerFolder JAVA CLASS_PATH HOST_JAR LIBRARY_DIR DESKTOP_PROGRAM ASSET_DIR WORK_DIR
 */
public final class OneCopyPerFolder {
    private OneCopyPerFolder() {}

    public static void main(String[] arguments) throws Exception {
        String java = arguments[0];
        String classPath = arguments[1];
        String hostJar = arguments[2];
        String libraryDir = arguments[3];
        String desktop = arguments[4];
        String assets = arguments[5];
        File work = new File(arguments[6]);
        File data = new File(work, "data");
        File state = new File(work, "first.json");
        work.mkdirs();
        String library = "-Djava.library.path=" + libraryDir;

        Process first = new ProcessBuilder(java, "-Djava.awt.headless=true", library, "-cp", classPath, "FolderHolder",
            assets, data.getPath(), state.getPath()).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        BufferedReader said = new BufferedReader(new InputStreamReader(first.getInputStream(), StandardCharsets.UTF_8));
        String line;
        while ((line = said.readLine()) != null && !line.equals("holding"))
            continue;
        Checks.check("the first copy holds the folder", "holding".equals(line));
        String pid = String.valueOf(first.pid());

        List<List<String>> seconds = List.of(
            List.of(java, "-Djava.awt.headless=true", library, "-jar", hostJar, "--assets", assets, "--data-dir",
                data.getPath(), "--headless", "--frames", "5"),
            List.of(desktop, "--headless", "--frames", "5", "--data-dir", data.getPath()));
        for (List<String> second : seconds) {
            String name = new File(second.get(0)).getName().equals(new File(java).getName()) ? "the second Java host" : "the desktop program";
            Result result = run(second);
            Checks.expect(name + "'s exit status", result.status, 1);
            Checks.check(name + " says the folder is in use by the first (" + result.errors.strip() + ")",
                result.errors.contains("already running with " + data.getPath() + " (process " + pid + ")"));
        }

        try (Writer go = new OutputStreamWriter(first.getOutputStream(), StandardCharsets.UTF_8)) {
            go.write("go\n");
        }
        Checks.expect("the first copy's exit status", first.waitFor(), 0);

        // The first one's save stands: the folder holds the key it carried to the end.
        String items = Checks.arrayField(new String(Files.readAllBytes(state.toPath()), StandardCharsets.UTF_8), "items");
        Result shown = run(List.of(java, "-Djava.awt.headless=true", library, "-jar", hostJar, "--assets", assets,
            "--data-dir", data.getPath(), "--show-save"));
        Checks.expect("--show-save after both", shown.status, 0);
        Checks.check("the first copy carried an item (" + items + ")", items != null && !items.equals("[]"));
        Checks.expect("the items saved", Checks.arrayField(shown.output, "items"), items);
        Checks.finish("one copy of the game per data folder");
    }

    private static final class Result {
        int status;
        String output;
        String errors;
    }

    private static Result run(List<String> command) throws Exception {
        File errors = File.createTempFile("second", ".txt");
        File output = File.createTempFile("second", ".txt");
        try {
            Process process = new ProcessBuilder(new ArrayList<>(command)).redirectError(errors).redirectOutput(output).start();
            Result result = new Result();
            result.status = process.waitFor();
            result.output = new String(Files.readAllBytes(output.toPath()), StandardCharsets.UTF_8);
            result.errors = new String(Files.readAllBytes(errors.toPath()), StandardCharsets.UTF_8);
            return result;
        } finally {
            errors.delete();
            output.delete();
        }
    }
}
