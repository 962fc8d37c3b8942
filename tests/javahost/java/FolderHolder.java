import escaperoom.engine.HostLoop;
import escaperoom.host.Game;
import escaperoom.host.Sound;
import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

/**
 * The first copy of the game on a data folder, for OneCopyPerFolder: starts a new game, takes the
 * small silver key and saves, says "holding" on its output and holds the folder until a line comes
 * on its input; then turns once, leaves the game (which saves) and writes its state.
 *   FolderHolder ASSET_DIR DATA_DIR STATE_FILE
 */
public final class FolderHolder {
    private FolderHolder() {}

    public static void main(String[] arguments) throws Exception {
        String assets = arguments[0];
        File data = new File(arguments[1]);
        Checks.installHost(assets, data, false);
        Game game = new Game(new Sound(null), 640, 960);
        Game.Start start = new Game.Start();
        start.resourceRoot = assets;
        start.writablePath = data.getPath();
        start.seed = 5;
        start.recordForReport = true;
        game.start(start);
        frames(game, 180);
        tap(game, 88, 326);      // new game
        frames(game, 30);
        tap(game, 104, 297);     // yes, start over
        frames(game, 120);
        tap(game, 55, 326);      // turn left to wall 4
        frames(game, 60);
        tap(game, 160, 92);      // zoom onto the mark high on the wall
        frames(game, 60);
        tap(game, 160, 192);     // take the small silver key
        frames(game, 30);
        game.pause();            // the game saves
        game.resume();
        System.out.println("holding");
        System.out.flush();
        new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8)).readLine();
        tap(game, 160, 326);     // back to the whole wall
        frames(game, 60);
        String state = game.stateReport();
        game.leave();
        Files.write(new File(arguments[2]).toPath(), state.getBytes(StandardCharsets.UTF_8));
    }

    private static void frames(Game game, int count) {
        for (int frame = 0; frame < count; ++frame)
            game.step();
    }

    private static void tap(Game game, float x, float y) {
        game.touch(HostLoop.TOUCH_BEGAN, 1, x, y);
        game.step();
        game.touch(HostLoop.TOUCH_ENDED, 1, x, y);
        game.step();
    }
}
