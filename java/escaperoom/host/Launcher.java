package escaperoom.host;

import java.awt.GraphicsEnvironment;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;

/**
 * Starts the game through Java: loads the game's library, makes the host activity's answers and
 * runs the game in a window, or headless from a script (java.awt.headless=true opens no window).
 */
public final class Launcher {
    private static final String USAGE = String.join("\n",
        "usage: java -Djava.library.path=LIBDIR -jar escape-host.jar --assets DIR [options]",
        "  --assets DIR      the game's generated resources (required)",
        "  --data-dir DIR    where the save file and the caches go (default ~/.local/share/escape-room-java)",
        "  --sounds DIR      WAV copies of the sounds to play (windowed only)",
        "  --lang ja|en      the device language (default: from LANG)",
        "  --offline         tell the game there is no network",
        "  --seed N          seed the game's random numbers with N instead of the clock",
        "  --headless        no window: run --frames N (60) or --script FILE, then leave the game",
        "  --frames N        frames to run headless",
        "  --script FILE     play a script headless (the desktop driver's commands)",
        "  --host-log FILE   write every host call, one per line, when the game ends",
        "  --help            this text",
        "");

    private Launcher() {}

    static final class Options {
        String assets;
        String dataDir = System.getProperty("user.home") + "/.local/share/escape-room-java";
        String sounds;
        Integer language;
        boolean online = true;
        long seed = -1;
        // Asked for with --headless, --script or java.awt.headless=true.
        boolean headless = Boolean.getBoolean("java.awt.headless");
        int frames = 60;
        String script;
        String hostLog;
    }

    public static void main(String[] arguments) {
        if (arguments.length == 1 && (arguments[0].equals("--help") || arguments[0].equals("-h"))) {
            System.out.print(USAGE);
            return;
        }
        Options options;
        try {
            options = parse(arguments);
        } catch (IllegalArgumentException problem) {
            System.err.print("escape-host: " + problem.getMessage() + "\n" + USAGE);
            System.exit(2);
            return;
        }
        try {
            System.exit(run(options));
        } catch (IOException | RuntimeException problem) {
            System.err.println("escape-host: " + problem.getMessage());
            System.exit(1);
        }
    }

    static int run(Options options) throws IOException {
        if (!options.headless && GraphicsEnvironment.isHeadless())
            throw new IOException("no display to open a window on; run with --headless or --script FILE");
        Path assets = Path.of(options.assets);
        List<Map<String, String>> strings = List.of(
            Strings.load(assets.resolve("strings_ja.txt")), Strings.load(assets.resolve("strings_en.txt")));
        int language = options.language != null ? options.language : languageFromLocale(System.getenv("LANG"));
        File dataDir = new File(options.dataDir);
        if (!dataDir.isDirectory() && !dataDir.mkdirs())
            throw new IOException("cannot make the data folder " + dataDir);
        Sound sound = new Sound(options.headless || options.sounds == null ? null : new File(options.sounds));
        HostServices host = new HostServices(strings, language, dataDir, options.online, sound);
        HostServices.install(host);
        Game.loadLibrary();
        try {
            if (options.headless)
                runHeadless(options, host, sound);
            else
                GameWindow.run(options, host, sound);
        } finally {
            if (options.hostLog != null)
                Files.write(Path.of(options.hostLog), host.calls(), StandardCharsets.UTF_8);
        }
        return 0;
    }

    // The frame size of the desktop program: 640 x 960 takes the large pictures.
    static final int SURFACE_WIDTH = 640;
    static final int SURFACE_HEIGHT = 960;

    private static void runHeadless(Options options, HostServices host, Sound sound) throws IOException {
        // A script that cannot be played is refused before the game starts.
        Script script = options.script != null ? Script.load(Path.of(options.script)) : null;
        Game game = new Game(sound, SURFACE_WIDTH, SURFACE_HEIGHT);
        game.start(options.assets, options.dataDir, options.seed);
        if (script != null) {
            script.run(game);
        } else {
            for (int frame = 0; frame < options.frames && !game.hasEnded(); ++frame)
                game.step();
        }
        // The end of a headless run leaves the game as closing the window does.
        game.leave();
    }

    static int languageFromLocale(String lang) {
        return lang != null && lang.startsWith("ja") ? 0 : 1;
    }

    static Options parse(String[] arguments) {
        Options options = new Options();
        for (int index = 0; index < arguments.length; ++index) {
            String argument = arguments[index];
            String value = index + 1 < arguments.length ? arguments[index + 1] : null;
            switch (argument) {
            case "--assets":
                options.assets = required(argument, value);
                ++index;
                break;
            case "--data-dir":
                options.dataDir = required(argument, value);
                ++index;
                break;
            case "--sounds":
                options.sounds = required(argument, value);
                ++index;
                break;
            case "--lang":
                if ("ja".equals(value))
                    options.language = 0;
                else if ("en".equals(value))
                    options.language = 1;
                else
                    throw new IllegalArgumentException("--lang needs ja or en");
                ++index;
                break;
            case "--offline":
                options.online = false;
                break;
            case "--seed":
                options.seed = whole(argument, value, 0, 4294967295L);
                ++index;
                break;
            case "--headless":
                options.headless = true;
                break;
            case "--frames":
                options.frames = (int) whole(argument, value, 1, 216000);
                ++index;
                break;
            case "--script":
                options.script = required(argument, value);
                options.headless = true;
                ++index;
                break;
            case "--host-log":
                options.hostLog = required(argument, value);
                ++index;
                break;
            default:
                throw new IllegalArgumentException("unknown argument: " + argument);
            }
        }
        if (options.assets == null)
            throw new IllegalArgumentException("--assets is required");
        return options;
    }

    private static String required(String argument, String value) {
        if (value == null || value.isEmpty())
            throw new IllegalArgumentException(argument + " needs a value");
        return value;
    }

    private static long whole(String argument, String value, long low, long high) {
        try {
            long number = Long.parseLong(required(argument, value));
            if (number >= low && number <= high)
                return number;
        } catch (NumberFormatException ignored) {
            // Falls through to the message below.
        }
        throw new IllegalArgumentException(argument + " needs a whole number from " + low + " to " + high);
    }
}
