package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;

/**
 * Plays a script headless, in the language of the desktop program's script driver, so that both
 * hosts can be fed the same input: wait SECONDS, frames N, tap X Y, down/move/up X Y [FINGER],
 * cancel [FINGER], back, menu, background, foreground, quit, screenshot FILE. Points are view
 * points of the 320 x 480 screen. Every touch and key is followed by one frame, and so is the
 * foreground; the background takes none. Quit stops the script (the game is left after it).
 */
public final class Script {
    private static final double FRAMES_PER_SECOND = 60;
    private static final double MAX_WAIT_SECONDS = 3600;
    // The finger of a touch that names none, as the mouse's.
    private static final int FINGER = 1;

    private interface Step {
        void run(Script script, Game game) throws IOException;
    }

    private final List<Step> steps = new ArrayList<>();
    // Where each finger last touched, so a cancel happens where the finger is.
    private final Map<Integer, float[]> fingers = new HashMap<>();
    private boolean quit;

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
            if (game.hasEnded() || quit)
                return;
            step.run(this, game);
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
            return (script, game) -> frames(game, frames);
        }
        case "frames": {
            double count = number(parts, "frames needs a whole number from 1 to 216000");
            if (count != Math.floor(count) || count < 1 || count > MAX_WAIT_SECONDS * FRAMES_PER_SECOND)
                throw new IllegalArgumentException("frames needs a whole number from 1 to 216000");
            return (script, game) -> frames(game, (int) count);
        }
        case "tap":
        case "down":
        case "move":
        case "up": {
            boolean tap = command.equals("tap");
            String message = command + " needs a view point: X Y" + (tap ? "" : " [FINGER]");
            if (parts.length != 3 && (tap || parts.length != 4))
                throw new IllegalArgumentException(message);
            float x = (float) parse(parts[1], message);
            float y = (float) parse(parts[2], message);
            int finger = parts.length == 4 ? finger(parts[3]) : FINGER;
            if (tap)
                return (script, game) -> {
                    script.touch(game, HostLoop.TOUCH_BEGAN, finger, x, y);
                    script.touch(game, HostLoop.TOUCH_ENDED, finger, x, y);
                };
            int phase = command.equals("down") ? HostLoop.TOUCH_BEGAN
                : command.equals("move")       ? HostLoop.TOUCH_MOVED
                                               : HostLoop.TOUCH_ENDED;
            return (script, game) -> script.touch(game, phase, finger, x, y);
        }
        case "cancel": {
            if (parts.length > 2)
                throw new IllegalArgumentException("cancel takes at most a finger");
            int finger = parts.length == 2 ? finger(parts[1]) : FINGER;
            return (script, game) -> {
                float[] at = script.fingers.getOrDefault(finger, new float[2]);
                script.touch(game, HostLoop.TOUCH_CANCELLED, finger, at[0], at[1]);
            };
        }
        case "back":
            nothingMore(parts);
            return (script, game) -> {
                game.back();
                frames(game, 1);
            };
        case "menu":
            nothingMore(parts);
            return (script, game) -> {
                game.menu();
                frames(game, 1);
            };
        case "background":
            nothingMore(parts);
            return (script, game) -> game.pause();
        case "foreground":
            nothingMore(parts);
            return (script, game) -> {
                game.resume();
                frames(game, 1);
            };
        case "quit":
            nothingMore(parts);
            return (script, game) -> script.quit = true;
        case "screenshot": {
            if (parts.length != 2)
                throw new IllegalArgumentException("screenshot needs one file name");
            File file = new File(parts[1]);
            return (script, game) -> screenshot(game, file);
        }
        default:
            throw new IllegalArgumentException("unknown command \"" + command + "\"");
        }
    }

    private static void frames(Game game, int count) {
        for (int frame = 0; frame < count && !game.hasEnded(); ++frame)
            game.step();
    }

    private void touch(Game game, int phase, int finger, float x, float y) {
        game.touch(phase, finger, x, y);
        if (phase == HostLoop.TOUCH_ENDED || phase == HostLoop.TOUCH_CANCELLED)
            fingers.remove(finger);
        else
            fingers.put(finger, new float[] { x, y });
        frames(game, 1);
    }

    private static int finger(String word) {
        if (word.matches("[0-9]{1,2}")) {
            int finger = Integer.parseInt(word);
            if (finger >= 1 && finger <= 10)
                return finger;
        }
        throw new IllegalArgumentException("a finger is a whole number from 1 to 10");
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
