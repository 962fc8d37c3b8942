package escaperoom.host;

import escaperoom.engine.HostLoop;
import java.util.function.Consumer;
import java.util.function.Supplier;

/**
 * The mouse as the game's one finger, on the window's thread: a press in window pixels becomes a
 * touch at the view point the picture shows there, unless it lands on the host's own picture over
 * the game (an ad placeholder, the quit question), which keeps the whole press from the game. A
 * press the window loses (it lost the focus) is cancelled, where the finger last touched the game.
 */
public final class Pointer {
    /** The host's own picture over the game: true when it takes a press at this view point. */
    public interface HostPart {
        boolean takesPress(double viewX, double viewY);
    }

    private final Supplier<Picture> picture;
    private final HostPart host;
    private final Consumer<WindowLoop.Input> post;
    private boolean down;
    private boolean taken;

    public Pointer(Supplier<Picture> picture, HostPart host, Consumer<WindowLoop.Input> post) {
        this.picture = picture;
        this.host = host;
        this.post = post;
    }

    public void press(double x, double y) {
        if (down)
            return;
        down = true;
        double[] point = picture.get().viewPoint(x, y);
        taken = host.takesPress(point[0], point[1]);
        if (!taken)
            touch(HostLoop.TOUCH_BEGAN, point);
    }

    public void drag(double x, double y) {
        if (down && !taken)
            touch(HostLoop.TOUCH_MOVED, picture.get().viewPoint(x, y));
    }

    public void release(double x, double y) {
        if (!down)
            return;
        down = false;
        if (!taken)
            touch(HostLoop.TOUCH_ENDED, picture.get().viewPoint(x, y));
        taken = false;
    }

    /** A finger cannot stay down on a window that lost the focus. */
    public void cancel() {
        if (down && !taken)
            post.accept(WindowLoop.Input.touch(HostLoop.TOUCH_CANCELLED, 0, 0));
        down = false;
        taken = false;
    }

    private void touch(int phase, double[] point) {
        post.accept(WindowLoop.Input.touch(phase, (float) point[0], (float) point[1]));
    }
}
