import escaperoom.host.Game;
import escaperoom.host.HostServices;
import escaperoom.host.Sound;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import jp.co.kestrowe.commonlib.ActivityBase;
import jp.co.kestrowe.commonlib.AdActivity;

/**
 * The Java host's answers to the game's host calls, headless and without a game: texts by language
 * (read by the game's library from strings files of the test's own), the caches folder, the network
 * state, which addresses may be opened, and the log of every call.   HostAnswers WORK_DIR
 */
public final class HostAnswers {
    private static final List<String> failures = new ArrayList<>();

    private HostAnswers() {}

    public static void main(String[] arguments) throws IOException {
        File work = new File(arguments[0]);
        work.mkdirs();
        File assets = new File(work, "assets");
        assets.mkdirs();
        write(new File(assets, "strings_ja.txt"), "# comment\nlangCode = 0\nHowTo = 一行目\\n二行目\n");
        write(new File(assets, "strings_en.txt"), "langCode = 1\nHowTo =   back\\\\slash  \n");
        HostServices host = new HostServices(assets.getPath(), 0, new File(work, "caches"), false, new Sound(null));
        HostServices.install(host);
        Game.loadLibrary();

        expect("device language", ActivityBase.LocalizedString("langCode", -1), "0");
        expect("Japanese with a line break", ActivityBase.LocalizedString("HowTo", 0), "一行目\n二行目");
        expect("English, trimmed, escaped backslash", ActivityBase.LocalizedString("HowTo", 1), "back\\slash");
        expect("unknown key", ActivityBase.LocalizedString("Nothing", 1), null);
        expect("unknown language", ActivityBase.LocalizedString("HowTo", 2), null);
        expect("null key", ActivityBase.LocalizedString(null, 1), null);
        // A damaged file gives no text at all, not the lines before the damage.
        for (String bad : new String[] { "key without value", "HowTo = 1\nHowTo = 2", "HowTo = \\t" }) {
            write(new File(assets, "strings_en.txt"), "langCode = 1\n" + bad + "\n");
            expect("a strings file that is not well-formed: " + bad.replace("\n", "\\n"), host.localizedString("langCode", 1), null);
        }

        String caches = ActivityBase.GetCachesPath();
        check("the caches folder is made", caches != null && new File(caches).isDirectory()
            && new File(caches).getParentFile().equals(work));
        check("offline", !ActivityBase.IsInternetConnection());
        check("no promoted app counts as installed", !ActivityBase.IsInstalledApp("jp.co.kestrowe.other"));

        String[][] addresses = {
            { "https://example.org/app?id=1", "true" },
            { "http://example.org", "true" },
            { "ftp://example.org", "false" },
            { "javascript:alert(1)", "false" },
            { "file:///etc/passwd", "false" },
            { "http:///etc/passwd", "false" },
            { "https://", "false" },
            { "https://example.org/a b", "false" },
            { "https://example.org/\n--help", "false" },
            { "HTTPS://example.org", "false" },
        };
        for (String[] address : addresses)
            expect("opens " + address[0].replace("\n", "\\n"), String.valueOf(HostServices.isWebAddress(address[0])), address[1]);
        check("a null address is not a page", !HostServices.isWebAddress(null));

        // Headless, the calls with nothing to show are still answered and logged.
        ActivityBase.OpenURL("javascript:alert(1)");
        ActivityBase.SendShareText("line one\nline two", null);
        ActivityBase.ShowQuitMessageBox();
        ActivityBase.SetGLViewPoint(0, 0, 640, 960);
        ActivityBase.PlayEffectAsync(0, "se06.ogg");
        AdActivity.SelectViewAd("performEventAdMob");
        AdActivity.showAdBanner();
        // The strip says where an ad goes, never the game's name of a network.
        expect("the banner in English", host.ads().bannerText(1), "Ad space");
        expect("the banner in Japanese", host.ads().bannerText(0), "広告枠");
        AdActivity.hideAdBanner();
        expect("a hidden banner", host.ads().bannerText(1), null);
        AdActivity.ShowPopupAdView(2);

        List<String> calls = host.calls();
        List<String> expected = List.of("LocalizedString(langCode,-1)", "LocalizedString(HowTo,0)",
            "LocalizedString(HowTo,1)", "LocalizedString(Nothing,1)", "LocalizedString(HowTo,2)",
            "LocalizedString(<null>,1)", "GetCachesPath()", "IsInternetConnection()",
            "IsInstalledApp(jp.co.kestrowe.other)", "OpenURL(javascript:alert(1))",
            "SendShareText(line one line two,<null>)", "ShowQuitMessageBox()", "SetGLViewPoint(0,0,640,960)",
            "PlayEffectAsync(0,se06.ogg)", "SelectViewAd(performEventAdMob)", "showAdBanner()", "hideAdBanner()",
            "ShowPopupAdView(2)");
        expect("the host call log", String.join("\n", calls), String.join("\n", expected));
        Files.deleteIfExists(new File(caches).toPath());

        if (!failures.isEmpty()) {
            failures.forEach(System.err::println);
            System.exit(1);
        }
        System.out.println("every host answer as expected");
    }

    private static void expect(String what, String actual, String expected) {
        if (actual == null ? expected != null : !actual.equals(expected))
            failures.add(what + ": got " + actual + ", expected " + expected);
    }

    private static void check(String what, boolean holds) {
        if (!holds)
            failures.add("not so: " + what);
    }

    private static void write(File file, String text) throws IOException {
        Files.write(file.toPath(), text.getBytes(StandardCharsets.UTF_8));
    }
}
