import escaperoom.host.Ads;
import escaperoom.host.DataFolders;
import escaperoom.host.Overlay;
import escaperoom.host.Picture;
import java.util.List;
import java.util.Map;

/**
 * The Java window's rules, without a window: where the picture goes at any size (the engine's
 * picture rule), where a window pixel is in view points, which presses the host's own picture
 * keeps from the game, and the folders it keeps its data in.
 */
public final class WindowRules {
    private WindowRules() {}

    public static void main(String[] arguments) {
        System.loadLibrary("escape_game");
        // The engine's rule, as the window gets it: every field in place, whole pixels on request.
        Object[][] fits = {
            // space        whole pixels  x    y    width height scale smooth
            { 640, 960,     false,        0,   0,   640, 960,   2,    false },
            { 1350, 720,    false,        435, 0,   480, 720,   2,    true },   // Xvfb's 1366 x 768 less the title bar
            { 1366, 768,    false,        427, 0,   512, 768,   2,    true },   // fullscreen there
            { 1920, 1080,   false,        640, 60,  640, 960,   2,    false },  // 2x fills 89 % of the height
            { 300, 400,     false,        16,  0,   267, 400,   1,    true },   // smaller than the art
            { 1350, 720,    true,         515, 120, 320, 480,   1,    false },
            { 300, 400,     true,         -10, -40, 320, 480,   1,    false },  // 1x at least, cut at the edges
            { 0, 960,       false,        0,   0,   0,   0,     1,    false },
        };
        for (Object[] fit : fits) {
            Picture picture = Picture.fit((Integer) fit[0], (Integer) fit[1], (Boolean) fit[2]);
            Checks.expect("the picture in " + fit[0] + " x " + fit[1] + (Boolean.TRUE.equals(fit[2]) ? " in whole pixels" : ""),
                List.of(picture.x, picture.y, picture.width, picture.height, picture.wholeScale, picture.smooth),
                List.of(fit[3], fit[4], fit[5], fit[6], fit[7], fit[8]));
        }
        // The frame is written at wholeScale times the art when the linear step follows, else at the picture's size.
        Picture filtered = Picture.fit(1350, 720, false);
        Checks.expect("the filter's image", filtered.imageWidth() + "x" + filtered.imageHeight(), "640x960");
        Picture whole = Picture.fit(1350, 720, true);
        Checks.expect("a whole scale's image", whole.imageWidth() + "x" + whole.imageHeight(), "320x480");
        // Window pixels to view points, through the picture, kept to a 64th of a point.
        double[][] points = {
            // window x, y    view x, y
            { 435, 0,         0, 0 },
            { 915, 720,       320, 480 },
            { 675, 360,       160, 240 },
            { 436, 1,         43 / 64.0, 43 / 64.0 },  // two thirds of a point
            { 400, -30,       -23.328125, -20 },        // beside the picture: the game is told where
        };
        for (double[] point : points) {
            double[] view = filtered.viewPoint(point[0], point[1]);
            Checks.expect("the view point under (" + point[0] + ", " + point[1] + ")", view[0] + ", " + view[1],
                point[2] + ", " + point[3]);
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
