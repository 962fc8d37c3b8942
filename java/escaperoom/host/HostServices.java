package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.io.File;
import java.net.URI;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;

/**
 * What the host activity answers with: the texts of both languages, the caches folder, the network
 * state, web pages, sharing, the quit question, the view-port, sound and the ad placeholders.
 * It also keeps every host call it was asked, in order, so a test can look at them.
 */
public final class HostServices {
    /** What the window does for the host; headless there is none. */
    public interface Window {
        void askToQuit(String question, String yes, String no);
        /** Puts `text` on the clipboard and says so with `notice` over the game for a moment. */
        void copyToClipboard(String text, String notice);
        void openInBrowser(URI address);
    }

    // An absolute http or https address made only of the characters an address may hold.
    private static final Pattern WEB_ADDRESS =
        Pattern.compile("https?://[A-Za-z0-9\\-._~:?#\\[\\]@!$&'()*+,;=%][A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]*");

    private static HostServices current;

    private final String assets;
    private final int language;
    private final File caches;
    private final boolean online;
    private final Sound sound;
    private final Ads ads = new Ads();
    private final List<String> calls = new ArrayList<>();
    private final int[] viewPoint = new int[4];
    private volatile Window window;

    /**
     * `assets` the game's resource folder, whose strings files the game's library reads; `language`
     * the device's (0 Japanese, 1 English); `caches` the downloads' folder.
     */
    public HostServices(String assets, int language, File caches, boolean online, Sound sound) {
        this.assets = assets;
        this.language = language;
        this.caches = caches;
        this.online = online;
        this.sound = sound;
    }

    /** Makes this the host the activity's static methods answer from. */
    public static synchronized void install(HostServices host) {
        current = host;
    }

    public static synchronized HostServices current() {
        if (current == null)
            throw new IllegalStateException("no host services installed");
        return current;
    }

    public void setWindow(Window window) {
        this.window = window;
    }

    /** Records one call as "Method(arg,arg)"; a null shows as <null>. */
    public synchronized void record(String method, Object... arguments) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int index = 0; index < arguments.length; ++index) {
            if (index > 0)
                line.append(',');
            line.append(arguments[index] == null ? "<null>" : oneLine(arguments[index].toString()));
        }
        calls.add(line.append(')').toString());
    }

    public synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    /** A text in language `index` (-1 the device's), through the game's library; null without it or the text. */
    public String localizedString(String key, int index) {
        int chosen = index == -1 ? language : index;
        if (key == null || !Game.libraryLoaded())
            return null;
        return HostLoop.nativeLocalizedString(assets, key, chosen);
    }

    public String cachesPath() {
        if (!caches.isDirectory() && !caches.mkdirs() && !caches.isDirectory())
            return null;
        return caches.getPath();
    }

    public boolean isOnline() {
        return online;
    }

    public static boolean isWebAddress(String url) {
        return url != null && WEB_ADDRESS.matcher(url).matches();
    }

    public void openURL(String url) {
        if (!isWebAddress(url)) {
            // Not echoed: it may hold anything, terminal control sequences included.
            System.err.println("escape-room: not opening an address that is not a plain http(s) page");
            return;
        }
        if (window != null) {
            window.openInBrowser(URI.create(url));
            return;
        }
        System.err.println("escape-room: open this page in a browser: " + url);
    }

    /** Plays an effect the game asked for ("se06.ogg") on the game's effect player; nothing without the game's library. */
    public void playEffect(String file, boolean loop) {
        if (file != null && Game.libraryLoaded())
            HostLoop.nativePlayEffect(file, loop);
    }

    public void shareText(String text, String image) {
        if (text == null)
            return;
        if (window != null)
            window.copyToClipboard(text, HostTexts.of(HostTexts.COPIED, gameLanguage()));
        System.err.println("escape-room: shared" + (window != null ? " (on the clipboard)" : "") + ": " + oneLine(text)
            + (image != null ? " [picture " + oneLine(image) + "]" : ""));
    }

    public void askToQuit() {
        if (window == null)
            return;
        int chosen = gameLanguage();
        window.askToQuit(text("QuitQuestion", chosen), text("QuitYes", chosen), text("QuitNo", chosen));
    }

    /**
     * The game's language, which the player may have switched since the start, on the drawing
     * thread; the device's elsewhere or without the game.
     */
    public int gameLanguage() {
        int game = Game.libraryLoaded() ? HostLoop.nativeGameLanguage() : -1;
        return game >= 0 ? game : language;
    }

    /** The device's language (0 Japanese, 1 English), which a first start plays in. */
    public int deviceLanguage() {
        return language;
    }

    // A text in `index`'s language, or its key when the strings file lacks it.
    private String text(String key, int index) {
        String value = localizedString(key, index);
        return value != null ? value : key;
    }

    public synchronized void setViewPoint(int left, int bottom, int right, int top) {
        viewPoint[0] = left;
        viewPoint[1] = bottom;
        viewPoint[2] = right;
        viewPoint[3] = top;
    }

    public Sound sound() {
        return sound;
    }

    public Ads ads() {
        return ads;
    }

    // Control characters (line breaks, escape sequences) become spaces, so a text stays one line.
    /** What the player or the log is told stays one line of plain text, whatever a file name holds. */
    static String oneLine(String text) {
        StringBuilder out = new StringBuilder(text.length());
        text.codePoints().forEach(c -> out.appendCodePoint(Character.isISOControl(c) ? ' ' : c));
        return out.toString();
    }
}
