package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.awt.GraphicsEnvironment;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import javax.imageio.ImageIO;

/**
 * Starts the game through Java: loads the game's library, makes the host activity's answers and
 * runs the game in a window, or headless from a script (java.awt.headless=true opens no window).
 * It takes the desktop program's options, so a run can be played under either host alike.
 */
public final class Launcher {
    private static final String PROGRAM = "escape-room-java";
    private static final String USAGE = String.join("\n",
        "usage: java -Djava.library.path=LIBDIR -jar escape-host.jar --assets DIR [options]",
        "  --assets DIR         the game's generated resources (required)",
        "  --data-dir DIR       keep the save file in DIR instead of $XDG_DATA_HOME/escape-room-java",
        "                       (~/.local/share/escape-room-java), the downloads in DIR/caches instead of",
        "                       $XDG_CACHE_HOME/escape-room-java (~/.cache/escape-room-java)",
        "  --sounds DIR         WAV copies of the sounds to play (windowed only)",
        "  --lang ja|en         the device language (default: from LANG)",
        "  --offline            tell the game there is no network",
        "  --seed N             seed the game's random numbers with N instead of the clock",
        "  --promo-server URL   fetch the ad settings and the app catalogue from this server",
        "  --ca-file FILE       trust the certificate authority in FILE (PEM) for the downloads, in place of",
        "                       the system's (a promotion server with a private one)",
        "  --headless           no window: run --frames N (60) or --script FILE, then leave the game",
        "  --frames N           stop after N frames",
        "  --screenshot FILE    write the last frame as a PNG when stopping",
        "  --script FILE        play a script headless (the desktop driver's commands, state FILE included)",
        "  --show-save          print the saved progress and settings as JSON, changing nothing",
        "  --host-log FILE      write every host call, one per line, when the game ends",
        "  --record FILE        in the window, write what the player does as a script that plays the same",
        "                       headless (with the seed, language and flags it needs, in its first line)",
        "  --whole-pixels       in the window, whole scales of the art only (remembered; F10 switches)",
        "  --help               this text",
        "In the window: Escape is the back key, F11 switches fullscreen, F10 whole pixels only.",
        "");
    private static final int GAME_FAILED = 1;
    private static final int MISTAKE = 2;
    private static final int HEADLESS_FRAMES = 60;

    private Launcher() {}

    static final class Options {
        String assets;
        String dataDir;
        String sounds;
        Integer language;
        boolean online = true;
        long seed = -1;
        String promoServer;
        String caFile;
        // Asked for with --headless, --script or java.awt.headless=true.
        boolean headless = Boolean.getBoolean("java.awt.headless");
        Integer frames;
        String screenshot;
        String script;
        boolean showSave;
        boolean showHelp;
        String hostLog;
        String record;
        boolean wholePixels;
    }

    public static void main(String[] arguments) {
        Options options;
        try {
            options = parse(arguments);
        } catch (IllegalArgumentException problem) {
            System.err.print(PROGRAM + ": " + problem.getMessage() + "\n" + USAGE);
            System.exit(MISTAKE);
            return;
        }
        if (options.showHelp) {
            System.out.print(USAGE);
            return;
        }
        try {
            System.exit(run(options));
        } catch (IOException | RuntimeException problem) {
            System.err.println(PROGRAM + ": " + HostServices.oneLine(String.valueOf(problem.getMessage())));
            System.exit(GAME_FAILED);
        }
    }

    static int run(Options options) throws IOException {
        if (!options.headless && !options.showSave && GraphicsEnvironment.isHeadless())
            throw new IOException("no display to open a window on; run with --headless or --script FILE");
        DataFolders folders = DataFolders.choose(options.dataDir, System.getenv(), home());
        if (folders.data == null)
            throw new IOException("no home folder is set (HOME); choose a data folder with --data-dir DIR");
        Path assets = Path.of(options.assets);
        if (options.caFile != null && !Files.isReadable(Path.of(options.caFile)))
            throw new IOException("cannot read the certificate authority file " + options.caFile + " (--ca-file)");
        int language = options.language != null ? options.language : languageFromLocale(System.getenv("LANG"));
        Sound sound = new Sound(options.headless || options.sounds == null ? null : new File(options.sounds));
        HostServices host = new HostServices(assets.toString(), language, folders.caches, options.online, sound);
        HostServices.install(host);
        Game.loadLibrary();
        if (options.showSave)
            return showSave(options.assets, folders);
        prepareWritableFolder(folders.data);
        // A script that cannot be played is refused before the game starts.
        Script script = null;
        if (options.script != null) {
            try {
                script = Script.load(Path.of(options.script));
            } catch (Script.Mistake mistake) {
                System.err.println(PROGRAM + ": " + options.script + ":" + mistake.line + ": " + mistake.getMessage());
                return MISTAKE;
            }
        }
        Game.Start start = new Game.Start();
        start.resourceRoot = options.assets;
        start.writablePath = folders.data.getPath();
        start.seed = options.seed;
        start.promoServer = options.promoServer;
        start.caFile = options.caFile;
        // A script's run keeps what its `state` lines report; a window open for hours keeps no log.
        start.recordForReport = options.headless;
        try {
            Game game;
            if (options.headless)
                game = runHeadless(options, start, sound, script);
            else
                game = GameWindow.run(options, host, sound, start, folders.data, recorder(options, language, folders.data));
            return options.screenshot != null && !screenshot(game, options.screenshot) ? GAME_FAILED : 0;
        } finally {
            if (options.hostLog != null)
                Files.write(Path.of(options.hostLog), host.calls(), StandardCharsets.UTF_8);
        }
    }

    // The recording of a window run, when asked for: its first line names the options a replay
    // needs, the second whether the data folder held progress the replay must start from too.
    private static Recorder recorder(Options options, int language, File data) throws IOException {
        if (options.record == null)
            return null;
        StringBuilder flags = new StringBuilder(PROGRAM + " --seed " + options.seed + " --lang " + (language == 0 ? "ja" : "en"));
        if (!options.online)
            flags.append(" --offline");
        if (options.promoServer != null)
            flags.append(" --promo-server ").append(options.promoServer);
        List<String> header = new ArrayList<>(List.of(flags.toString()));
        if (new File(data, "UserDefault.xml").exists())
            header.add("started from the progress saved in " + data + ": replay it on a copy of that folder");
        try {
            return new Recorder(Path.of(options.record), header);
        } catch (IOException problem) {
            throw new IOException("cannot write the recording " + options.record + ": " + problem.getMessage(), problem);
        }
    }

    // The frame size of the desktop program: 640 x 960 takes the large pictures.
    static final int SURFACE_WIDTH = 640;
    static final int SURFACE_HEIGHT = 960;

    private static Game runHeadless(Options options, Game.Start start, Sound sound, Script script) throws IOException {
        Game game = new Game(sound, SURFACE_WIDTH, SURFACE_HEIGHT);
        game.start(start);
        try {
            if (script != null) {
                try {
                    script.run(game);
                } catch (IOException problem) {
                    throw new IOException(options.script + ": " + problem.getMessage(), problem);
                }
            } else {
                int frames = options.frames != null ? options.frames : HEADLESS_FRAMES;
                for (int frame = 0; frame < frames && !game.hasEnded(); ++frame)
                    game.step();
            }
        } finally {
            // The end of a headless run leaves the game as closing the window does; the last
            // frame stays with the host.
            game.leave();
        }
        return game;
    }

    // Writes the last frame; false (with a message) when there is none or it cannot be written.
    private static boolean screenshot(Game game, String path) throws IOException {
        BufferedImage frame = game.frame();
        if (frame != null && ImageIO.write(frame, "png", new File(path)))
            return true;
        System.err.println(PROGRAM + ": cannot write the screenshot " + path);
        return false;
    }

    private static int showSave(String assets, DataFolders folders) {
        String report = HostLoop.nativeSavedProgress(assets, folders.data.getPath());
        if (report == null || !report.startsWith("{")) {
            System.err.println(PROGRAM + ": " + (report != null ? report : "cannot read the saved progress in " + folders.data));
            return GAME_FAILED;
        }
        System.out.print(report);
        return 0;
    }

    // Only a file written and removed again shows that saves will land: permissions, a read-only
    // mount and a full disk all show here.
    private static void prepareWritableFolder(File folder) throws IOException {
        if (!folder.isDirectory() && !folder.mkdirs() && !folder.isDirectory())
            throw new IOException("cannot make the data folder " + folder + "; choose one with --data-dir DIR");
        File probe = new File(folder, ".write-test-" + ProcessHandle.current().pid());
        try {
            Files.write(probe.toPath(), PROGRAM.getBytes(StandardCharsets.UTF_8));
        } catch (IOException problem) {
            throw new IOException("cannot keep the game's progress in the data folder " + folder + ": "
                + problem.getMessage() + "; choose a folder that can be written with --data-dir DIR", problem);
        } finally {
            Files.deleteIfExists(probe.toPath());
        }
    }

    private static String home() {
        String home = System.getenv("HOME");
        return home != null && !home.isEmpty() ? home : System.getProperty("user.home");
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
            case "--promo-server":
                if (value == null || !(value.startsWith("http://") || value.startsWith("https://")))
                    throw new IllegalArgumentException("--promo-server needs an http:// or https:// URL");
                options.promoServer = value;
                ++index;
                break;
            case "--headless":
                options.headless = true;
                break;
            case "--frames":
                options.frames = (int) whole(argument, value, 1, Integer.MAX_VALUE);
                ++index;
                break;
            case "--screenshot":
                options.screenshot = required(argument, value);
                ++index;
                break;
            case "--script":
                options.script = required(argument, value);
                options.headless = true;
                ++index;
                break;
            case "--show-save":
                options.showSave = true;
                break;
            case "--host-log":
                options.hostLog = required(argument, value);
                ++index;
                break;
            case "--record":
                options.record = required(argument, value);
                ++index;
                break;
            case "--whole-pixels":
                options.wholePixels = true;
                break;
            case "--ca-file":
                options.caFile = required(argument, value);
                ++index;
                break;
            case "--help":
            case "-h":
                options.showHelp = true;
                break;
            default:
                throw new IllegalArgumentException("unknown argument: " + argument);
            }
        }
        if (options.showHelp)
            return options;
        if (options.assets == null)
            throw new IllegalArgumentException("--assets is required");
        if (options.record != null && options.headless)
            throw new IllegalArgumentException("--record writes what a player does in the window; a headless run has a script already");
        // A recording names its seed, so a replay draws the same numbers.
        if (options.record != null && options.seed < 0)
            options.seed = new Random().nextInt() & 0xFFFFFFFFL;
        // The folders are fixed once, so nothing later depends on where the process stands.
        options.assets = absolute(options.assets);
        options.dataDir = absolute(options.dataDir);
        options.sounds = absolute(options.sounds);
        options.caFile = absolute(options.caFile);
        return options;
    }

    private static String absolute(String path) {
        return path == null ? null : Path.of(path).toAbsolutePath().normalize().toString();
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
