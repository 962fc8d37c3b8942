import escaperoom.host.Ads;
import escaperoom.host.DataFolders;
import escaperoom.host.Overlay;
import escaperoom.host.PictureFit;
import java.awt.Rectangle;
import java.util.Map;

/**
 * The Java window's rules, without a window: where the picture goes at any size (the desktop's
 * whole-scale rule), which presses the host's own picture keeps from the game, and the folders
 * it keeps its data in.
 */
public final class WindowRules {
    private WindowRules() {}

    public static void main(String[] arguments) {
        int[][] fits = {
            // window           x    y    width height
            { 640, 960,         0,   0,   640, 960 },
            { 700, 1000,        30,  20,  640, 960 },  // a whole scale, letterboxed
            { 1366, 720,        523, 120, 320, 480 },  // 1x: 2x would need 960 rows
            { 1920, 1440,       480, 0,   960, 1440 },
            { 959, 1439,        159, 239, 640, 960 },  // just short of 3x
            { 319, 480,         0,   0,   319, 479 },  // just short of 1x: shrunk, keeping the shape
            { 0, 960,           0,   0,   0,   0 },
        };
        for (int[] fit : fits) {
            Rectangle box = PictureFit.letterbox(fit[0], fit[1]);
            Checks.expect("the picture in " + fit[0] + " x " + fit[1], box, new Rectangle(fit[2], fit[3], fit[4], fit[5]));
        }

        Ads.Shown nothing = new Ads.Shown("", false, null);
        Ads.Shown banner = new Ads.Shown("performEventAdMob", true, null);
        Ads.Shown popup = new Ads.Shown("", false, 2);
        Overlay.Question question = new Overlay.Question("Quit the game?", "Yes", "No");
        Object[][] presses = {
            { "the banner band without a banner", nothing, null, 160.0, 460.0, Overlay.Part.NONE },
            { "the banner band with a banner", banner, null, 160.0, 460.0, Overlay.Part.BANNER },
            { "the banner band's top edge", banner, null, 160.0, 430.0, Overlay.Part.BANNER },
            { "just above the banner band", banner, null, 160.0, 429.9, Overlay.Part.NONE },
            { "the popup box", popup, null, 250.0, 450.0, Overlay.Part.POPUP },
            { "beside the popup box", popup, null, 100.0, 450.0, Overlay.Part.NONE },
            { "the wall under a popup", popup, null, 250.0, 200.0, Overlay.Part.NONE },
            { "yes", banner, question, 100.0, 260.0, Overlay.Part.QUIT_YES },
            { "no", nothing, question, 200.0, 260.0, Overlay.Part.QUIT_NO },
            { "the game behind the question", nothing, question, 160.0, 100.0, Overlay.Part.QUIT_VEIL },
            { "the banner behind the question", banner, question, 160.0, 460.0, Overlay.Part.QUIT_VEIL },
        };
        for (Object[] press : presses)
            Checks.expect("a press on " + press[0],
                Overlay.partAt((Ads.Shown) press[1], (Overlay.Question) press[2], (Double) press[3], (Double) press[4]), press[5]);

        Object[][] folders = {
            { "--data-dir", "/tmp/d", Map.of("XDG_DATA_HOME", "/x"), "/h", "/tmp/d", "/tmp/d/caches" },
            { "XDG folders", null, Map.of("XDG_DATA_HOME", "/x/data", "XDG_CACHE_HOME", "/x/cache"), "/h",
              "/x/data/escape-room-java", "/x/cache/escape-room-java" },
            { "no XDG folders", null, Map.of(), "/h", "/h/.local/share/escape-room-java", "/h/.cache/escape-room-java" },
            { "relative XDG folders", null, Map.of("XDG_DATA_HOME", "x", "XDG_CACHE_HOME", ""), "/h",
              "/h/.local/share/escape-room-java", "/h/.cache/escape-room-java" },
        };
        for (Object[] folder : folders) {
            @SuppressWarnings("unchecked")
            DataFolders chosen = DataFolders.choose((String) folder[1], (Map<String, String>) folder[2], (String) folder[3]);
            Checks.expect("the data folder with " + folder[0], chosen.data.getPath(), folder[4]);
            Checks.expect("the caches folder with " + folder[0], chosen.caches.getPath(), folder[5]);
        }
        Checks.check("no folders without a home", DataFolders.choose(null, Map.of(), null).data == null);

        Checks.finish("the window's rules hold");
    }
}
