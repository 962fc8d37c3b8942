package escaperoom.host;

import escaperoom.engine.HostLoop;
import jp.co.kestrowe.commonlib.ActivityBase;
import java.awt.Color;
import java.awt.Desktop;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.GraphicsEnvironment;
import java.awt.Rectangle;
import java.awt.RenderingHints;
import java.awt.Toolkit;
import java.awt.datatransfer.StringSelection;
import java.awt.event.ActionEvent;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.net.URI;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.function.Consumer;
import javax.swing.AbstractAction;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.JOptionPane;
import javax.swing.JPanel;
import javax.swing.KeyStroke;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;

/**
 * The game in a window: the frames at a whole number of screen pixels per art pixel, the mouse as a
 * finger, Escape as the back key, minimising as the background. The game runs on its own drawing
 * thread; the window only posts input to it and paints the frame finished last.
 */
final class GameWindow implements HostServices.Window {
    private static final double FRAME_SECONDS = 1.0 / 60;
    // After a stall the loop catches up this many frames at most and lets the rest go.
    private static final int MAX_CATCH_UP_FRAMES = 4;
    private static final int DESIGN_WIDTH = 320;
    private static final int DESIGN_HEIGHT = 480;
    private static final int AD_BAND_POINTS = 50;
    private static final int MOUSE_FINGER = 1;

    private final ConcurrentLinkedQueue<Consumer<Game>> events = new ConcurrentLinkedQueue<>();
    private final Game game;
    private final int scale;
    private final HostServices host;
    private JFrame frame;
    private JPanel panel;
    // What stopped the drawing thread, if anything did.
    private volatile RuntimeException failure;

    private GameWindow(Game game, int scale, HostServices host) {
        this.game = game;
        this.scale = scale;
        this.host = host;
    }

    static void run(Launcher.Options options, HostServices host, Sound sound) {
        int scale = artScale();
        // The surface is the window's content; the game takes the large pictures from 640 x 960 up.
        Game game = new Game(sound, DESIGN_WIDTH * scale, DESIGN_HEIGHT * scale);
        GameWindow window = new GameWindow(game, scale, host);
        host.setWindow(window);
        try {
            SwingUtilities.invokeAndWait(window::open);
        } catch (Exception problem) {
            throw new IllegalStateException("cannot open a window: " + problem.getMessage(), problem);
        }
        Thread drawing = new Thread(() -> window.drawingLoop(options), "escape-drawing");
        drawing.start();
        try {
            drawing.join();
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
        sound.close();
        SwingUtilities.invokeLater(() -> window.frame.dispose());
        if (window.failure != null)
            throw window.failure;
    }

    // The largest whole number of screen pixels per art pixel that fits the usable screen area.
    private static int artScale() {
        Rectangle usable = GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
        // Room for the window's frame and title bar.
        int width = usable.width - 16;
        int height = usable.height - 48;
        return Math.max(1, Math.min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT));
    }

    private void open() {
        frame = new JFrame("Escape Room");
        panel = new JPanel() {
            private static final long serialVersionUID = 1L;

            @Override
            protected void paintComponent(Graphics graphics) {
                super.paintComponent(graphics);
                paintFrame((Graphics2D) graphics);
            }
        };
        panel.setBackground(Color.BLACK);
        panel.setPreferredSize(new Dimension(game.surfaceWidth(), game.surfaceHeight()));
        panel.setFocusable(true);
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent event) {
                if (SwingUtilities.isLeftMouseButton(event))
                    postTouch(HostLoop.TOUCH_BEGAN, event);
            }

            @Override
            public void mouseDragged(MouseEvent event) {
                if (SwingUtilities.isLeftMouseButton(event))
                    postTouch(HostLoop.TOUCH_MOVED, event);
            }

            @Override
            public void mouseReleased(MouseEvent event) {
                if (SwingUtilities.isLeftMouseButton(event))
                    postTouch(HostLoop.TOUCH_ENDED, event);
            }
        };
        panel.addMouseListener(mouse);
        panel.addMouseMotionListener(mouse);
        // Bound for the whole window, so Escape works whichever part of it has the focus.
        panel.getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW)
            .put(KeyStroke.getKeyStroke(KeyEvent.VK_ESCAPE, 0, true), "back");
        panel.getActionMap().put("back", new AbstractAction() {
            private static final long serialVersionUID = 1L;

            @Override
            public void actionPerformed(ActionEvent event) {
                post(Game::back);
            }
        });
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
        frame.setResizable(false);
        frame.add(panel);
        frame.pack();
        frame.setLocationRelativeTo(null);
        frame.setVisible(true);
        panel.requestFocusInWindow();
    }

    private void postTouch(int phase, MouseEvent event) {
        float x = event.getX();
        float y = event.getY();
        post(game -> game.touchAtPixel(phase, MOUSE_FINGER, x, y));
    }

    private void post(Consumer<Game> event) {
        events.add(event);
    }

    private void drawingLoop(Launcher.Options options) {
        try {
            game.start(options.assets, options.dataDir, options.seed);
            long frameNanos = (long) (FRAME_SECONDS * 1e9);
            long next = System.nanoTime();
            while (!game.hasEnded()) {
                for (Consumer<Game> event; (event = events.poll()) != null && !game.hasEnded();)
                    event.accept(game);
                long now = System.nanoTime();
                boolean drawn = false;
                for (int steps = 0; now >= next && steps < MAX_CATCH_UP_FRAMES && !game.hasEnded(); ++steps) {
                    drawn |= game.step();
                    next += frameNanos;
                }
                if (now >= next)
                    next = now + frameNanos;
                if (drawn)
                    panel.repaint();
                long wait = next - System.nanoTime();
                if (wait > 0)
                    Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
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
        graphics.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_NEAREST_NEIGHBOR);
        int width = DESIGN_WIDTH * scale;
        int height = DESIGN_HEIGHT * scale;
        graphics.drawImage(image, 0, 0, width, height, null);
        String banner = host.ads().bannerText();
        if (banner == null)
            return;
        int band = AD_BAND_POINTS * scale;
        graphics.setColor(new Color(40, 40, 40, 200));
        graphics.fillRect(0, height - band, width, band);
        graphics.setColor(Color.WHITE);
        graphics.setFont(new Font(Font.SANS_SERIF, Font.PLAIN, 10 * scale));
        graphics.drawString(banner, 4 * scale, height - band / 2 + 3 * scale);
    }

    @Override
    public void askToQuit(String question, String yes, String no) {
        SwingUtilities.invokeLater(() -> {
            Object[] choices = { yes, no };
            int chosen = JOptionPane.showOptionDialog(frame, question,
                "Escape Room", JOptionPane.YES_NO_OPTION, JOptionPane.QUESTION_MESSAGE, null, choices, choices[1]);
            // The keys go to the game again, also where no window manager hands the focus back.
            panel.requestFocusInWindow();
            if (chosen == 0)
                post(game -> {
                    // Leaving saves through the background path, then the game's own exit ends it.
                    game.pause();
                    ActivityBase.NativeCallExit();
                    game.step();
                });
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
