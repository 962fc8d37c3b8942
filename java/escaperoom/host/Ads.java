package escaperoom.host;

/** The ad requests as the window shows them: a placeholder strip naming the network. */
public final class Ads {
    private static final long POPUP_MILLIS = 3000;

    private String network = "";
    private boolean bannerShown;
    private long popupUntil;
    private int popupType;

    public synchronized void select(String name) {
        network = name == null ? "" : name;
    }

    public synchronized void setBannerShown(boolean shown) {
        bannerShown = shown;
    }

    public synchronized void showPopup(int type) {
        popupType = type;
        popupUntil = System.currentTimeMillis() + POPUP_MILLIS;
    }

    /** The strip's text, or null when no banner is shown. */
    public synchronized String bannerText() {
        if (System.currentTimeMillis() < popupUntil)
            return "popup ad " + popupType + " (placeholder)";
        if (!bannerShown)
            return null;
        return "ad banner: " + (network.isEmpty() ? "(no network chosen)" : network);
    }
}
