package escaperoom.host;

/**
 * The texts the host shows itself, in the game's two languages (0 Japanese, 1 English): they are
 * the host's, not the game's, so they are not in the game's strings files.
 */
final class HostTexts {
    /** Where the phone shows an ad. */
    static final String[] AD_SPACE = { "広告枠", "Ad space" };
    /** A shared text went to the clipboard. */
    static final String[] COPIED = { "クリップボードにコピーしました", "Copied to the clipboard" };
    /** The title of the message of a start that failed. */
    static final String[] CANNOT_START = { "ゲームを始められません", "The game cannot start" };

    private HostTexts() {}

    /** `text` in `language`; English for anything but Japanese. */
    static String of(String[] text, int language) {
        return text[language == 0 ? 0 : 1];
    }
}
