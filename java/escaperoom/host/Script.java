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
 * Plays a script headless, in the language of the desktop program's script driver, so that every
 * host can be fed the same input and asked the same questions: wait SECONDS, frames N, tap X Y,
 * down/move/up X Y [FINGER], cancel [FINGER], back, background, foreground, quit, screenshot FILE,
 * state FILE. Points are view points of the 320 x 480 screen. Every touch and key is followed by
 * one frame, and so is the foreground; the background takes none. Quit stops the script (the game
 * is left after it, as at the end of every script).
 */
public final class Script {
    /** A line the script player does not understand: where, and what is wrong. */
    public static final class Mistake extends Exception {
        private static final long serialVersionUID = 1L;
        public final int line;

        Mistake(int line, String message) {
            super(message);
            this.line = line;
        }
    }

    private static final double FRAMES_PER_SECOND = 60;
    // A script is for playing a scene, not for running a day; this keeps a typo from hanging a run.
    private static final double MAX_WAIT_SECONDS = 3600;
    // A phone tracks ten fingers at most, so a larger number is a typo.
    private static final int MAX_FINGER = 10;
    private static final String FINGER_RULE = "a finger is a whole number from 1 to 10";
    // The finger of a touch that names none, as the mouse's.
    private static final int FINGER = 1;

    private interface Action {
        void run(Script script, Game game) throws IOException;
    }

    private static final class Step {
        final int line;
        final Action action;

        Step(int line, Action action) {
            this.line = line;
            this.action = action;
        }
    }

    private final List<Step> steps = new ArrayList<>();
    // Where each finger last touched, so a cancel happens where the finger is.
    private final Map<Integer, float[]> fingers = new HashMap<>();
    private boolean quit;

    public static Script load(Path file) throws IOException, Mistake {
        return parse(new String(Files.readAllBytes(file), StandardCharsets.UTF_8));
    }

    public static Script parse(String text) throws Mistake {
        Script script = new Script();
        int number = 0;
        for (String line : text.split("\n", -1)) {
            ++number;
            int hash = line.indexOf('#');
            String content = (hash < 0 ? line : line.substring(0, hash)).strip();
            if (content.isEmpty())
                continue;
            try {
                script.steps.add(new Step(number, action(content.split("\\s+"))));
            } catch (IllegalArgumentException problem) {
                throw new Mistake(number, problem.getMessage());
            }
        }
        return script;
    }

    /**
     * Plays the script until its end, a quit or the end of the game. A screenshot or state file that
     * cannot be written stops it: the IOException names the file and the script's line.
     */
    public void run(Game game) throws IOException {
        for (Step step : steps) {
            if (game.hasEnded() || quit)
                return;
            try {
                step.action.run(this, game);
            } catch (IOException problem) {
                throw new IOException("line " + step.line + ": " + problem.getMessage(), problem);
            }
        }
    }

    private static Action action(String[] parts) {
        String command = parts[0];
        switch (command) {
        case "wait":
        case "frames": {
            boolean wait = command.equals("wait");
            String message = command + " needs one number of " + (wait ? "seconds" : "frames");
            if (parts.length != 2)
                throw new IllegalArgumentException(message);
            double amount = parse(parts[1], message);
            if (amount < 0)
                throw new IllegalArgumentException(message);
            int count;
            if (wait) {
                if (amount > MAX_WAIT_SECONDS)
                    throw new IllegalArgumentException("wait is limited to an hour");
                count = Math.max(1, (int) Math.round(amount * FRAMES_PER_SECOND));
            } else {
                if (amount != Math.floor(amount) || amount < 1 || amount > MAX_WAIT_SECONDS * FRAMES_PER_SECOND)
                    throw new IllegalArgumentException("frames needs a whole number from 1 to 216000");
                count = (int) amount;
            }
            return (script, game) -> frames(game, count);
        }
        case "tap":
        case "down":
        case "move":
        case "up": {
            boolean tap = command.equals("tap");
            String message = tap ? "tap needs a view point: X Y"
                                 : command + " needs a view point and may name a finger: X Y [FINGER]";
            if (parts.length < 3 || parts.length > (tap ? 3 : 4))
                throw new IllegalArgumentException(message);
            double x = parse(parts[1], message);
            double y = parse(parts[2], message);
            // A coordinate beyond a float's range would reach the game as infinity.
            if (Math.abs(x) > Float.MAX_VALUE || Math.abs(y) > Float.MAX_VALUE)
                throw new IllegalArgumentException(command + " has a view point out of range");
            int finger = parts.length == 4 ? finger(parts[3]) : FINGER;
            float viewX = (float) x;
            float viewY = (float) y;
            if (tap)
                return (script, game) -> {
                    script.touch(game, HostLoop.TOUCH_BEGAN, finger, viewX, viewY);
                    script.touch(game, HostLoop.TOUCH_ENDED, finger, viewX, viewY);
                };
            int phase = command.equals("down") ? HostLoop.TOUCH_BEGAN
                : command.equals("move")       ? HostLoop.TOUCH_MOVED
                                               : HostLoop.TOUCH_ENDED;
            return (script, game) -> script.touch(game, phase, finger, viewX, viewY);
        }
        case "cancel": {
            if (parts.length > 2)
                throw new IllegalArgumentException("cancel takes at most a finger: cancel [FINGER]");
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
        case "screenshot":
        case "state": {
            if (parts.length != 2)
                throw new IllegalArgumentException(command + " needs one file name");
            File file = new File(parts[1]);
            if (command.equals("screenshot"))
                return (script, game) -> screenshot(game, file);
            return (script, game) -> writeState(game, file);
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
        if (word.matches("-?[0-9]{1,9}")) {
            int finger = Integer.parseInt(word);
            if (finger >= 1 && finger <= MAX_FINGER)
                return finger;
        }
        throw new IllegalArgumentException(FINGER_RULE);
    }

    private static void screenshot(Game game, File file) throws IOException {
        BufferedImage frame = game.frame();
        if (frame == null || !ImageIO.write(frame, "png", file))
            throw new IOException("cannot write the screenshot " + file);
    }

    private static void writeState(Game game, File file) throws IOException {
        try {
            Files.write(file.toPath(), game.stateReport().getBytes(StandardCharsets.UTF_8));
        } catch (IOException problem) {
            throw new IOException("cannot write the state " + file, problem);
        }
    }

    private static void nothingMore(String[] parts) {
        if (parts.length != 1)
            throw new IllegalArgumentException(parts[0] + " takes nothing");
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
