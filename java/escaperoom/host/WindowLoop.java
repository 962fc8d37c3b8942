package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.io.IOException;
import java.util.ArrayDeque;
import java.util.Locale;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import jp.co.kestrowe.commonlib.ActivityBase;

/**
 * The window's drawing thread: the input the window posts, handed to the game at most one per
 * frame (a script runs a frame after each, so a recording plays back the same), the frames the
 * clock owes through the engine's loop, and the picture written only when a frame is new or the
 * window's size changed; between turns it sleeps until the next frame is owed or input comes.
 */
public final class WindowLoop {
    /** What the window asks of the game. */
    public static final class Input {
        public enum Kind {
            // A finger (the mouse) went down, moved, went up or was taken away, at a view point.
            TOUCH,
            BACK,
            BACKGROUND,
            FOREGROUND,
            // The quit question answered yes: the background (it saves), then the game's own exit.
            QUIT,
            // The window closed: the game leaves as at the end of a script.
            LEAVE,
            // The window has a new size or scaling: the picture is written again.
            REFIT,
        }

        final Kind kind;
        final int phase;
        final float x;
        final float y;

        private Input(Kind kind, int phase, float x, float y) {
            this.kind = kind;
            this.phase = phase;
            this.x = x;
            this.y = y;
        }

        public static Input touch(int phase, float viewX, float viewY) {
            return new Input(Kind.TOUCH, phase, viewX, viewY);
        }

        public static Input of(Kind kind) {
            return new Input(kind, 0, 0, 0);
        }
    }

    /** Where the picture goes: told on the drawing thread to write the last frame again. */
    public interface Screen {
        void present();
    }

    // The mouse is the one finger, as in scripts.
    static final int FINGER = 1;

    private final Game game;
    private final Screen screen;
    private final Recorder recorder;
    private final Integer frameLimit;
    private final LinkedBlockingQueue<Input> posted = new LinkedBlockingQueue<>();
    // Taken from the queue, waiting for the frame of the input before; the drawing thread only.
    private final ArrayDeque<Input> waiting = new ArrayDeque<>();
    // The game may take the next input once this many frames have run.
    private long nextInputFrame;
    private boolean paused;
    // Where the finger last touched the game, for a cancel, as a script's player keeps it.
    private float fingerX;
    private float fingerY;
    private long lastTurn;
    private boolean turned;
    private String recordingProblem;

    /** `recorder` may be null; `frameLimit` (null for none) ends the game after that many frames. */
    public WindowLoop(Game game, Screen screen, Recorder recorder, Integer frameLimit) {
        this.game = game;
        this.screen = screen;
        this.recorder = recorder;
        this.frameLimit = frameLimit;
    }

    /** From any thread. */
    public void post(Input input) {
        posted.add(input);
    }

    /** Turns until the game has ended, sleeping between turns; the drawing thread. */
    void run() throws InterruptedException {
        while (turn(System.nanoTime())) {
            long wait = nanosUntilNextFrame();
            Input input = wait > 0 ? posted.poll(wait, TimeUnit.NANOSECONDS) : null;
            if (input != null)
                waiting.add(input);
        }
    }

    /**
     * One turn at the clock's `now` (nanoseconds): the input that may be taken, the frames owed
     * since the last turn and the picture when one is new; false once the game has ended, when the
     * recording is closed.
     */
    public boolean turn(long now) {
        takeInput();
        if (!game.hasEnded()) {
            if (game.advance(turned ? (now - lastTurn) / 1e9 : 0))
                screen.present();
            lastTurn = now;
            turned = true;
            if (frameLimit != null && game.framesRun() >= frameLimit)
                game.leave();
        }
        if (!game.hasEnded())
            return true;
        record(() -> recorder.end(game.framesRun()));
        return false;
    }

    /** How long until the engine owes the next frame. */
    public long nanosUntilNextFrame() {
        return (long) (game.secondsUntilNextFrame() * 1e9);
    }

    /** Why the recording stopped, or null while it goes on (or there is none). */
    public String recordingProblem() {
        return recordingProblem;
    }

    private void takeInput() {
        posted.drainTo(waiting);
        while (!waiting.isEmpty() && !game.hasEnded()) {
            Input next = waiting.peekFirst();
            if (next.kind == Input.Kind.REFIT) {
                waiting.pollFirst();
                screen.present();
                continue;
            }
            // The game takes one input per frame, as a script gives it; closing never waits.
            if (next.kind != Input.Kind.LEAVE && game.framesRun() < nextInputFrame)
                return;
            waiting.pollFirst();
            // Of moves that queued up, the last is where the finger is.
            while (isMove(next) && isMove(waiting.peekFirst()))
                next = waiting.pollFirst();
            apply(next);
        }
    }

    private static boolean isMove(Input input) {
        return input != null && input.kind == Input.Kind.TOUCH && input.phase == HostLoop.TOUCH_MOVED;
    }

    private void apply(Input input) {
        long frames = game.framesRun();
        switch (input.kind) {
        case TOUCH:
            // A window in the background shows nothing to touch.
            if (paused)
                return;
            if (input.phase == HostLoop.TOUCH_BEGAN || input.phase == HostLoop.TOUCH_MOVED) {
                fingerX = input.x;
                fingerY = input.y;
            }
            if (input.phase == HostLoop.TOUCH_CANCELLED)
                game.touch(input.phase, FINGER, fingerX, fingerY);
            else
                game.touch(input.phase, FINGER, input.x, input.y);
            given(frames, touchCommand(input), true);
            break;
        case BACK:
            if (paused)
                return;
            game.back();
            given(frames, "back", true);
            break;
        case BACKGROUND:
            if (paused)
                return;
            game.pause();
            paused = true;
            given(frames, "background", false);
            break;
        case FOREGROUND:
            if (!paused)
                return;
            game.resume();
            paused = false;
            given(frames, "foreground", true);
            break;
        case QUIT:
            if (!paused) {
                game.pause();
                paused = true;
                given(frames, "background", false);
            }
            ActivityBase.NativeCallExit();
            game.leave();
            break;
        case LEAVE:
            game.leave();
            break;
        case REFIT:
            // Taken by takeInput before it reaches here.
            break;
        }
    }

    // The input was given after `frames` frames; the next waits for the frame a script runs after it.
    private void given(long frames, String command, boolean runsFrame) {
        nextInputFrame = frames + (runsFrame ? 1 : 0);
        record(() -> recorder.input(frames, command, runsFrame));
    }

    private static String touchCommand(Input input) {
        switch (input.phase) {
        case HostLoop.TOUCH_BEGAN:
            return "down " + number(input.x) + " " + number(input.y);
        case HostLoop.TOUCH_MOVED:
            return "move " + number(input.x) + " " + number(input.y);
        case HostLoop.TOUCH_ENDED:
            return "up " + number(input.x) + " " + number(input.y);
        default:
            return "cancel";
        }
    }

    // A view point as the script's reader takes it back to the same float: view points are kept to
    // a 64th of a point, which six decimals hold exactly.
    private static String number(float value) {
        String text = String.format(Locale.ROOT, "%.6f", value);
        text = text.replaceAll("0+$", "");
        return text.endsWith(".") ? text.substring(0, text.length() - 1) : text;
    }

    private interface Write {
        void run() throws IOException;
    }

    // A recording that cannot be written stops, and the game goes on.
    private void record(Write write) {
        if (recorder == null || recordingProblem != null)
            return;
        try {
            write.run();
        } catch (IOException problem) {
            recordingProblem = problem.getMessage();
            try {
                recorder.close();
            } catch (IOException ignored) {
                // Already failing; the first problem is the one to report.
            }
        }
    }
}
