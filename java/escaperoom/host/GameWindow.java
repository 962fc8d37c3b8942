package escaperoom.host;

import escaperoom.engine.HostLoop;
import jp.co.kestrowe.commonlib.ActivityBase;
import java.awt.Color;
import java.awt.Desktop;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.GraphicsDevice;
import java.awt.GraphicsEnvironment;
import java.awt.Rectangle;
import java.awt.RenderingHints;
import java.awt.Toolkit;
import java.awt.datatransfer.StringSelection;
import java.awt.event.ActionEvent;
import java.awt.event.FocusAdapter;
import java.awt.event.FocusEvent;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.net.URI;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.function.Consumer;
import javax.imageio.ImageIO;
import javax.swing.AbstractAction;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.KeyStroke;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;

/**
 * The game in a resizable window: the frame at the desktop's scale rule ({@link PictureFit}), the
 * mouse as a finger, Escape as the back key, F11 fullscreen, minimising as the background, and the
 * host's own picture over the game ({@link Overlay}): the ad placeholders and the quit question.
 * The game runs on its own drawing thread, which feeds the engine's frame loop from the clock and
 * sleeps as long as it says; the window only posts input to it and paints the frame finished last.
 */
final class GameWindow implements HostServices.Window {
    private static final int MOUSE_FINGER = 1;
    // Room for the window's frame and title bar when choosing the first size.
    private static final int DECORATION_WIDTH = 16;
    private static final int DECORATION_HEIGHT = 48;

    private final LinkedBlockingQueue<Consumer<Game>> events = new LinkedBlockingQueue<>();
    private final Game game;
    private final HostServices host;
    private final Launcher.Options options;
    private JFrame frame;
    private JPanel panel;
    // The quit question while it waits for an answer; the window's thread only.
    private Overlay.Question question;
    // The mouse is down, and the press belongs to the host rather than the game; the window's thread only.
    private boolean mouseDown;
    private boolean pressTaken;
    // Where the mouse last touched the game, in view points, for a cancel; the window's thread only.
    private float lastX;
    private float lastY;
    // What stopped the drawing thread, if anything did.
    private volatile RuntimeException failure;

    private GameWindow(Game game, HostServices host, Launcher.Options options) {
        this.game = game;
        this.host = host;
        this.options = options;
    }

    /** Plays the game in a window until it ends or the window is closed; the game, with its last frame. */
    static Game run(Launcher.Options options, HostServices host, Sound sound, Game.Start start) {
        // The desktop program's surface: the game takes the large pictures, whatever the window's size.
        Game game = new Game(sound, Launcher.SURFACE_WIDTH, Launcher.SURFACE_HEIGHT);
        GameWindow window = new GameWindow(game, host, options);
        try {
            SwingUtilities.invokeAndWait(window::open);
        } catch (Exception problem) {
            throw new IllegalStateException("cannot open a window: " + problem.getMessage(), problem);
        }
        host.setWindow(window);
        host.ads().onChange(window.panel::repaint);
        Thread drawing = new Thread(() -> window.drawingLoop(start), "escape-drawing");
        drawing.start();
        try {
            drawing.join();
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
        host.ads().onChange(() -> {});
        host.setWindow(null);
        sound.close();
        SwingUtilities.invokeLater(() -> window.frame.dispose());
        if (window.failure != null)
            throw window.failure;
        return game;
    }

    private void open() {
        frame = new JFrame("Escape Room");
        try {
            BufferedImage icon = ImageIO.read(new File(options.assets, "icon.png"));
            if (icon != null)
                frame.setIconImage(icon);
        } catch (IOException problem) {
            // A window without its icon plays all the same.
        }
        panel = new JPanel() {
            private static final long serialVersionUID = 1L;

            @Override
            protected void paintComponent(Graphics graphics) {
                super.paintComponent(graphics);
                paintFrame((Graphics2D) graphics);
            }
        };
        panel.setBackground(Color.BLACK);
        Rectangle usable = GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
        Rectangle first = PictureFit.fit(usable.width - DECORATION_WIDTH, usable.height - DECORATION_HEIGHT);
        panel.setPreferredSize(new Dimension(first.width, first.height));
        panel.setFocusable(true);
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent event) {
                if (!SwingUtilities.isLeftMouseButton(event) || mouseDown)
                    return;
                mouseDown = true;
                pressTaken = takePress(event);
                if (!pressTaken)
                    postTouch(HostLoop.TOUCH_BEGAN, event);
            }

            @Override
            public void mouseDragged(MouseEvent event) {
                if (mouseDown && !pressTaken)
                    postTouch(HostLoop.TOUCH_MOVED, event);
            }

            @Override
            public void mouseReleased(MouseEvent event) {
                if (!SwingUtilities.isLeftMouseButton(event) || !mouseDown)
                    return;
                mouseDown = false;
                if (!pressTaken)
                    postTouch(HostLoop.TOUCH_ENDED, event);
                pressTaken = false;
            }
        };
        panel.addMouseListener(mouse);
        panel.addMouseMotionListener(mouse);
        // A finger cannot stay down on a window that lost the focus.
        panel.addFocusListener(new FocusAdapter() {
            @Override
            public void focusLost(FocusEvent event) {
                float x = lastX;
                float y = lastY;
                if (mouseDown && !pressTaken)
                    post(game -> game.touch(HostLoop.TOUCH_CANCELLED, MOUSE_FINGER, x, y));
                mouseDown = false;
                pressTaken = false;
            }
        });
        // Bound for the whole window, so the keys work whichever part of it has the focus.
        bindKey(KeyStroke.getKeyStroke(KeyEvent.VK_ESCAPE, 0, true), "back", () -> {
            if (question != null)
                answerQuit(false);
            else
                post(Game::back);
        });
        bindKey(KeyStroke.getKeyStroke(KeyEvent.VK_ENTER, 0, true), "confirm", () -> {
            if (question != null)
                answerQuit(true);
        });
        bindKey(KeyStroke.getKeyStroke(KeyEvent.VK_F11, 0), "fullscreen", this::toggleFullscreen);
        frame.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowIconified(WindowEvent event) {
                post(Game::pause);
            }

            @Override
            public void windowDeiconified(WindowEvent event) {
                post(Game::resume);
            }

            @Override
            public void windowClosing(WindowEvent event) {
                post(Game::leave);
            }
        });
        frame.setResizable(true);
        frame.setMinimumSize(new Dimension(PictureFit.ART_WIDTH / 2, PictureFit.ART_HEIGHT / 2));
        frame.add(panel);
        frame.pack();
        frame.setLocationRelativeTo(null);
        frame.setVisible(true);
        panel.requestFocusInWindow();
    }

    private void bindKey(KeyStroke stroke, String name, Runnable action) {
        panel.getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW).put(stroke, name);
        panel.getActionMap().put(name, new AbstractAction() {
            private static final long serialVersionUID = 1L;

            @Override
            public void actionPerformed(ActionEvent event) {
                action.run();
            }
        });
    }

    // The desktop's own mode: no mode switch, the picture at the same rule as in a window.
    private void toggleFullscreen() {
        GraphicsDevice device = frame.getGraphicsConfiguration().getDevice();
        device.setFullScreenWindow(device.getFullScreenWindow() == frame ? null : frame);
        panel.requestFocusInWindow();
    }

    // A press on the host's own picture: it acts there, and the game sees nothing of it.
    private boolean takePress(MouseEvent event) {
        double[] point = viewPoint(event);
        switch (Overlay.partAt(host.ads().shown(), question, point[0], point[1])) {
        case NONE:
            return false;
        case POPUP:
            host.ads().dismissPopup();
            break;
        case QUIT_YES:
            answerQuit(true);
            break;
        case QUIT_NO:
            answerQuit(false);
            break;
        case BANNER:
        case QUIT_VEIL:
            break;
        }
        return true;
    }

    private void answerQuit(boolean quit) {
        question = null;
        panel.repaint();
        if (quit)
            post(game -> {
                // Leaving saves through the background path, then the game's own exit ends it.
                game.pause();
                ActivityBase.NativeCallExit();
            });
    }

    // A mouse position as a view point of the 320 x 480 screen, through the picture's rectangle.
    private double[] viewPoint(MouseEvent event) {
        Rectangle box = PictureFit.letterbox(panel.getWidth(), panel.getHeight());
        if (box.width == 0 || box.height == 0)
            return new double[2];
        return new double[] { (event.getX() - box.x) * (double) PictureFit.ART_WIDTH / box.width,
            (event.getY() - box.y) * (double) PictureFit.ART_HEIGHT / box.height };
    }

    private void postTouch(int phase, MouseEvent event) {
        double[] point = viewPoint(event);
        float x = lastX = (float) point[0];
        float y = lastY = (float) point[1];
        post(game -> game.touch(phase, MOUSE_FINGER, x, y));
    }

    private void post(Consumer<Game> event) {
        events.add(event);
    }

    // The drawing thread: posted input first, then the frames the clock owes, then a sleep until the
    // next is owed (cut short by input).
    private void drawingLoop(Game.Start start) {
        try {
            game.start(start);
            long last = System.nanoTime();
            while (!game.hasEnded()) {
                for (Consumer<Game> event; !game.hasEnded() && (event = events.poll()) != null;)
                    event.accept(game);
                if (game.hasEnded())
                    break;
                long now = System.nanoTime();
                if (game.advance((now - last) / 1e9))
                    panel.repaint();
                last = now;
                if (options.frames != null && game.framesRun() >= options.frames) {
                    game.leave();
                    break;
                }
                long wait = (long) (game.secondsUntilNextFrame() * 1e9);
                Consumer<Game> event = wait > 0 ? events.poll(wait, TimeUnit.NANOSECONDS) : null;
                if (event != null && !game.hasEnded())
                    event.accept(game);
            }
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        } catch (RuntimeException problem) {
            failure = problem;
        }
    }

    private void paintFrame(Graphics2D graphics) {
        BufferedImage image = game.frame();
        if (image == null)
            return;
        Rectangle box = PictureFit.letterbox(panel.getWidth(), panel.getHeight());
        graphics.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_NEAREST_NEIGHBOR);
        graphics.drawImage(image, box.x, box.y, box.width, box.height, null);
        Overlay.paint(graphics, box, host.ads().shown(), question);
    }

    @Override
    public void askToQuit(String text, String yes, String no) {
        SwingUtilities.invokeLater(() -> {
            question = new Overlay.Question(text, yes, no);
            panel.repaint();
        });
    }

    @Override
    public void copyToClipboard(String text) {
        SwingUtilities.invokeLater(
            () -> Toolkit.getDefaultToolkit().getSystemClipboard().setContents(new StringSelection(text), null));
    }

    @Override
    public void openInBrowser(URI address) {
        // Off the drawing thread: a browser can take a while to start.
        new Thread(() -> {
            try {
                if (Desktop.isDesktopSupported() && Desktop.getDesktop().isSupported(Desktop.Action.BROWSE)) {
                    Desktop.getDesktop().browse(address);
                    return;
                }
            } catch (Exception problem) {
                // Falls through to printing the address.
            }
            System.err.println("escape-room: open this page in a browser: " + address);
        }, "escape-browser").start();
    }
}
