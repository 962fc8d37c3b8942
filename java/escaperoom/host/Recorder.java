package escaperoom.host;

import java.io.BufferedWriter;
import java.io.Closeable;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/**
 * Writes what the player did in the window as a script in the drivers' language, so that played
 * back headless (by this host's player or the desktop program's) it runs the same frames with the
 * same input and reaches the same picture and state. Every command of a script that touches the
 * game runs one frame after it ("down", "up", "back", "foreground"; "background" none), so the
 * window hands the game at most one such input per frame, and the frames between two inputs
 * become "frames N". Each line is written as it happens, so a run that breaks off keeps its start.
 */
public final class Recorder implements Closeable {
    // The most frames one line of a script may run.
    private static final long MOST_FRAMES_A_LINE = 216000;

    private final BufferedWriter out;
    // The frames the script has run after its last line.
    private long scriptFrames;

    /** Starts the script in `file` with `header`, comment lines that name what a replay needs. */
    public Recorder(Path file, List<String> header) throws IOException {
        out = Files.newBufferedWriter(file, StandardCharsets.UTF_8);
        for (String line : header)
            write("# " + line);
    }

    /**
     * `command` given to the game after `framesRun` frames; `runsFrame` when the script runs a frame
     * after it. An input before the frame of the one before has run cannot be written as a script.
     */
    public void input(long framesRun, String command, boolean runsFrame) throws IOException {
        if (framesRun < scriptFrames)
            throw new IllegalStateException("\"" + command + "\" came " + (scriptFrames - framesRun)
                + " frame(s) before the script can give it");
        catchUp(framesRun);
        write(command);
        if (runsFrame)
            ++scriptFrames;
    }

    /** The run ended after `framesRun` frames: the frames since the last input, and the file closed. */
    public void end(long framesRun) throws IOException {
        catchUp(framesRun);
        close();
    }

    @Override
    public void close() throws IOException {
        out.close();
    }

    private void catchUp(long framesRun) throws IOException {
        while (framesRun > scriptFrames) {
            long frames = Math.min(framesRun - scriptFrames, MOST_FRAMES_A_LINE);
            write("frames " + frames);
            scriptFrames += frames;
        }
    }

    private void write(String line) throws IOException {
        out.write(line);
        out.write('\n');
        out.flush();
    }
}
