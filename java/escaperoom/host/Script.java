package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;

/**
 * Plays a script headless, in the language of the desktop program's script driver, so that both
 * hosts can be fed the same input: wait SECONDS, frames N, tap X Y, down/move/up X Y, back, menu,
 * background, foreground, screenshot FILE. Points are view points of the 320 x 480 screen.
 * Every touch and key is followed by one frame; background and foreground take none.
 */
public final class Script {
    private static final double FRAMES_PER_SECOND = 60;
    private static final double MAX_WAIT_SECONDS = 3600;
    // A script plays with one finger, as the mouse does.
    private static final int FINGER = 1;

    private interface Step {
        void run(Game game) throws IOException;
    }

    private final List<Step> steps = new ArrayList<>();

    public static Script load(Path file) throws IOException {
        return parse(new String(Files.readAllBytes(file), StandardCharsets.UTF_8));
    }

    public static Script parse(String text) throws IOException {
        Script script = new Script();
        int number = 0;
        for (String line : text.split("\n", -1)) {
            ++number;
            int hash = line.indexOf('#');
            String content = (hash < 0 ? line : line.substring(0, hash)).strip();
            if (content.isEmpty())
                continue;
            String[] parts = content.split("\\s+");
            try {
                script.steps.add(step(parts));
            } catch (IllegalArgumentException problem) {
                throw new IOException("line " + number + ": " + problem.getMessage());
            }
        }
        return script;
    }

    public void run(Game game) throws IOException {
        for (Step step : steps) {
            if (game.hasEnded())
                return;
            step.run(game);
        }
    }

    private static Step step(String[] parts) {
        String command = parts[0];
        switch (command) {
        case "wait": {
            double seconds = number(parts, "wait needs one number of seconds");
            if (seconds < 0 || seconds > MAX_WAIT_SECONDS)
                throw new IllegalArgumentException("wait is limited to an hour");
            int frames = Math.max(1, (int) Math.round(seconds * FRAMES_PER_SECOND));
            return game -> frames(game, frames);
        }
        case "frames": {
            double count = number(parts, "frames needs a whole number from 1 to 216000");
            if (count != Math.floor(count) || count < 1 || count > MAX_WAIT_SECONDS * FRAMES_PER_SECOND)
                throw new IllegalArgumentException("frames needs a whole number from 1 to 216000");
            return game -> frames(game, (int) count);
        }
        case "tap":
        case "down":
        case "move":
        case "up": {
            if (parts.length != 3)
                throw new IllegalArgumentException(command + " needs a view point: X Y");
            float x = (float) parse(parts[1], command + " needs a view point: X Y");
            float y = (float) parse(parts[2], command + " needs a view point: X Y");
            if (command.equals("tap"))
                return game -> {
                    touch(game, HostLoop.TOUCH_BEGAN, x, y);
                    touch(game, HostLoop.TOUCH_ENDED, x, y);
                };
            int phase = command.equals("down") ? HostLoop.TOUCH_BEGAN
                : command.equals("move")       ? HostLoop.TOUCH_MOVED
                                               : HostLoop.TOUCH_ENDED;
            return game -> touch(game, phase, x, y);
        }
        case "back":
            nothingMore(parts);
            return game -> {
                game.back();
                frames(game, 1);
            };
        case "menu":
            nothingMore(parts);
            return game -> {
                game.menu();
                frames(game, 1);
            };
        case "background":
            nothingMore(parts);
            return Game::pause;
        case "foreground":
            nothingMore(parts);
            return Game::resume;
        case "screenshot": {
            if (parts.length != 2)
                throw new IllegalArgumentException("screenshot needs one file name");
            File file = new File(parts[1]);
            return game -> screenshot(game, file);
        }
        default:
            throw new IllegalArgumentException("unknown command \"" + command + "\"");
        }
    }

    private static void frames(Game game, int count) {
        for (int frame = 0; frame < count && !game.hasEnded(); ++frame)
            game.step();
    }

    private static void touch(Game game, int phase, float x, float y) {
        game.touch(phase, FINGER, x, y);
        frames(game, 1);
    }

    private static void screenshot(Game game, File file) throws IOException {
        BufferedImage frame = game.frame();
        if (frame == null || !ImageIO.write(frame, "png", file))
            throw new IOException("cannot write the screenshot " + file);
    }

    private static void nothingMore(String[] parts) {
        if (parts.length != 1)
            throw new IllegalArgumentException(parts[0] + " takes nothing");
    }

    private static double number(String[] parts, String message) {
        if (parts.length != 2)
            throw new IllegalArgumentException(message);
        return parse(parts[1], message);
    }

    // The numbers the desktop driver reads: decimal, an optional exponent, no sign but minus.
    private static final Pattern NUMBER = Pattern.compile("-?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?");

    private static double parse(String word, String message) {
        if (NUMBER.matcher(word).matches()) {
            double value = Double.parseDouble(word);
            if (Double.isFinite(value))
                return value;
        }
        throw new IllegalArgumentException(message);
    }
}
