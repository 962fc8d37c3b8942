package escaperoom.host;

/**
 * The ad requests as the window shows them: whether the banner is shown (and the network the game
 * chose, which only the host's log names), and a popup ad, which stays until the player clicks it
 * away. Set on the drawing thread, read by the window's.
 */
public final class Ads {
    /** What the ads ask the window to show at one moment. */
    public static final class Shown {
        public final String network;
        public final boolean bannerShown;
        /** The popup ad's type, or null when none waits. */
        public final Integer popupType;

        public Shown(String network, boolean bannerShown, Integer popupType) {
            this.network = network;
            this.bannerShown = bannerShown;
            this.popupType = popupType;
        }
    }

    private String network = "";
    private boolean bannerShown;
    private Integer popupType;
    private Runnable changed = () -> {};

    /** Called after every change, on the thread that made it. */
    public synchronized void onChange(Runnable listener) {
        changed = listener;
    }

    public void select(String name) {
        update(() -> network = name == null ? "" : name);
    }

    public void setBannerShown(boolean shown) {
        update(() -> bannerShown = shown);
    }

    public void showPopup(int type) {
        update(() -> popupType = type);
    }

    public void dismissPopup() {
        update(() -> popupType = null);
    }

    public synchronized Shown shown() {
        return new Shown(network, bannerShown, popupType);
    }

    /**
     * The banner strip's text in `language` (0 Japanese, 1 English), or null when no banner is
     * shown: the place of an ad, never the name of the network behind it, which is the game's own.
     */
    public synchronized String bannerText(int language) {
        return bannerShown ? HostTexts.of(HostTexts.AD_SPACE, language) : null;
    }

    private void update(Runnable change) {
        Runnable listener;
        synchronized (this) {
            change.run();
            listener = changed;
        }
        listener.run();
    }
}
