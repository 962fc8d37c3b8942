package escaperoom.host;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.Clip;

/**
 * The host's sound: plays the game's effects and its music with Java Sound. The game names Ogg
 * files; Java Sound reads no Ogg, so the build puts a WAV copy of each sound in `folder` and this
 * plays "<base name>.wav" from there. Without a folder (headless) it plays nothing.
 */
public final class Sound {
    private final File folder;
    private final List<Clip> effects = new ArrayList<>();
    private Clip music;

    public Sound(File folder) {
        this.folder = folder;
    }

    /** An effect by the file name the game gave ("se06.ogg"). */
    public void playFile(String file, boolean loop) {
        Clip clip = open(file);
        if (clip == null)
            return;
        synchronized (this) {
            effects.removeIf(old -> {
                if (old.isRunning())
                    return false;
                old.close();
                return true;
            });
            effects.add(clip);
        }
        start(clip, loop);
    }

    /** Plays what the engine's sound queue asked for: "kind TAB id TAB loop TAB path". */
    public void perform(String request) {
        String[] parts = request.split("\t", 4);
        if (parts.length < 4)
            return;
        boolean loop = parts[2].equals("1");
        switch (parts[0]) {
        case "effect":
            playFile(parts[3], loop);
            break;
        case "stopEffects":
            stopEffects();
            break;
        case "music":
            playMusic(parts[3], loop);
            break;
        case "stopMusic":
            stopMusic();
            break;
        case "pauseMusic":
            if (music != null)
                music.stop();
            break;
        case "resumeMusic":
            if (music != null)
                music.start();
            break;
        default:
            break;
        }
    }

    public synchronized void stopEffects() {
        for (Clip clip : effects)
            clip.close();
        effects.clear();
    }

    public void close() {
        stopEffects();
        stopMusic();
    }

    private void playMusic(String file, boolean loop) {
        stopMusic();
        music = open(file);
        if (music != null)
            start(music, loop);
    }

    private void stopMusic() {
        if (music != null)
            music.close();
        music = null;
    }

    private static void start(Clip clip, boolean loop) {
        if (loop)
            clip.loop(Clip.LOOP_CONTINUOUSLY);
        else
            clip.start();
    }

    private Clip open(String file) {
        if (folder == null)
            return null;
        String name = new File(file).getName();
        int dot = name.lastIndexOf('.');
        File wav = new File(folder, (dot < 0 ? name : name.substring(0, dot)) + ".wav");
        if (!wav.isFile())
            return null;
        try (AudioInputStream stream = AudioSystem.getAudioInputStream(wav)) {
            Clip clip = AudioSystem.getClip();
            clip.open(stream);
            return clip;
        } catch (Exception | LinkageError problem) {
            // No sound device, or a sound it cannot play: the game goes on silently.
            return null;
        }
    }
}
