import escaperoom.engine.HostLoop;
import escaperoom.host.Game;
import escaperoom.host.Script;
import escaperoom.host.Sound;
import java.io.File;
import jp.co.kestrowe.commonlib.ActivityBase;

/**
 * A phone keeps the process when the activity finishes: three activities, one after the other in
 * one JVM, each on a thread of its own. The first plays a new game to the small silver key and is
 * left by the back path and quit; the second starts a fresh game, which continues from that save,
 * and ends through the game's own exit; the third starts again and still finds the key.
 *   Relaunch ASSET_DIR DATA_DIR
 */
public final class Relaunch {
    private Relaunch() {}

    // From the title: a new game, wall 4, the small silver key taken.
    private static final String TO_THE_KEY = String.join("\n", "wait 3", "tap 88 326", "wait 0.5", "tap 104 297",
        "wait 2", "tap 55 326", "wait 1", "tap 160 92", "wait 1", "tap 160 192", "wait 0.5", "");
    // From the title: continue.
    private static final String CONTINUE = String.join("\n", "wait 3", "tap 232 326", "wait 2", "");

    public static void main(String[] arguments) throws Exception {
        String assets = arguments[0];
        File data = new File(arguments[1]);
        Checks.installHost(assets, data, false);

        String first = Checks.onOtherThread(() -> {
            Game game = start(assets, data, "the first activity");
            Script.parse(TO_THE_KEY).run(game);
            String state = game.stateReport();
            game.leave();
            Checks.expect("a frame after the first activity quit", HostLoop.nativeDrawFrame(), HostLoop.ENDED);
            Checks.expect("the first activity's touches after it quit",
                HostLoop.nativeTouchesInView(0, new int[] { 1 }, new float[] { 1 }, new float[] { 1 }), HostLoop.ENDED);
            return state;
        });
        String items = Checks.arrayField(first, "items");
        Checks.check("the first activity took an item (" + items + ")", items != null && !items.equals("[]"));

        String second = Checks.onOtherThread(() -> {
            Game game = start(assets, data, "the second activity");
            Checks.expect("the second game's first frame is its first", HostLoop.nativeFrameNumber(), 1L);
            String fresh = game.stateReport();
            Checks.expect("the second game starts on the launch screen", Checks.valueField(fresh, "screen"), "\"LaunchLayer\"");
            Checks.check("the second game's record starts with its own start",
                fresh.contains("\"host_calls\": [\n    {\n      \"class\": \"jp/co/kestrowe/commonlib/ActivityBase\",\n      \"method\": \"SetGLViewPoint\""));
            Script.parse(CONTINUE).run(game);
            String state = game.stateReport();
            // Left as the quit question's yes leaves it: the background saves, then the game's own exit.
            game.pause();
            ActivityBase.NativeCallExit();
            Checks.expect("a frame after the game's own exit", HostLoop.nativeDrawFrame(), HostLoop.ENDED);
            return state;
        });
        Checks.expect("the second activity continues in the game", Checks.valueField(second, "screen"), "\"GameMainLayer\"");
        Checks.expect("the second activity's items", Checks.arrayField(second, "items"), items);
        Checks.expect("the second activity's wall", Checks.valueField(second, "wall"), Checks.valueField(first, "wall"));
        Checks.expect("the second activity's flags", Checks.arrayField(second, "flags"), Checks.arrayField(first, "flags"));

        String third = Checks.onOtherThread(() -> {
            Game game = start(assets, data, "the third activity");
            Script.parse(CONTINUE).run(game);
            String state = game.stateReport();
            game.leave();
            return state;
        });
        Checks.expect("the third activity's items", Checks.arrayField(third, "items"), items);

        Checks.finish("three activities in one process, each continuing from the one before");
    }

    private static Game start(String assets, File data, String what) {
        Game game = new Game(new Sound(null), 640, 960);
        Game.Start start = new Game.Start();
        start.resourceRoot = assets;
        start.writablePath = data.getPath();
        start.seed = 7;
        start.recordForReport = true;
        try {
            game.start(start);
        } catch (IllegalStateException problem) {
            throw new IllegalStateException(what + " could not start: " + problem.getMessage(), problem);
        }
        Checks.check(what + " draws its first frame", game.step());
        return game;
    }
}
